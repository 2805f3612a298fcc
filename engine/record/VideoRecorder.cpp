// The video recorder: frames read back through the grabber, encoded by the worker.
#include <algorithm>
#include <optional>

#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/device/UserFolders.h"
#include "engine/record/FrameGrabber.h"
#include "engine/record/Recording.h"
#include "engine/record/VideoFile.h"
#include "engine/text/Bitmap.h"

namespace engine::record {
namespace {

// Kept outside the recorder, so the figures of the last finished video can be read after its
// recorder is gone. They are also replaced when that video failed.
EncoderFigures gLastFigures;

// The thumbnail's size: a quarter of the picture across.
constexpr int kThumbnailShrink = 4;

class VideoRecorder : public Backend {
public:
    explicit VideoRecorder(VideoOptions options) : options_(std::move(options)) {
        if (options_.folder.empty()) options_.folder = device::VideosFolder();
        // Loading the encoder waits for the first video; an encoder the module lacks shows then.
        ready_ = VideoModuleInstalled();
        if (!ready_) log::Info("recording: unavailable (no video module beside the game)");
    }

    ~VideoRecorder() override { Finish(); }

    bool Ready() const override { return ready_; }

    // Ends any video still running, then only chooses the file name and resets the clock. The
    // encoder is opened by the first FrameDrawn, because the picture's size is not known before.
    void Start() override {
        Finish();
        file_ = device::NewFileIn(options_.folder, ".webm");
        state_ = State::Recording;
        recorded_ = 0;
        nextIndex_ = 0;
        lastTime_.reset();
        failed_ = false;
    }
    void Pause() override {
        if (state_ == State::Recording) state_ = State::Paused;
    }
    void Resume() override {
        if (state_ != State::Paused) return;
        state_ = State::Recording;
        lastTime_.reset();  // the paused time is not part of the video
    }
    void Stop() override { Finish(); }
    bool IsRecording() const override { return state_ == State::Recording; }
    bool IsPaused() const override { return state_ == State::Paused; }

    // An unchanged value returns early, which spares the last video a needless rewrite. Tags are
    // not cleared between videos, so a value set once goes into the later ones too.
    void SetMetadata(const std::string& key, const std::string& value) override {
        const auto known = tags_.find(key);
        if (known != tags_.end() && known->second == value) return;
        tags_[key] = value;
        if (state_ != State::Idle || lastVideo_.empty()) return;
        std::string error;
        if (!RewriteTags(lastVideo_, tags_, error)) log::Warn("recording: the tags of {} stay as they were: {}", lastVideo_.string(), error);
    }

    void TakeThumbnail() override {
        if (!thumbnail_ || lastFrame_.empty()) return;
        Bitmap& target = *thumbnail_;
        target.width = std::max(1, lastArea_.width / kThumbnailShrink);
        target.height = std::max(1, lastArea_.height / kThumbnailShrink);
        target.format = Bitmap::Format::Rgba8;
        target.pixels.assign(static_cast<std::size_t>(target.width) * target.height * 4, 0);
        // The frame's rows run from the bottom up; the bitmap's from the top down.
        for (int y = 0; y < target.height; ++y) {
            // With a frame 720 rows high the thumbnail has 180: its row 0 reads source row 719,
            // the top of the picture, and its row 179 reads row 3. One pixel in every 4 by 4 is
            // picked, without averaging.
            const int sourceRow = lastArea_.height - 1 - y * kThumbnailShrink;
            for (int x = 0; x < target.width; ++x) {
                const std::uint8_t* from =
                    lastFrame_.data() + (static_cast<std::size_t>(sourceRow) * lastArea_.width + x * kThumbnailShrink) * 4;
                std::copy(from, from + 3, target.Row(y) + x * 4);
                target.Row(y)[x * 4 + 3] = 255;
            }
        }
        ++target.version;
    }
    void SetThumbnailTarget(std::shared_ptr<Bitmap> target) override { thumbnail_ = std::move(target); }

    void PlayLast() override {
        if (!lastVideo_.empty()) device::OpenFile(lastVideo_);
    }
    void ShowFolder() override { device::OpenFile(options_.folder); }
    std::filesystem::path LastVideo() const override { return lastVideo_; }

