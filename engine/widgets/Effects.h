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
class VertexGradient : public Component {
public:
    glm::vec4 topColor{1};
    glm::vec4 bottomColor{1};

    void Configure(Params& p) override;
    // Applies to the vertices drawn since `firstVertex`, measured in the widget's own space.
    void Apply(UiDrawList& list, std::uint32_t firstVertex, const WidgetFrame& frame) const;
};

} // namespace engine
