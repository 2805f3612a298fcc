#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, portrait 480 x 800, resizable
// (the picture keeps the reference shape, with bars), F11 or Alt+Enter for full screen.
// Its events become the game's input: mouse and touch as the pointer, keys and gamepads as
// engine/input/Controls.h maps them (Escape is the back key); while an input field has the focus,
// the keyboard and the input method type into it instead. Losing the focus pauses the game;
// F12 saves a screenshot in the user's pictures folder.
#include <memory>
#include <optional>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/window/FocusPause.h"
#include "engine/window/Framebuffer.h"
#include "engine/window/Gamepads.h"
#include "engine/input/KeyGestures.h"
#include "engine/window/WindowPlacement.h"

struct SDL_Window;

namespace engine::window {

struct WindowOptions {
    const char* title = "Skyline Sprint";
    int width = 480;
    int height = 800;
    int samples = 4;  // multisampling of the window's picture, when the GL offers it (not on
                      // software rasterisers, where it would halve the frame rate)
    // Where the player left the window last time (fitted to today's displays); nothing:
    // centred at width x height.
    std::optional<WindowPlacement> placement;
};

class Window {
public:
    // Nothing, with the reason in `whyNot`, when there is no display or no OpenGL 3.3.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& whyNot);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every pending event.
    // A close request asks the loop to quit.
    void PumpEvents();
    // Whether the last PumpEvents had anything from the player (keys, pointer, touch, pads).
    bool HadInput() const { return hadInput_; }
    // Sleeps for `seconds` or until the next event arrives, whichever comes first.
    void WaitForEvent(double seconds);
    // The game's rectangle of the window's framebuffer (the rest are bars).
    const render::Viewport& gameArea() const { return area_; }
    // Where the renderer draws this frame: the game area, or all of the multisampled picture.
    render::Viewport drawArea() const;
    // Clears the bars and makes the picture the drawing target.
    void BeginFrame();
    // Puts the picture on screen; on F12 it is first saved in the user's pictures folder.
    void Present();
    // The window's place and size out of full screen, and whether it is in full screen now.
    WindowPlacement placement() const;

private:
    Window() = default;
    void UpdateGameArea();
    void ToggleFullscreen();
    bool IsFullscreen() const;
    // Remembers the place and size out of full screen.
    void NoteWindowed();
    void Pointer(int action, glm::vec2 fromTopLeftInWindow);
    // Switches the platform's text input on while an input field has the focus, off otherwise.
    void FollowTextFocus();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    render::Viewport area_;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    float pixelsPerPoint_ = 1;
    bool pointerHeld_ = false;
    long long finger_ = -1;  // the touch that acts as the pointer
    bool screenshotRequested_ = false;
    bool hadInput_ = false;
    int samples_ = 0;      // multisampling of the picture; 0 draws straight into the window
    Framebuffer picture_;  // the multisampled picture, when samples_ > 1
    Gamepads gamepads_;
    FocusPause focus_;
    WindowPlacement windowed_;
};

} // namespace engine::window
