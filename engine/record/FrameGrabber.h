#pragma once
// Reads frames back from the GL without waiting for them: each request copies the picture
// into a pixel buffer object of a small ring, and a picture comes out only once the GPU has
// finished it, a frame or two later. Needs the GL context current on every call.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine::record {

class FrameGrabber {
public:
    // What a finished read gives: the pixels, bottom row first, and the tag of its request.
    using Done = std::function<void(std::vector<std::uint8_t> rgba, std::int64_t tag)>;

    FrameGrabber() = default;
    ~FrameGrabber();
    FrameGrabber(const FrameGrabber&) = delete;
    FrameGrabber& operator=(const FrameGrabber&) = delete;

    // Starts reading `area` of `framebuffer` (0: the window's picture); hands over every
    // read that has finished meanwhile. A request while every buffer is still busy waits
    // for the oldest one.
    void Request(unsigned framebuffer, const render::Viewport& area, std::int64_t tag, const Done& done);
    // Hands over every read still in flight, waiting for each.
    void Flush(const Done& done);

private:
    static constexpr int kBuffers = 3;
    struct Slot {
        unsigned buffer = 0;
        void* fence = nullptr;
        std::int64_t tag = 0;
        int width = 0, height = 0;
    };
    // Hands over the slot's picture when it is ready (or, with `wait`, once it is); false
    // while it is still being read.
    bool Collect(Slot& slot, bool wait, const Done& done);
    std::array<Slot, kBuffers> slots_{};
    int next_ = 0;
};

} // namespace engine::record
