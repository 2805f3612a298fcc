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
    ReadColor(p, "StartColor", topColor);
    ReadColor(p, "EndColor", bottomColor);
    int type = 0;
    p.ReadOptional("GradientType", type);
    horizontal = type == 1;
    p.ReadOptional("Offset", offset);
}

void VertexGradient::Apply(UiDrawList& list, std::uint32_t firstVertex, const WidgetFrame& frame) const {
    const std::span<UiVertex> vertices = list.VerticesFrom(firstVertex);
    if (vertices.empty()) return;
    const Affine2 toLocal = frame.toScreen.Inverse();
    const int axis = horizontal ? 0 : 1;
    float lo = 1e30f, hi = -1e30f;
    for (const UiVertex& v : vertices) {
        const float c = toLocal.Apply(v.position)[axis];
        lo = std::min(lo, c);
        hi = std::max(hi, c);
    }
    for (UiVertex& v : vertices) {
        const float along = hi > lo ? (toLocal.Apply(v.position)[axis] - lo) / (hi - lo) : 1;
        v.color *= glm::mix(bottomColor, topColor, std::clamp(along - offset, 0.0f, 1.0f));
    }
}

} // namespace engine
