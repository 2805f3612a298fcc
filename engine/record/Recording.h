#pragma once
// Gameplay videos: start, pause, resume and stop a recording of the game's picture, tag the
// last video, make a thumbnail of its last frame, play it, show its folder. Two backends:
// the video recorder, which reads every drawn frame back from the GL without stalling it and
// encodes it on a worker thread into a WebM file in the player's videos folder (the desktop
// window and the headless game's off-screen picture both hand it their frames), and a
// scripted one that only follows the states (tests and runs with no GL; the default).
//
// Its events reach the game on the main thread: readiness when it subscribes and whenever
// the backend changes, and an upload's completion.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/record/FrameEncoder.h"
#include "engine/render/DrawList.h"

namespace engine {
struct Bitmap;
}

namespace engine::record {

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool Ready() const = 0;
    virtual void Start() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;
    virtual bool IsRecording() const = 0;  // started and not paused
    virtual bool IsPaused() const = 0;
    // Tags of the video being made, or of the last one when none is (rewritten in place).
    virtual void SetMetadata(const std::string& key, const std::string& value) = 0;
    // Puts the last video's last frame into the thumbnail target.
    virtual void TakeThumbnail() = 0;
    virtual void SetThumbnailTarget(std::shared_ptr<Bitmap> target) = 0;
    virtual void PlayLast() = 0;
    virtual void ShowFolder() = 0;
    // The last finished video; empty before the first.
    virtual std::filesystem::path LastVideo() const = 0;
    // A frame has been drawn into `framebuffer` at `area`, at the loop's unscaled `time`.
    virtual void FrameDrawn(unsigned framebuffer, const render::Viewport& area, double time) = 0;
};

struct Events {
    std::function<void(bool)> readyForRecording;
    std::function<void(const std::string&)> uploadCompleted;  // the video's id
};

Backend& Current();
// Installs a backend; a subscriber hears its readiness at once.
void UseBackend(std::unique_ptr<Backend> backend);
void Subscribe(Events events);
void ReportUploadCompleted(const std::string& videoId);
// Finishes a recording in progress and lets go of the backend's GL objects: called while the
// frames' GL context is still current, before it goes. A scripted backend (not ready) follows.
void Shutdown();
// Whether the current recording takes frames now (the headless game draws only then).
inline bool WantsFrames() { return Current().IsRecording(); }
inline void FrameDrawn(unsigned framebuffer, const render::Viewport& area, double time) {
    Current().FrameDrawn(framebuffer, area, time);
}

struct VideoOptions {
    std::filesystem::path folder;  // the videos folder when empty
    int fps = 30;
    // A game on a virtual clock outruns the encoder: its frames wait instead of being dropped.
    bool waitForEncoder = false;
};
// Ready when a VP8 encoder is at hand. Calls to FrameDrawn and Stop need the GL context of
// the frames current.
std::unique_ptr<Backend> MakeVideoRecorder(VideoOptions options = {});
// The figures of the last finished video's encoder (frames written and dropped, worker time).
EncoderFigures LastEncoderFigures();

class ScriptedBackend : public Backend {
public:
    bool ready = false;
    enum class State { Idle, Recording, Paused } state = State::Idle;
    std::map<std::string, std::string> metadata;
    int thumbnails = 0, plays = 0, folders = 0;
    std::filesystem::path lastVideo;  // what LastVideo() names (a file a test made)

    bool Ready() const override { return ready; }
    void Start() override { state = State::Recording; }
    void Pause() override { state = State::Paused; }
    void Resume() override { state = State::Recording; }
    void Stop() override { state = State::Idle; }
    bool IsRecording() const override { return state == State::Recording; }
    bool IsPaused() const override { return state == State::Paused; }
    void SetMetadata(const std::string& key, const std::string& value) override { metadata[key] = value; }
    void TakeThumbnail() override { ++thumbnails; }
    void SetThumbnailTarget(std::shared_ptr<Bitmap>) override {}
    void PlayLast() override { ++plays; }
    void ShowFolder() override { ++folders; }
    std::filesystem::path LastVideo() const override { return lastVideo; }
    void FrameDrawn(unsigned, const render::Viewport&, double) override {}
};
// Installs a fresh scripted backend (ready or not) and returns it.
ScriptedBackend& UseScripted(bool ready);

} // namespace engine::record
