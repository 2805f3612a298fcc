#include "engine/widgets/Effects.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/widgets/SpriteGeometry.h"
#include "engine/widgets/Sprites.h"
#include "engine/widgets/WidgetParams.h"

namespace engine {
namespace {

// Whether the object's own image hides the middle of its shadow, so the shadow need only draw
// its rim: an opaque sliced panel (solid inside its rounded corners) at full opacity, with a
// shadow that neither spreads nor shifts so far that its middle reaches past those corners.
// On a software rasteriser the hidden middles of a page's shadows cost more than the page.
bool HidesShadowMiddle(const GameObject& object, const WidgetFrame& frame, glm::vec2 offset, float spread) {
    constexpr float kLargestCorner = kShadowMargin + 1;  // reference pixels of a panel's slice
    constexpr float kLargestShift = 17;                   // keeps the middle inside such corners
    if (spread + std::max(std::abs(offset.x), std::abs(offset.y)) > kLargestShift) return false;
    const Image* image = object.GetComponent<Image>();
    if (!image || !image->enabled() || image->fill != Image::Fill::None || image->preserveAspect) return false;
    if (image->color.a * frame.tint.a < 0.999f) return false;
    if (const auto* gradient = object.GetComponent<VertexGradient>();
        gradient && gradient->enabled() && std::min(gradient->topColor.a, gradient->bottomColor.a) < 0.999f)
        return false;
    const Sprite* panel = Sprites().Find(image->sprite);
    if (!panel || !panel->sliced()) return false;
    const glm::vec4 corners = panel->border / panel->texelsPerUnit;
    return std::max({corners.x, corners.y, corners.z, corners.w}) <= kLargestCorner;
}

} // namespace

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
    EmitSprite(list, *shadow, r, frame.toScreen, color * frame.tint, {}, HidesShadowMiddle(gameObject(), frame, offset, spread));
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
