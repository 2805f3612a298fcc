#pragma once
// A framebuffer of our own to draw into (colour and depth), multisampled when asked, and
// resolved into another one. The off-screen target draws only into these; the window uses
// one for multisampling so it can choose the sample count after seeing which GL it got.
#include "engine/render/DrawList.h"

namespace engine::window {

class Framebuffer {
public:
    Framebuffer() = default;
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;
    ~Framebuffer() { Release(); }

    // (Re)makes it at this size; false when the GL cannot.
    bool Make(int width, int height, int samples);
    void Release();
    void Bind() const;
    // Copies (and resolves) the picture into `target` (0: the window) at `area`, and leaves
    // `target` bound.
    void ResolveInto(unsigned target, const render::Viewport& area) const;
    unsigned id() const { return framebuffer_; }

private:
    unsigned framebuffer_ = 0;
    unsigned color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace engine::window
