#pragma once
// Encodes frames into a video file on a worker thread of its own, so the frame that hands a
// picture over does not wait for the encoder. At most kMaxWaiting pictures wait; a picture
// that arrives when the queue is full is dropped (counted), keeping the timestamps of the
// others, or, for a game on a virtual clock that runs faster than real time, waits its turn.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/record/VideoFile.h"

namespace engine::record {

struct EncoderFigures {
    std::int64_t framesWritten = 0;
    std::int64_t framesDropped = 0;
    double encodeSeconds = 0;  // the worker's processor time spent converting and encoding
    bool failed = false;       // the file could not be written or finished
};

class FrameEncoder {
public:
    static constexpr std::size_t kMaxWaiting = 8;

    // Opens the file on the caller's thread (so a failure is known at once), then starts the
    // worker. Nothing, with the reason in `error`, when the file cannot be made.
    static std::unique_ptr<FrameEncoder> Start(const std::filesystem::path& file, const VideoFormat& format,
                                               const Tags& tags, bool waitWhenFull, std::string& error);
    ~FrameEncoder();

    // `rgba` is bottom row first; `index` the frame's position in the video.
    void Push(std::vector<std::uint8_t> rgba, std::int64_t index);
    // Encodes what waits, finishes the file and stops the worker.
    EncoderFigures Finish();
    EncoderFigures figures() const;

private:
    FrameEncoder() = default;
    void Work();

    struct Picture {
        std::vector<std::uint8_t> rgba;
        std::int64_t index = 0;
    };
    std::unique_ptr<VideoFile> file_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, space_;
    bool waitWhenFull_ = false;
    std::deque<Picture> waiting_;
    bool closing_ = false;
    EncoderFigures figures_;
    std::thread worker_;
};

} // namespace engine::record
