#pragma once
// Looks added to a widget: a soft shadow under a panel, a colour gradient over a label's or an
// image's vertices (gold titles, glossy buttons).
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"
#include "engine/widgets/Graphics.h"

namespace engine {

// Drawn under the object's own graphic: the blurred panel shape, offset downwards.
class PanelShadow : public Component {
public:
    glm::vec4 color{0.05f, 0.08f, 0.2f, 0.35f};
    glm::vec2 offset{0, -8};   // reference pixels
    float spread = 0;          // grows (or, negative, shrinks) the shadow beyond the panel

    void Configure(Params& p) override;
    void Emit(UiDrawList& list, const WidgetFrame& frame) const;
};

// Multiplies the colours of what the object's graphic drew, from topColor at its top to
// bottomColor at its bottom (over the drawn vertices, so a label's gradient spans its text).
// Horizontal, it runs from bottomColor at the left to topColor at the right. With an offset
// the blend point moves: t = (coordinate − lowest) ÷ (highest − lowest) − offset, clamped.
// Content may also name the colours "StartColor" (t = 1) and "EndColor" (t = 0) and the axis
// "GradientType" (0 vertical, 1 horizontal), with "Offset".
class VertexGradient : public Component {
public:
    glm::vec4 topColor{1};
    glm::vec4 bottomColor{1};
    bool horizontal = false;
    float offset = 0;

    void Configure(Params& p) override;
    // Applies to the vertices drawn since `firstVertex`, measured in the widget's own space.
    void Apply(UiDrawList& list, std::uint32_t firstVertex, const WidgetFrame& frame) const;
};

} // namespace engine
