/*
 * Copies framebuffer pictures to memory through a ring of pixel buffers, each guarded by a fence.
 * Request collects what has finished, starts a new read into the slot at next_ and moves on;
 * Collect tests or awaits the fence, then hands the copied pixels to the caller; Flush empties the
 * ring. A slot has a read in flight exactly while its fence is set, and next_ marks the oldest
 * slot, which keeps pictures in order.
 */
#include "engine/record/FrameGrabber.h"

#include <epoxy/gl.h>

#include <cstring>

namespace engine::record {

FrameGrabber::~FrameGrabber() {
    for (Slot& slot : slots_) {
        if (slot.fence) glDeleteSync(static_cast<GLsync>(slot.fence));
        if (slot.buffer) glDeleteBuffers(1, &slot.buffer);
    }
}

bool FrameGrabber::Collect(Slot& slot, bool wait, const Done& done) {
    if (!slot.fence) return true;
    const GLsync fence = static_cast<GLsync>(slot.fence);
    // Zero only polls; waiting is capped at one second, given in nanoseconds. The flush bit sends
    // the fence to the GPU, without which it might never signal.
    const GLenum state = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, wait ? GLuint64(1'000'000'000) : 0);
    // A timed-out wait goes on: mapping the buffer then blocks until the read is complete.
    if (state == GL_TIMEOUT_EXPIRED && !wait) return false;
    glDeleteSync(fence);
    slot.fence = nullptr;
    if (state == GL_WAIT_FAILED) return true;
    const std::size_t bytes = static_cast<std::size_t>(slot.width) * slot.height * 4;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
    if (const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(bytes), GL_MAP_READ_BIT)) {
        std::vector<std::uint8_t> rgba(bytes);
        std::memcpy(rgba.data(), mapped, bytes);
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        done(std::move(rgba), slot.tag);
        return true;
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return true;
}

void FrameGrabber::Request(unsigned framebuffer, const render::Viewport& area, std::int64_t tag, const Done& done) {
    // Oldest first, and only up to the first still busy, so the pictures come out in order.
    for (int i = 0; i < kBuffers && Collect(slots_[(next_ + i) % kBuffers], false, done); ++i) {}
    Slot& slot = slots_[next_];
    next_ = (next_ + 1) % kBuffers;
    Collect(slot, true, done);  // still busy after a whole ring of frames: the GPU is behind

    const std::size_t bytes = static_cast<std::size_t>(area.width) * area.height * 4;
    if (!slot.buffer) glGenBuffers(1, &slot.buffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
    if (slot.width != area.width || slot.height != area.height)
        glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_READ);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With a pack buffer bound, the null pointer means offset 0 in it, and the call need not wait
    // for the pixels.
    glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    slot.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    slot.tag = tag;
    slot.width = area.width;
    slot.height = area.height;
}

void FrameGrabber::Flush(const Done& done) {
    for (int i = 0; i < kBuffers; ++i) Collect(slots_[(next_ + i) % kBuffers], true, done);
}

} // namespace engine::record
