#pragma once
// Gamepads through SDL's game-controller interface, plugged in or out at any time: their
// buttons, d-pad and left stick reach the game as engine/input/Controls.h describes.
#include <map>

union SDL_Event;
struct _SDL_GameController;

namespace engine::window {

class Gamepads {
public:
    // Starts SDL's game controllers (the pads already plugged in arrive as added events).
    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // True when the event was a gamepad's.
    bool Handle(const SDL_Event& event);

private:
    bool started_ = false;
    std::map<int, _SDL_GameController*> open_;  // by joystick instance id
};

} // namespace engine::window