    void FrameDrawn(unsigned framebuffer, const render::Viewport& area, double time) override {
        if (state_ != State::Recording || failed_) return;
        // Time counts only between two frames drawn while recording. Without lastTime_, after
        // Start or Resume, the first frame adds nothing, and a clock that steps back adds zero.
        if (lastTime_) recorded_ += std::max(0.0, time - *lastTime_);
        lastTime_ = time;
        // A frame for every tick of the video's clock that has passed (a slow frame takes one).
        if (recorded_ + 1e-6 < static_cast<double>(nextIndex_) / options_.fps) return;
        if (!encoder_ && !Open(area)) return;
        // The encoder was opened for the size in lastArea_ and cannot take another, so such frames
        // are skipped.
        if (area.width != lastArea_.width || area.height != lastArea_.height) return;  // the window changed size
        grabber_.Request(framebuffer, area, nextIndex_, Deliver());
        // Moves to the tick after the current time, not merely the next index. At 30 frames a
        // second, a frame at 0.1 s that was waited for as index 1 sets this to 4, so the missed
        // ticks are not made up with repeated frames.
        nextIndex_ = static_cast<std::int64_t>(recorded_ * options_.fps + 1e-6) + 1;
    }

private:
    enum class State { Idle, Recording, Paused };

    bool Open(const render::Viewport& area) {
        std::string error;
        encoder_ = FrameEncoder::Start(file_, {area.width, area.height, options_.fps}, tags_, options_.waitForEncoder, error);
        if (!encoder_) {
            log::Warn("recording: {} cannot be made: {}", file_.string(), error);
            // Keeps the opening from being tried again at every drawn frame; the next Start clears
            // it.
            failed_ = true;
            return false;
        }
        lastArea_ = area;
        log::Info("recording to {}", file_.string());
        return true;
    }

    // The callback holds `this` and uses encoder_, so both must outlive each pending read-back;
    // Finish therefore flushes the grabber before it lets the encoder go. The pixels are copied to
    // lastFrame_ for the thumbnail before they are moved into the encoder.
    FrameGrabber::Done Deliver() {
        return [this](std::vector<std::uint8_t> rgba, std::int64_t index) {
            lastFrame_ = rgba;
            encoder_->Push(std::move(rgba), index);
        };
    }

    // Called by Start, Stop and the destructor, and harmless when nothing runs. The order matters:
    // pending frames are delivered first, then the encoder is finished, then released.
    void Finish() {
        const bool wasRecording = state_ != State::Idle;
        state_ = State::Idle;
        if (!encoder_) {
            if (wasRecording) log::Info("recording: stopped before any frame was drawn");
            return;
        }
        grabber_.Flush(Deliver());
        gLastFigures = encoder_->Finish();
        encoder_.reset();
        // After a failure lastVideo_ still names the previous whole video, so PlayLast and the tag
        // rewriting do not touch the broken file.
        if (gLastFigures.failed) {
            log::Warn("recording: {} could not be written whole", file_.string());
            return;
        }
        lastVideo_ = file_;
        log::Info("recording: {} frames in {} ({} dropped; {:.2f} ms a frame on the encoder)", gLastFigures.framesWritten,
                  file_.string(), gLastFigures.framesDropped,
                  gLastFigures.framesWritten ? 1000 * gLastFigures.encodeSeconds / gLastFigures.framesWritten : 0.0);
    }

    VideoOptions options_;
    bool ready_ = false;
    State state_ = State::Idle;
    std::filesystem::path file_, lastVideo_;
    Tags tags_;
    double recorded_ = 0;  // seconds of the video so far
    std::optional<double> lastTime_;
    std::int64_t nextIndex_ = 0;
    bool failed_ = false;
    FrameGrabber grabber_;
    std::unique_ptr<FrameEncoder> encoder_;
    render::Viewport lastArea_;
    std::vector<std::uint8_t> lastFrame_;
    std::shared_ptr<Bitmap> thumbnail_;
};

} // namespace

std::unique_ptr<Backend> MakeVideoRecorder(VideoOptions options) { return std::make_unique<VideoRecorder>(std::move(options)); }

EncoderFigures LastEncoderFigures() { return gLastFigures; }

} // namespace engine::record
