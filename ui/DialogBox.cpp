/*
 * Helpers that take plain object pointers for opening, closing and filling dialogs, plus the
 * component whose methods the dialog's animator calls by name. Opening and closing both set the
 * animator's pace and then fire a trigger; nothing here waits for the clip. The remaining helpers
 * write labels, set the share button's look, and freeze or resume the run through the global time
 * scale.
 */
#include "ui/DialogBox.h"

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Widgets.h"
#include "services/Recorder.h"
#include "ui/ButtonStatus.h"

namespace dialogs {

void PlayButtonSound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

namespace {

// With reduced motion the dialogs' grow-and-fade plays at twice the pace.
void SetPace(engine::GameObject* dialog) {
    // The pace is set anew at each opening and closing, so a changed reduced-motion setting takes
    // effect from the next of either, and 1.0 undoes an earlier 2.0.
    if (auto* animator = dialog ? dialog->GetComponent<engine::Animator>() : nullptr)
        animator->speed = Modules::reducedMotion == 1 ? 2.0f : 1.0f;
}

} // namespace

void OpenDialog(engine::GameObject* dialog) {
    if (!dialog) return;
    dialog->SetActive(true);
    SetPace(dialog);
    slots::FireTrigger(dialog, "TriOpen");
}

void CloseDialog(engine::GameObject* dialog) {
    SetPace(dialog);
    slots::FireTrigger(dialog, "TriClose");
}

bool IsClosing(const engine::GameObject& dialog) {
    // The states of the interface's standard clip (engine/widgets/DialogAnimation.h).
    const auto* animator = dialog.GetComponent<engine::Animator>();
    // A fired trigger counts before the animator has acted on it, so a second press in that gap
    // already finds the dialog closing. Being closed counts too; a dialog without an animator is
    // never closing.
    return animator && (animator->HasTrigger("TriClose") || animator->IsInState("Closing") ||
                        animator->IsInState("Closed"));
}

void SetCaption(engine::Label* label, std::string_view key, char fontList) {
    if (!label) return;
    label->text = languages::LocalText(key);
    label->font = languages::LocalFont(fontList);
}

void SetNumber(engine::Label* label, long long value) {
    if (label) label->text = std::to_string(value);
}

engine::Label* LabelOf(const engine::GameObject& root, std::string_view name) {
    engine::GameObject* found = root.FindDescendant(name);
    return found ? found->GetComponent<engine::Label>() : nullptr;
}

engine::GameObject* MainCamera(const engine::Component& from) { return from.scene().FindWithTag("MainCamera"); }

void ShowShareVideo(engine::GameObject* button) {
    auto* status = button ? button->GetComponent<ButtonStatus>() : nullptr;
    if (!status) return;
    if (Recorder::Instance().isAvailableVideo) status->Enable();
    else status->Disable();
}

void SetPaused(const engine::Component& from, bool paused) {
    engine::Time().timeScale = paused ? 0.0f : 1.0f;
    engine::GameObject* camera = MainCamera(from);
    auto* music = camera ? camera->GetComponent<engine::AudioSource>() : nullptr;
    // The level is worked out from the stored setting, not from the current volume, so pausing
    // twice does not quieten it twice: a setting of 0.8 gives 0.2 each time, and resuming gives
    // 0.8 back. A source of another category is left alone.
    if (music && music->category == engine::AudioCategory::Music)
        music->volume = static_cast<float>(Modules::volumeBackground) * (paused ? kPausedMusicLevel : 1.0f);
}

} // namespace dialogs

std::span<const engine::NamedMethod> DeactiveMessageBox::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&DeactiveMessageBox::DeactiveBox>("DeactiveBox"),
        engine::Named<&DeactiveMessageBox::PlayAudioShow>("PlayAudioShow"),
    };
    return methods;
}

void DeactiveMessageBox::DeactiveBox() { gameObject().SetActive(false); }

void DeactiveMessageBox::PlayAudioShow() { Modules::PlayAudioClipFree(Modules::audioShowMessage, false); }
