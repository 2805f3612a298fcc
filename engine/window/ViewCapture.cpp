/*
 * Draws the 3D view into an off-screen target on request and reads the pixels back without waiting
 * for the GPU. A request sits in state shared by the whole process until Serve finds a free copy,
 * draws the scene and starts a transfer into that copy's pixel buffer. A fence marks the copy
 * busy; a later Collect, from Serve or Drain, sees it signalled, maps the buffer and leaves the
 * picture for TakeViewCapture. Serve, Drain and the destructor make GL calls, so they need the
 * context that owns these objects.
 */
#include "engine/window/ViewCapture.h"

#include <epoxy/gl.h>

#include "engine/render/Renderer.h"

namespace engine::window {
namespace {

struct Requests {
    std::optional<std::array<int, 2>> pending;  // width, height
    std::optional<render::Image> finished;
};

Requests& Queue() {
    static Requests requests;
    return requests;
}

// The bindings a capture changes, put back afterwards.
struct SavedBindings {
    // GL's default bindings are 0, so zero is also a valid value to restore.
    GLint draw = 0, read = 0, pack = 0;
    std::array<GLint, 4> viewport{};
    SavedBindings() {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
        glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &pack);
        glGetIntegerv(GL_VIEWPORT, viewport.data());
    }
    ~SavedBindings() {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
        glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(pack));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }
};

} // namespace

void RequestViewCapture(int width, int height) {
    // A size with a zero or negative side is ignored and leaves an earlier pending request in
    // place.
    if (width > 0 && height > 0) Queue().pending = std::array{width, height};
}

std::optional<render::Image> TakeViewCapture() { return std::exchange(Queue().finished, std::nullopt); }

void ClearViewCaptures() { Queue() = {}; }

ViewCapturer::~ViewCapturer() {
    for (Copy& copy : copies_) {
        if (copy.fence) glDeleteSync(static_cast<GLsync>(copy.fence));
        if (copy.pixelBuffer) glDeleteBuffers(1, &copy.pixelBuffer);
    }
}

void ViewCapturer::Collect(bool wait) {
    for (Copy& copy : copies_) {
        if (!copy.fence) continue;
        const auto sync = static_cast<GLsync>(copy.fence);
        // The timeout is in nanoseconds: 0 only polls, 1'000'000'000 waits up to one second for
        // each copy. The flush bit makes sure the fence is submitted, or it might never signal.
        // After a timeout the fence stays set, so the copy still counts as busy.
        const GLenum state = glClientWaitSync(sync, GL_SYNC_FLUSH_COMMANDS_BIT, wait ? GLuint64{1'000'000'000} : 0);
        if (state != GL_ALREADY_SIGNALED && state != GL_CONDITION_SATISFIED) continue;
        glDeleteSync(sync);
        copy.fence = nullptr;
        // Four bytes per RGBA pixel: 100 x 200 gives 80,000. Casting first makes the
        // multiplication run in the wider type.
        const GLsizeiptr bytes = static_cast<GLsizeiptr>(copy.width) * copy.height * 4;
        glBindBuffer(GL_PIXEL_PACK_BUFFER, copy.pixelBuffer);
        if (const void* rows = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, bytes, GL_MAP_READ_BIT)) {
            Queue().finished = render::FromBottomUp(static_cast<const std::uint8_t*>(rows), copy.width, copy.height);
            glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
        }
    }
}

void ViewCapturer::Serve(const Scene& scene, render::Renderer& renderer) {
    // Must come before Collect, which changes the pack buffer binding.
    const SavedBindings saved;
    Collect(false);
    Requests& queue = Queue();
    if (!queue.pending) return;
    Copy* free = nullptr;
    for (Copy& copy : copies_)
        if (!copy.fence) free = &copy;
    if (!free) return;  // every copy still in flight: the request waits for the next frame
    // The request is taken out only once a copy is free, so a busy frame leaves it pending.
    const auto [width, height] = *std::exchange(queue.pending, std::nullopt);
    // Storage is rebuilt only when the size changes or on first use; repeated requests of one size
    // reuse it.
    if (free->width != width || free->height != height || !free->pixelBuffer) {
        if (!free->target.Make(width, height, 0)) return;
        if (!free->pixelBuffer) glGenBuffers(1, &free->pixelBuffer);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, free->pixelBuffer);
        glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(width) * height * 4, nullptr, GL_STREAM_READ);
        free->width = width;
        free->height = height;
    }
    free->target.Bind();
    renderer.Render(scene, {0, 0, width, height});
    glBindFramebuffer(GL_READ_FRAMEBUFFER, free->target.id());
    glBindBuffer(GL_PIXEL_PACK_BUFFER, free->pixelBuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With a pack buffer bound, the null pointer means offset 0 in that buffer, so the call need
    // not wait for the pixels.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    free->fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void ViewCapturer::Drain() {
    const SavedBindings saved;
    Collect(true);
}

} // namespace engine::window
