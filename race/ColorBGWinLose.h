#pragma once
// The race result's backdrop, on the result stage: the stage's camera clears to the win or
// the lose background, and the glow under the hero (the MeshRenderer of the descendant
// "Glow") takes the matching colour.
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"

class ColorBGWinLose : public engine::Component {
public:
    glm::vec4 winBackground{0.16f, 0.62f, 0.3f, 1}, loseBackground{0.62f, 0.14f, 0.16f, 1};
    glm::vec4 winGlow{1, 0.9f, 0.35f, 0.8f}, loseGlow{0.2f, 0.1f, 0.25f, 0.7f};

    void Configure(engine::Params& p) override;
    void SetColor(bool winStatus);
};
