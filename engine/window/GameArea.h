#pragma once
// Where the game's picture sits in a window of any size: the largest rectangle of the
// reference screen's shape (480 x 800, portrait), centred, with bars on the other sides; and
// how window points become the game's pointer positions (pixels of that rectangle, origin at
// its bottom left, y up).
#include <glm/vec2.hpp>

#include "engine/render/DrawList.h"

namespace engine::window {

inline constexpr int kReferenceWidth = 480;
inline constexpr int kReferenceHeight = 800;

// The game area in a drawable of this size (GL viewport: origin bottom left).
render::Viewport FitGameArea(int drawableWidth, int drawableHeight);

// A point of the drawable given from its top left, y down (as windows report the mouse), in
// game-area pixels; points in the bars fall outside 0..size.
glm::vec2 ToGamePoint(const render::Viewport& area, int drawableHeight, glm::vec2 fromTopLeft);
bool InsideGame(const render::Viewport& area, glm::vec2 gamePoint);
glm::vec2 ClampToGame(const render::Viewport& area, glm::vec2 gamePoint);

} // namespace engine::window
