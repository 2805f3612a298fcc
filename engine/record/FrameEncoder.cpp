/*
 * Feeds a video file from a worker thread through a bounded queue. Start creates the file and
 * launches Work; Push queues pictures and wakes it; Work writes them in arrival order; Finish
 * raises closing_ and joins once the queue has drained. mutex_ guards the queue, closing_ and the
 * figures, while the file belongs to the worker alone once it runs.
 */
#include "engine/record/FrameEncoder.h"

#include <time.h>

namespace engine::record {
namespace {

// The worker's own processor time: what encoding costs, whatever else the machine runs.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace

std::unique_ptr<FrameEncoder> FrameEncoder::Start(const std::filesystem::path& file, const VideoFormat& format,
                                                  const Tags& tags, bool waitWhenFull, std::string& error) {
    std::unique_ptr<VideoFile> video = VideoFile::Create(file, format, tags, error);
    if (!video) return nullptr;
    std::unique_ptr<FrameEncoder> encoder(new FrameEncoder());
    encoder->file_ = std::move(video);
    encoder->waitWhenFull_ = waitWhenFull;
    encoder->worker_ = std::thread([e = encoder.get()] { e->Work(); });
    return encoder;
}

FrameEncoder::~FrameEncoder() {
    // Finish leaves the thread unjoinable, so this runs only when nobody called it; destroying a
    // thread still joinable would end the program.
    if (worker_.joinable()) Finish();
}

void FrameEncoder::Push(std::vector<std::uint8_t> rgba, std::int64_t index) {
    {
        std::unique_lock lock(mutex_);
        if (waitWhenFull_) space_.wait(lock, [&] { return waiting_.size() < kMaxWaiting; });
        // A caller that waited still holds the lock and so has room; only one that does not wait
        // can drop here.
        if (waiting_.size() >= kMaxWaiting) {
            ++figures_.framesDropped;
            return;
        }
        waiting_.push_back({std::move(rgba), index});
    }
    wake_.notify_one();
}

void FrameEncoder::Work() {
    while (true) {
        Picture picture;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return closing_ || !waiting_.empty(); });
            // Closing alone does not end the loop: with 3 pictures queued, all 3 are taken and
            // encoded first.
            if (waiting_.empty()) break;  // closing, nothing left
            picture = std::move(waiting_.front());
            waiting_.pop_front();
        }
        // The place is free before encoding starts, so up to 8 pictures can wait while a ninth is
        // being written.
        space_.notify_one();
        const double start = ThreadSeconds();
        const bool written = file_->Write(picture.rgba.data(), picture.index);
        const double seconds = ThreadSeconds() - start;
        std::lock_guard lock(mutex_);
        figures_.encodeSeconds += seconds;
        if (written) ++figures_.framesWritten;
        else figures_.failed = true;
    }
    const bool finished = file_->Finish();
    std::lock_guard lock(mutex_);
    if (!finished) figures_.failed = true;
}

EncoderFigures FrameEncoder::Finish() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
    return figures();
}

EncoderFigures FrameEncoder::figures() const {
    std::lock_guard lock(mutex_);
    return figures_;
}

} // namespace engine::record
