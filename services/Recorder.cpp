#include "services/Recorder.h"

#include <string>

#include "core/GameHooks.h"
#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "engine/base/Log.h"
#include "engine/record/Recording.h"

Recorder& Recorder::Instance() {
    static Recorder recorder;
    return recorder;
}

void Recorder::Subscribe() {
    isAvailableVideo = false;
    engine::record::Subscribe({[this](bool enabled) { OnReadyForRecording(enabled); },
                               [this](const std::string& videoId) { OnUploadCompleted(videoId); }});
}

bool Recorder::StartRecord() {
    if (!isEnable) return false;
    engine::record::Current().Start();
    isAvailableVideo = true;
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

void Recorder::OnUploadCompleted(const std::string& videoId) {
    engine::log::Info("recording: video {} uploaded", videoId);
    isAvailableVideo = false;
}
