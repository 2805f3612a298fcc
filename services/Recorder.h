#pragma once
// The gameplay recorder as the game sees it: every operation checks that recording is
// possible on this machine and that the recording is in the state it needs, and says whether
// it did anything; the caller keeps its own state when it did not. One flag tells whether a
// recorded video is there to share: set by a start, cleared only when an upload completes.
#include <memory>
#include <string>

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

    void OnReadyForRecording(bool enabled) { isEnable = enabled; }
    void OnUploadCompleted(const std::string& videoId);

    // Listens to the engine's recording events again (after a backend change in tests) and
    // forgets the video.
    void Subscribe();

private:
    Recorder() { Subscribe(); }
};
