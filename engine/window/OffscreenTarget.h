#pragma once
// An off-screen OpenGL 3.3 core context drawing into a framebuffer of a fixed size, for
// screenshots and benchmarks with no display: EGL's surfaceless platform on Mesa, or else
// SDL's offscreen video driver. Multisampled when asked, resolved when read.
#include <memory>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/window/Framebuffer.h"

namespace engine::window {

class OffscreenTarget {
public:
    // Nothing, with one log line, when no GL context can be had.
    static std::unique_ptr<OffscreenTarget> Open(int width, int height, int samples = 4);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    render::Viewport viewport() const { return {0, 0, width_, height_}; }
    // Makes this target's context current and its picture the drawing target again (after
    // another context, such as a window's, was used on this thread).
    void MakeCurrent();
    // Waits until the GPU has drawn everything asked so far (frame timing).
    void Finish();
    // The picture drawn so far.
    render::Image Read();
    // Resolves the picture drawn so far into a single-sampled framebuffer and returns it (to
    // read from); drawing goes on into the picture.
    unsigned Resolve();
    const std::string& backend() const { return backend_; }

    struct Context;

private:
    OffscreenTarget() = default;
    std::unique_ptr<Context> context_;  // destroyed last: the framebuffers need it
    std::string backend_;
    int width_ = 0, height_ = 0;
    Framebuffer draw_;     // drawn into, multisampled
    Framebuffer resolve_;  // single-sampled copy to read from
};

} // namespace engine::window
