#pragma once
// The pause dialog of a run. Opening it freezes the game (time scale 0). Resume closes it and
// starts the countdown dialog, which lets the game run on when it reaches 0; Home leaves the
// run for the menu, keeping the run's coins and a better score, without the results page.
// The back key resumes (a DialogBackKey on the root names ButtonCloseClick).
//
// In a template, on the dialog root: { "type": "MessagePauseGame" }, with descendants
// "TextSetting", "TextGoHome" and "TextButUpVideo" (Labels) and "ButShareVideo" (a button
// with a ButtonStatus). The countdown is the game state's mesCountTime.
#include "core/Languages.h"
#include "engine/scene/Component.h"

namespace engine {
class Label;
}
class ButtonStatus;

class MessagePauseGame : public engine::Component {
public:
    engine::Label* textSetting = nullptr;
    engine::Label* textGoHome = nullptr;
    engine::Label* textButUpVideo = nullptr;
    ButtonStatus* butShareVideo = nullptr;

    void Awake() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    // Called by the main page after it opened the dialog.
    void ShowMessageBox();
    void UpdateLanguages();
    // Resume: close, and count down before the game runs on.
    void ButtonCloseClick();
    // Abandon the run and return to the menu.
    void ButtonHomeClick();
    // The share-video button: the main page shares the recorded video.
    void ButtonShareVideoClick();

private:
    // Finds the labels and the share button; the dialog may be prepared before it first shows.
    void Bind();
    bool bound_ = false;
    languages::RelabelHook relabel_;
};
