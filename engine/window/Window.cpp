#include "engine/window/Window.h"

#include <SDL.h>
#include <fmt/format.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/input/Controls.h"
#include "engine/input/Input.h"
#include "engine/render/Image.h"
#include "engine/widgets/TextInput.h"
#include "engine/window/GameArea.h"
#include "engine/base/Time.h"
#include "engine/device/UserFolders.h"
#include "engine/record/Recording.h"

namespace engine::window {
namespace {

std::vector<DisplayBounds> Displays() {
    std::vector<DisplayBounds> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
    }
    return displays;
}


constexpr int kPress = 0, kMove = 1, kRelease = 2;

// Keys that edit the focused input field's text.
std::optional<EditKey> EditKeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE: return EditKey::Backspace;
        case SDLK_DELETE: return EditKey::Delete;
        case SDLK_LEFT: return EditKey::Left;
        case SDLK_RIGHT: return EditKey::Right;
        case SDLK_HOME: return EditKey::Home;
        case SDLK_END: return EditKey::End;
        case SDLK_RETURN: case SDLK_KP_ENTER: return EditKey::Enter;
        default: return std::nullopt;
    }
}

bool IsPlayerInput(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN: case SDL_KEYUP: case SDL_TEXTINPUT: case SDL_TEXTEDITING:
        case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEMOTION: case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN: case SDL_FINGERMOTION: case SDL_FINGERUP:
        case SDL_CONTROLLERBUTTONDOWN: case SDL_CONTROLLERBUTTONUP: case SDL_CONTROLLERAXISMOTION:
            return true;
        default: return false;
    }
}

bool IsSoftwareRenderer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view renderer = name ? name : "";
    return renderer.find("llvmpipe") != std::string_view::npos || renderer.find("softpipe") != std::string_view::npos;
}

} // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& whyNot) {
    // Touches are handled as touches; SDL must not also turn them into mouse events or back.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // With no desktop session there is nothing to show a window on (SDL would quietly pick its
    // invisible offscreen driver); SDL_VIDEODRIVER still lets a player choose one.
    const auto set = [](const char* variable) { return std::getenv(variable) && *std::getenv(variable); };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        whyNot = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    // An off-screen EGL context still current on this thread would make the window's GLX
    // context fail to become current; the window's context takes over.
    if (eglGetCurrentContext() != EGL_NO_CONTEXT)
        eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    // A display server that is there but too busy to take the connection at once leaves SDL
    // on its invisible offscreen driver: ask it twice more before giving up.
    for (int attempt = 1;; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            whyNot = SDL_GetError();
            return nullptr;
        }
        const std::string_view driver = SDL_GetCurrentVideoDriver();
        if (driver != "offscreen" && driver != "dummy") break;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (attempt == 3) {
            whyNot = fmt::format("SDL found no display, only its {} driver", driver);
            return nullptr;
        }
        log::Warn("the display did not answer; asking again");
        SDL_Delay(250);
    }
    std::unique_ptr<Window> w(new Window());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);  // multisampling happens in our own picture
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    WindowPlacement place{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                          options.width, options.height, false};
    if (options.placement) place = FitOnDisplays(*options.placement, Displays());
    w->window_ = SDL_CreateWindow(options.title, place.x, place.y, place.width, place.height, flags);
    if (w->window_) {
        w->NoteWindowed();
        if (place.fullscreen) SDL_SetWindowFullscreen(w->window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        whyNot = fmt::format("OpenGL 3.3 core is not available ({})", SDL_GetError());
        return nullptr;
    }
    // Software rasterisers pay for every sample: multisampling would halve the frame rate.
    w->samples_ = IsSoftwareRenderer() ? 0 : options.samples;
    // Vsync where the driver has it; the loop also sleeps to cap the frame rate.
    SDL_GL_SetSwapInterval(1);
    // SDL starts taking text with its video; it waits here until an input field has the focus.
    SDL_StopTextInput();
    w->UpdateGameArea();
    return w;
}

