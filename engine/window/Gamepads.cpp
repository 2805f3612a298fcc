/*
 * Turns SDL controller events into the engine's pad input. Handle opens pads as they are
 * announced, keeps them in open_ until they are removed, and passes button presses and left stick
 * movement on. No pad id goes with them, so the game sees all pads as one.
 */
#include "engine/window/Gamepads.h"

#include <SDL.h>
#include <glm/vec2.hpp>

#include <optional>

#include "engine/base/Log.h"
#include "engine/input/Controls.h"

namespace engine::window {
namespace {

// Buttons without a counterpart give nothing, and Handle then swallows the event.
std::optional<input::PadButton> ButtonOf(Uint8 button) {
    using B = input::PadButton;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return B::A;
        case SDL_CONTROLLER_BUTTON_B: return B::B;
        case SDL_CONTROLLER_BUTTON_X: return B::X;
        case SDL_CONTROLLER_BUTTON_Y: return B::Y;
        case SDL_CONTROLLER_BUTTON_START: return B::Start;
        case SDL_CONTROLLER_BUTTON_BACK: return B::Back;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return B::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return B::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return B::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return B::Right;
        default: return std::nullopt;
    }
}

// SDL's range is -32768 to 32767, so full deflection one way is slightly beyond -1.
float AxisValue(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    return static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
}

} // namespace

Gamepads::Gamepads() {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) log::Warn("gamepads: not available ({})", SDL_GetError());
}

// Pads are closed before the subsystem that owns them shuts down.
Gamepads::~Gamepads() {
    for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
            if (!pad) {
                log::Warn("gamepads: pad {} cannot be opened ({})", e.cdevice.which, SDL_GetError());
                return true;
            }
            // The added event carries a device index, while later events name the pad by instance
            // id, so the id is the key.
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            // SDL counts opens of the same pad, so this close only drops the extra one and pad
            // stays valid for the log line below.
            if (open_.contains(id)) SDL_GameControllerClose(pad);  // announced twice
            else open_[id] = pad;
            log::Info("gamepads: {} plugged in", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "a pad");
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            if (const auto it = open_.find(e.cdevice.which); it != open_.end()) {
                SDL_GameControllerClose(it->second);
                open_.erase(it);
                log::Info("gamepads: a pad was unplugged");
            }
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            if (const auto button = ButtonOf(e.cbutton.button)) input::PressPad(*button);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            // An event reports one axis, but MoveStick takes both, so both are read from the pad.
            if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return true;
            const auto it = open_.find(e.caxis.which);
            if (it == open_.end()) return true;
            // SDL's y grows downwards.
            input::MoveStick({AxisValue(it->second, SDL_CONTROLLER_AXIS_LEFTX), -AxisValue(it->second, SDL_CONTROLLER_AXIS_LEFTY)});
            return true;
        }
        // Claimed but not acted on: releases are not passed to the game.
        case SDL_CONTROLLERBUTTONUP: case SDL_CONTROLLERDEVICEREMAPPED: return true;
        default: return false;
    }
}

} // namespace engine::window
