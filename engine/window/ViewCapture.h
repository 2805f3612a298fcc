#pragma once
// Small pictures of the 3D view taken while the game runs (a race streams them to the
// opponent). The game asks for one; whoever draws the frames serves the request inside its
// GL context on the next frame it draws, and the GL copies the pixels back while later
// frames are drawn, so a picture never stalls a frame. Pictures come back upright.
#include <array>
#include <optional>

#include "engine/render/Image.h"
#include "engine/window/Framebuffer.h"

namespace engine {
class Scene;
}
namespace engine::render {
class Renderer;
}

namespace engine::window {

// The game's side. A request replaces one that has not been drawn yet.
void RequestViewCapture(int width, int height);
// The newest picture finished since the last call, once.
std::optional<render::Image> TakeViewCapture();
// Forgets pending requests and finished pictures (a race ended).
void ClearViewCaptures();

// The drawing side: one per GL context that draws frames.
class ViewCapturer {
public:
    ViewCapturer() = default;
    ~ViewCapturer();
    ViewCapturer(const ViewCapturer&) = delete;
    ViewCapturer& operator=(const ViewCapturer&) = delete;

    // Collects the pictures whose copy has finished and draws the one asked for, if any.
    // Needs the context current; leaves the framebuffer bindings and viewport as it found them.
    void Serve(const Scene& scene, render::Renderer& renderer);
    // Waits for the copies in flight and collects them (tests, the end of a run).
    void Drain();

private:
    struct Copy {
        Framebuffer target;
        unsigned pixelBuffer = 0;
        void* fence = nullptr;  // GLsync, set while the copy is in flight
        int width = 0, height = 0;
    };
    void Collect(bool wait);
    std::array<Copy, 3> copies_;
};

} // namespace engine::window
