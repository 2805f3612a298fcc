#pragma once
// Light over the whole picture that tells the player what just happened: a short white flash
// when the run ends in a crash, and while the chaser runs close behind, its siren light
// washing red and blue over the left and right edges of the screen. Worked out once a frame
// from the world's inputs (WorldInputs.h); the renderer draws it over the 3D picture, under
// the interface.
#include <glm/vec4.hpp>

namespace engine::render {

struct ScreenOverlay {
    glm::vec4 flash{0};      // over the whole picture; alpha is its strength
    glm::vec4 edgeLeft{0};   // glow along the left edge, fading towards the middle
    glm::vec4 edgeRight{0};  // and along the right edge
    bool Shown() const { return flash.a > 0 || edgeLeft.a > 0 || edgeRight.a > 0; }
};

inline constexpr float kCrashFlashSeconds = 0.45f;
inline constexpr float kSirenPeriod = 0.5f;  // seconds for one red-blue cycle

// Moves the overlay on to the loop's unscaled time `now`, reading the world's inputs.
void FollowScreenEffects(double now);
const ScreenOverlay& Overlay();
// Forgets the last phase and any flash (a new world, or a test).
void ResetScreenEffects();

} // namespace engine::render
