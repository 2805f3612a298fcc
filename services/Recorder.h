#pragma once
// The gameplay recorder as the game sees it: every operation checks that recording is
// possible on this machine and that the recording is in the state it needs, and says whether
// it did anything; the caller keeps its own state when it did not. One flag tells whether a
// recorded video is there to share: set by a start, cleared only when an upload completes.
#include <memory>
#include <string>

#include "engine/web/Web.h"

namespace engine {
struct Bitmap;
}

class Recorder {
public:
    // The one recorder; made (and subscribed to the engine's recording events) on first use.
    static Recorder& Instance();

    bool isEnable = false;          // the engine reported that recording is possible
    bool isAvailableVideo = false;  // a recording was started and not yet uploaded

    bool StartRecord();
    bool PauseRecord();
    bool ResumeRecord();
    bool StopRecord();
    // Finishes a recording still in progress, tags the video with the game's name and the
    // score, then opens the sharing dialog.
    bool ShareRecord();
    bool TakeThumbnail();
    bool PlayRecord();
    // Where thumbnails go; none when `texture` is empty.
    void SetThumbnail(std::shared_ptr<engine::Bitmap> texture);

    // Sends the last finished video to our score server. False (and nothing sent) when
    // recording is off, there is no video, or one is on its way already.
    bool UploadRecord();
    enum class Upload { none, sending, failed, done };
    Upload UploadState() const { return upload_; }
    // The share of the video sent so far, 0 to 1, while it is being sent.
    double UploadProgress() const { return uploading_.Sent().Fraction(); }

    void OnReadyForRecording(bool enabled) { isEnable = enabled; }
    void OnUploadCompleted(const std::string& videoId);

    // Listens to the engine's recording events again (after a backend change in tests) and
    // forgets the video and its upload.
    void Subscribe();

private:
    Recorder() { Subscribe(); }

    engine::web::Request uploading_;
    Upload upload_ = Upload::none;
};
