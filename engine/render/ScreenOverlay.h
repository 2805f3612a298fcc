#pragma once
// Light over the whole 3D picture, under the interface: a wash over all of it and glows along
// the left and right edges. What it shows is the game's business: the renderer asks the
// overlay source once for every frame it draws, and draws nothing over the picture without one.
#include <glm/vec4.hpp>

#include <functional>

namespace engine::render {

struct ScreenOverlay {
    glm::vec4 flash{0};      // over the whole picture; alpha is its strength
    glm::vec4 edgeLeft{0};   // glow along the left edge, fading towards the middle
    glm::vec4 edgeRight{0};  // and along the right edge
    bool Shown() const { return flash.a > 0 || edgeLeft.a > 0 || edgeRight.a > 0; }
};

// The function giving the overlay of a frame drawn at the loop's unscaled time (empty: none).
void SetOverlaySource(std::function<ScreenOverlay(double now)> source);
ScreenOverlay OverlayAt(double now);

} // namespace engine::render
