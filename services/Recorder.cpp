#include "services/Recorder.h"

#include <string>

#include "core/GameHooks.h"
#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "engine/base/Log.h"
#include "engine/record/Recording.h"

namespace {

// Time for a whole video to go out; the server caps its size.
constexpr engine::web::Limits kUploadLimits{.connectSeconds = 5, .totalSeconds = 120};

} // namespace

Recorder& Recorder::Instance() {
    // The web client is made first, so that it outlives the upload the recorder holds.
    engine::web::InFlight();
    static Recorder recorder;
    return recorder;
}

void Recorder::Subscribe() {
    isAvailableVideo = false;
    uploading_ = {};
    upload_ = Upload::none;
    engine::record::Subscribe({[this](bool enabled) { OnReadyForRecording(enabled); },
                               [this](const std::string& videoId) { OnUploadCompleted(videoId); }});
}

bool Recorder::StartRecord() {
    if (!isEnable) return false;
    engine::record::Current().Start();
    isAvailableVideo = true;
    // A new video has not been uploaded (one still going keeps its state until it ends).
    if (upload_ != Upload::sending) upload_ = Upload::none;
    return true;
}

bool Recorder::PauseRecord() {
    if (!isEnable || !engine::record::Current().IsRecording()) return false;
    engine::record::Current().Pause();
    return true;
}

bool Recorder::ResumeRecord() {
    if (!isEnable || !engine::record::Current().IsPaused()) return false;
    engine::record::Current().Resume();
    return true;
}

bool Recorder::StopRecord() {
    engine::record::Backend& backend = engine::record::Current();
    if (!isEnable || !(backend.IsRecording() || backend.IsPaused())) return false;
    backend.Stop();
    return true;
}

bool Recorder::ShareRecord() {
    if (!isEnable) return false;
    // A video is shared whole: one still being made is finished first.
    engine::record::Backend& backend = engine::record::Current();
    if (backend.IsRecording() || backend.IsPaused()) backend.Stop();
    engine::record::Current().SetMetadata("name", languages::LocalText("notifiTitle"));
    engine::record::Current().SetMetadata("score", std::to_string(static_cast<long long>(Modules::totalScore)));
    Hooks().showShareVideo();
    return true;
}

bool Recorder::TakeThumbnail() {
    if (!isEnable) return false;
    engine::record::Current().TakeThumbnail();
    return true;
}

bool Recorder::PlayRecord() {
    if (!isEnable) return false;
    engine::record::Current().PlayLast();
    return true;
}

void Recorder::SetThumbnail(std::shared_ptr<engine::Bitmap> texture) {
    if (isEnable) engine::record::Current().SetThumbnailTarget(std::move(texture));
}

bool Recorder::UploadRecord() {
    const std::filesystem::path video = isEnable ? engine::record::Current().LastVideo() : std::filesystem::path();
    if (video.empty() || upload_ == Upload::sending) return false;
    upload_ = Upload::sending;
    uploading_ = engine::web::Upload(Modules::linkUploadVideo, video, "video/webm", kUploadLimits);
    uploading_.OnDone([this, video](const engine::web::Reply& reply) {
        // A run recorded while this video was going up made another one: what the server now
        // holds (or refused) is not the video on offer, which stays to share and to send.
        if (engine::record::Current().LastVideo() != video) {
            engine::log::Info("recording: an earlier video's upload ended ({})", engine::web::StatusName(reply.status));
            upload_ = Upload::none;
            return;
        }
        if (!reply.ok() || reply.body.empty()) {
            engine::log::Info("recording: upload failed ({})", engine::web::StatusName(reply.status));
            upload_ = Upload::failed;
            return;
        }
        upload_ = Upload::done;
        engine::record::ReportUploadCompleted(reply.body);
    });
    return true;
}

void Recorder::OnUploadCompleted(const std::string& videoId) {
    engine::log::Info("recording: video {} uploaded", videoId);
    isAvailableVideo = false;
}
