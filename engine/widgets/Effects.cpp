#include "engine/widgets/Effects.h"

#include <glm/common.hpp>

#include <algorithm>

#include "engine/widgets/SpriteGeometry.h"
#include "engine/widgets/WidgetParams.h"

namespace engine {

void PanelShadow::Configure(Params& p) {
    ReadColor(p, "color", color);
    p.ReadOptional("offset", offset);
    p.ReadOptional("spread", spread);
}

void PanelShadow::Emit(UiDrawList& list, const WidgetFrame& frame) const {
    const Sprite* shadow = Sprites().Find("ui/shadow");
    if (!shadow) return;
    const glm::vec2 grow(kShadowMargin + spread);
    const Rect r{frame.rect.min + offset - grow, frame.rect.max + offset + grow};
    EmitSprite(list, *shadow, r, frame.toScreen, color * frame.tint);
}

void VertexGradient::Configure(Params& p) {
    ReadColor(p, "topColor", topColor);
    ReadColor(p, "bottomColor", bottomColor);
}

void VertexGradient::Apply(UiDrawList& list, std::uint32_t firstVertex, const WidgetFrame& frame) const {
    const std::span<UiVertex> vertices = list.VerticesFrom(firstVertex);
    if (vertices.empty()) return;
    const Affine2 toLocal = frame.toScreen.Inverse();
    float lo = 1e30f, hi = -1e30f;
    for (const UiVertex& v : vertices) {
        const float y = toLocal.Apply(v.position).y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    for (UiVertex& v : vertices) {
        const float t = hi > lo ? (toLocal.Apply(v.position).y - lo) / (hi - lo) : 1;
        v.color *= glm::mix(bottomColor, topColor, t);
    }
}

} // namespace engine
