#include "engine/widgets/Effects.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/scene/GameObject.h"
#include "engine/widgets/SpriteGeometry.h"
#include "engine/widgets/Sprites.h"
#include "engine/widgets/WidgetParams.h"

namespace engine {
namespace {

// What the object's own image certainly covers of its shadow, so the shadow need only draw
// its rim: an opaque sliced panel (solid inside its rounded corners) at full opacity, with a
// shadow that neither spreads nor shifts so far that its middle reaches past those corners.
// The rectangle stays clear of the panel's anti-aliased edge and of its rounded corners where
// the shadow's edge slices, shifted, run along them. On a software rasteriser the hidden parts
// of a page's shadows cost more than the page.
std::optional<Rect> ShadowCover(const GameObject& object, const WidgetFrame& frame, glm::vec2 offset, float spread) {
    constexpr float kLargestCorner = kShadowMargin + 1;  // reference pixels of a panel's slice
    constexpr float kLargestShift = 17;                   // keeps the middle inside such corners
    constexpr float kEdge = 1.5f;                         // the panel's soft edge, and some
    if (spread + std::max(std::abs(offset.x), std::abs(offset.y)) > kLargestShift) return std::nullopt;
    const Image* image = object.GetComponent<Image>();
    if (!image || !image->enabled() || image->fill != Image::Fill::None || image->preserveAspect) return std::nullopt;
    if (image->color.a * frame.tint.a < 0.999f) return std::nullopt;
    if (const auto* gradient = object.GetComponent<VertexGradient>();
        gradient && gradient->enabled() && std::min(gradient->topColor.a, gradient->bottomColor.a) < 0.999f)
        return std::nullopt;
    const Sprite* panel = Sprites().Find(image->sprite);
    const Sprite* shadow = Sprites().Find("ui/shadow");
    if (!panel || !panel->sliced() || !shadow) return std::nullopt;
    const glm::vec4 corners = panel->border / panel->texelsPerUnit;
    const float corner = std::max({corners.x, corners.y, corners.z, corners.w});
    if (corner > kLargestCorner) return std::nullopt;
    // How far the shadow's edge slices along one axis reach into the panel's corners, and how
    // far in from the panel's side its rounded corner then lies.
    const float border = shadow->border.x / shadow->texelsPerUnit, grow = kShadowMargin + spread;
    const auto inset = [&](float shift) {
        const float into = std::clamp(corner + grow - border + std::abs(shift), 0.0f, corner);
        return corner - std::sqrt(corner * corner - into * into) + kEdge;
    };
    const glm::vec2 in{inset(offset.y), inset(offset.x)};
    return Rect{frame.rect.min + in, frame.rect.max - in};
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
    const std::optional<Rect> covered = ShadowCover(gameObject(), frame, offset, spread);
    EmitSprite(list, *shadow, r, frame.toScreen, color * frame.tint, {}, covered ? &*covered : nullptr);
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
