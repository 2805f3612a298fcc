// The main page's recording buttons and the way to the sharing dialog.
#include "core/SlotHelpers.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Graphics.h"
#include "services/Recorder.h"
#include "ui/ButtonStatus.h"
#include "ui/MessageShareVideo.h"
#include "ui/PageMainGame.h"
#include "ui/PageMainGameParts.h"

namespace {

void SetIconColour(engine::GameObject* icon, const glm::vec4& colour) {
    if (auto* image = icon ? icon->GetComponent<engine::Image>() : nullptr) image->color = colour;
}

} // namespace

// Reads statusRecord as 0 for idle, 1 for recording and 2 for paused, so successive taps go 0, 1,
// 2, 1, 2. The state and the icon colour change after the recorder has accepted the call; a
// refused call leaves both alone, and the next tap tries the same step again.
void PageMainGame::ButtonRecord() {
    page_parts::ButtonSound();
    Recorder& recorder = Recorder::Instance();
    if (statusRecord == 0 && recorder.StartRecord()) {
        statusRecord = 1;
        SetIconColour(imgRecordIcon, colorRecordStart);
    } else if (statusRecord == 1 && recorder.PauseRecord()) {
        statusRecord = 2;
        SetIconColour(imgRecordIcon, colorRecordStop);
    } else if (statusRecord == 2 && recorder.ResumeRecord()) {
        statusRecord = 1;
        SetIconColour(imgRecordIcon, colorRecordStart);
    }
}

void PageMainGame::ButtonStopRecord() {
    // A refused stop keeps statusRecord, so ButtonRecord can still pause or resume the recording.
    if (!Recorder::Instance().StopRecord()) return;
    statusRecord = 0;
    SetIconColour(imgRecordIcon, colorRecordStop);
}

void PageMainGame::ButtonUploadVideo(engine::GameObject* button) {
    Recorder& recorder = Recorder::Instance();
    if (recorder.isAvailableVideo) {
        if (!recorder.ShareRecord()) return;
        // Back to idle after a successful share, so the next tap on the record button starts a new
        // recording instead of resuming.
        statusRecord = 0;
        SetIconColour(imgRecordIcon, colorRecordStop);
        return;
    }
    // With no video to share, the pressed button itself is disabled.
    if (auto* status = button ? button->GetComponent<ButtonStatus>() : nullptr) status->Disable();
}

void PageMainGame::ShowShareVideoBox() {
    if (auto* dialog = mesShareVideo ? mesShareVideo->GetComponent<MessageShareVideo>() : nullptr) dialog->Open();
}
