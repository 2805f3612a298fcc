#pragma once
// Light over the whole picture that tells the player what just happened: a short white flash
// when the run ends in a crash, and while the chaser runs close behind, its siren light
// washing red and blue over the left and right edges of the screen. Worked out from the game
// state for every frame the renderer draws (start-up makes Follow its overlay source); drawn
// over the 3D picture, under the interface.
#include "engine/render/ScreenOverlay.h"

namespace screen_effects {

inline constexpr float kCrashFlashSeconds = 0.45f;
inline constexpr float kSirenPeriod = 0.5f;  // seconds for one red-blue cycle

// The overlay at the loop's unscaled time `now`; notes the game's state to see the next crash.
engine::render::ScreenOverlay Follow(double now);
// Forgets the last state and any flash (a new world, or a test).
void Reset();

} // namespace screen_effects
