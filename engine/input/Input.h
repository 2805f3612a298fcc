#pragma once
// Pointer, back-key and menu-navigation input, fed by a backend (the window's events, or an input script)
// and read by the game. Positions are screen pixels with the origin at the bottom left and
// y growing upwards.
#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace engine::input {

enum class PointerAction { Press, Move, Release };

struct PointerEvent {
    PointerAction action;
    glm::vec2 position;  // screen pixels
};

struct PointerState {
    bool held = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    glm::vec2 position{0};
};

// Focus moves in the menus, from keys and gamepads (engine/input/Controls.h).
enum class Navigation { Next, Previous, Up, Down, Left, Right, Activate };

// This frame's pointer events in the order they happened, and the state after them.
const std::vector<PointerEvent>& Events();
const PointerState& Pointer();
bool BackPressed();
const std::vector<Navigation>& NavigationEvents();
// Counts the frames BeginFrame started (to act once a frame).
std::uint64_t FrameSerial();

// ---- for backends and the game loop ----
void BeginFrame();  // forgets the previous frame's events and flags
void Push(PointerAction action, glm::vec2 position);
void PushBack();
void PushNavigation(Navigation move);
void Reset();

} // namespace engine::input
