/*
 * Freezes the run and offers the ways out of the pause. ShowMessageBox sets the pause;
 * ButtonCloseClick leaves it in force and passes it on to the countdown, while ButtonHomeClick
 * lifts it and takes the page back through ResetGame. Bind finds the parts and registers the
 * language hook once, whichever of Awake and UpdateLanguages comes first.
 */
#include "ui/MessagePause.h"

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Widgets.h"
#include "flow/RunLifeCycle.h"
#include "ui/ButtonStatus.h"
#include "ui/DialogBox.h"
#include "ui/MessageCountTime.h"
#include "ui/PageMainGame.h"

void MessagePauseGame::Awake() { Bind(); }

void MessagePauseGame::Bind() {
    if (bound_) return;
    bound_ = true;
    textSetting = dialogs::LabelOf(gameObject(), "TextSetting");
    textGoHome = dialogs::LabelOf(gameObject(), "TextGoHome");
    textButUpVideo = dialogs::LabelOf(gameObject(), "TextButUpVideo");
    if (engine::GameObject* share = gameObject().FindDescendant("ButShareVideo")) butShareVideo = share->GetComponent<ButtonStatus>();
    // The hook calls into this object, so it is held in a member rather than a local.
    relabel_ = languages::OnLanguageChanged([this] { UpdateLanguages(); });
}

std::span<const engine::NamedMethod> MessagePauseGame::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&MessagePauseGame::ShowMessageBox>("ShowMessageBox"),
        engine::Named<&MessagePauseGame::ButtonCloseClick>("ButtonCloseClick"),
        engine::Named<&MessagePauseGame::ButtonHomeClick>("ButtonHomeClick"),
        engine::Named<&MessagePauseGame::ButtonShareVideoClick>("ButtonShareVideoClick"),
    };
    return methods;
}

void MessagePauseGame::ShowMessageBox() {
    dialogs::ShowShareVideo(butShareVideo ? &butShareVideo->gameObject() : nullptr);
    UpdateLanguages();
    dialogs::SetPaused(*this, true);
}

void MessagePauseGame::UpdateLanguages() {
    Bind();
    dialogs::SetCaption(textSetting, "playSetting");
    dialogs::SetCaption(textGoHome, "playGoHome");
    dialogs::SetCaption(textButUpVideo, "menuUpVideo");
}

void MessagePauseGame::ButtonCloseClick() {
    if (dialogs::IsClosing(gameObject())) return;
    dialogs::PlayButtonSound();
    dialogs::CloseDialog(&gameObject());
    // The time scale stays 0 until the countdown reaches its end.
    engine::GameObject* countdown = Modules::mesCountTime;
    auto* count = countdown ? countdown->GetComponent<MessageTimeCount>() : nullptr;
    // With no countdown nothing else would lift the pause, so the game runs on at once.
    if (!count) {
        dialogs::SetPaused(*this, false);
        return;
    }
    // Opened before StartCount, so the number's clip starts on a dialog that is already shown.
    dialogs::OpenDialog(countdown);
    count->StartCount();
}

void MessagePauseGame::ButtonHomeClick() {
    if (dialogs::IsClosing(gameObject())) return;
    dialogs::PlayButtonSound();
    dialogs::SetPaused(*this, false);
    // Has to precede ResetGame below, so the run is banked before the page resets the game.
    RunLifeCycle::BankRun();
    // Hidden at once, without the closing clip that Resume plays.
    gameObject().SetActive(false);
    Modules::autoTapPlay = false;
    if (PageMainGame* page = MainPage()) page->ResetGame();
}

void MessagePauseGame::ButtonShareVideoClick() {
    dialogs::PlayButtonSound();
    if (PageMainGame* page = MainPage()) page->ButtonUploadVideo(butShareVideo ? &butShareVideo->gameObject() : nullptr);
}