Window::~Window() {
    picture_.Release();  // while the context is still there
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::UpdateGameArea() {
    int pointsWide = 0, pointsHigh = 0;
    SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    pixelsPerPoint_ = pointsWide > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(pointsWide) : 1.0f;
    area_ = FitGameArea(drawableWidth_, drawableHeight_);
    device::SetScreen({area_.width, area_.height});
    if (samples_ > 1 && !picture_.Make(area_.width, area_.height, samples_)) {
        samples_ = 0;  // the GL cannot: draw straight into the window
        picture_.Release();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Window::Pointer(int action, glm::vec2 fromTopLeftInWindow) {
    const glm::vec2 p = ToGamePoint(area_, drawableHeight_, fromTopLeftInWindow * pixelsPerPoint_);
    if (action == kPress) {
        if (pointerHeld_ || !InsideGame(area_, p)) return;  // a press in the bars is no press
        pointerHeld_ = true;
        input::Push(input::PointerAction::Press, p);
    } else if (pointerHeld_) {
        // Drags that leave the picture keep going along its edge.
        pointerHeld_ = action != kRelease;
        input::Push(action == kRelease ? input::PointerAction::Release : input::PointerAction::Move, ClampToGame(area_, p));
    }
}

void Window::PumpEvents() {
    text_input::BeginFrame();
    hadInput_ = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (IsPlayerInput(e)) hadInput_ = true;
        if (gamepads_.Handle(e)) continue;
        switch (e.type) {
            case SDL_QUIT: device::Quit(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateGameArea();
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_MOVED) NoteWindowed();
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focus_.FocusLost();
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focus_.FocusGained();
                break;
            case SDL_KEYDOWN: {
                const SDL_Keycode key = e.key.keysym.sym;
                const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                // While a field takes text, the letters, arrows and space type and edit (held
                // keys repeat); only the window's own keys and the back key stay as they are.
                if (SDL_IsTextInputActive() && !alt)
                    if (const auto edit = EditKeyOf(key)) {
                        text_input::PushKey(*edit);
                        break;
                    }
                if (e.key.repeat) break;
                if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) ToggleFullscreen();
                else if (key == SDLK_F12) screenshotRequested_ = true;
                else if (key == SDLK_AC_BACK) input::PushBack();
                else if (key == SDLK_ESCAPE || !SDL_IsTextInputActive())
                    input::PressKey(SDL_GetKeyName(key), (e.key.keysym.mod & KMOD_SHIFT) != 0);
                break;
            }
            case SDL_TEXTINPUT: text_input::PushText(e.text.text); break;
            case SDL_TEXTEDITING: text_input::PushComposition(e.edit.text); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    Pointer(e.type == SDL_MOUSEBUTTONDOWN ? kPress : kRelease,
                            {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                Pointer(kMove, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are fractions of the window; the first finger down is the pointer.
                if (e.type == SDL_FINGERDOWN && finger_ < 0) finger_ = static_cast<long long>(e.tfinger.fingerId);
                if (static_cast<long long>(e.tfinger.fingerId) != finger_) break;
                int pointsWide = 0, pointsHigh = 0;
                SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
                const glm::vec2 at{e.tfinger.x * static_cast<float>(pointsWide), e.tfinger.y * static_cast<float>(pointsHigh)};
                Pointer(e.type == SDL_FINGERDOWN ? kPress : e.type == SDL_FINGERUP ? kRelease : kMove, at);
                if (e.type == SDL_FINGERUP) finger_ = -1;
                break;
            }
            default: break;
        }
    }
    FollowTextFocus();
}

void Window::WaitForEvent(double seconds) {
    if (seconds > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000));
}

void Window::FollowTextFocus() {
    const bool wanted = text_input::Wanted();
    if (wanted == (SDL_IsTextInputActive() == SDL_TRUE)) return;
    if (wanted) SDL_StartTextInput();
    else SDL_StopTextInput();
}

render::Viewport Window::drawArea() const {
    return samples_ > 1 ? render::Viewport{0, 0, area_.width, area_.height} : area_;
}

void Window::BeginFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawableWidth_, drawableHeight_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (samples_ > 1) picture_.Bind();
}

void Window::Present() {
    if (samples_ > 1) picture_.ResolveInto(0, area_);
    record::FrameDrawn(0, area_, Time().unscaledTime);
    if (screenshotRequested_) {
        screenshotRequested_ = false;
        const std::filesystem::path file = device::NewFileIn(device::PicturesFolder(), ".png");
        if (render::WritePng(file, render::ReadPixels(area_))) log::Info("screenshot saved to {}", file.string());
    }
    SDL_GL_SwapWindow(window_);
}

void Window::ToggleFullscreen() {
    SDL_SetWindowFullscreen(window_, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    UpdateGameArea();
}

bool Window::IsFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::NoteWindowed() {
    if (IsFullscreen() || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

WindowPlacement Window::placement() const {
    WindowPlacement p = windowed_;
    p.fullscreen = IsFullscreen();
    return p;
}

} // namespace engine::window
