/*
 * Runs the timed revival offer and sees that it is settled once. StartShowMessage opens it by
 * setting mesShow; paying, a tap outside or the timeout clears that flag, whichever comes first,
 * and shuts out the others. FixedUpdate counts steps in tunTime up to totalTime. Paying goes
 * through HandleReborn or, if that fails, on to the need-keys dialog; the other two endings go to
 * GiveUpRevival.
 */
#include "ui/MessageSaveMe.h"

#include <algorithm>

#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Widgets.h"
#include "flow/RunLifeCycle.h"
#include "ui/DialogBox.h"
#include "ui/MessageBuyKeys.h"
#include "ui/PageMainGame.h"
#include "ui/RunBanners.h"

void GiveUpRevival() {
    if (Modules::bonusFirst < 1) RunBanners::ShowBonusFirst();
    else RunLifeCycle::HandleGameOver();
}

void MessageSaveMe::Configure(engine::Params& params) { params.ReadOptional("timeCooldown", timeCooldown); }

void MessageSaveMe::Awake() {
    engine::GameObject& self = gameObject();
    iconCooldown = slots::ChildImage(&self, "Cooldown");
    textKey = slots::ChildLabel(&self, "Price");
    totalTextKey = slots::ChildLabel(&self, "TotalKeys");
    textSaveMe = slots::ChildLabel(&self, "Title");
    textButUpVideo = slots::ChildLabel(&self, "VideoCaption");
    butShareVideo = Modules::GetChildGameObject(&self, "ButtonShareVideo");
}

std::span<const engine::NamedMethod> MessageSaveMe::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&MessageSaveMe::ButtonSaveMeClick>("ButtonSaveMeClick"),
        engine::Named<&MessageSaveMe::PanelOutsideClick>("PanelOutsideClick"),
        engine::Named<&MessageSaveMe::ButtonShareVideoClick>("ButtonShareVideoClick"),
    };
    return methods;
}

void MessageSaveMe::StartShowMessage() {
    dialogs::ShowShareVideo(butShareVideo);
    dialogs::SetCaption(textSaveMe, "playSaveMe", 'A');
    dialogs::SetCaption(textButUpVideo, "menuUpVideo", 'A');
    dialogs::SetNumber(totalTextKey, Modules::totalKey);
    dialogs::SetNumber(textKey, RunLifeCycle::RevivalPrice(Modules::timeSaveMe));
    if (iconCooldown) iconCooldown->fillAmount = 1;
    // Converted to steps because tunTime counts FixedUpdate calls, not seconds.
    totalTime = Modules::SecondsToTimePerFrame(timeCooldown);
    tunTime = 0;
    mesShow = true;
}

void MessageSaveMe::FixedUpdate() {
    if (!mesShow) return;
    // With a totalTime of 150, call 75 leaves the ring at 0.5 and call 150 at 0; call 151 ends the
    // offer. A totalTime of 0 skips this branch, so the division never sees it.
    if (tunTime < totalTime) {
        ++tunTime;
        const float left = 1.0f - static_cast<float>(tunTime) / static_cast<float>(totalTime);
        if (iconCooldown) iconCooldown->fillAmount = std::clamp(left, 0.0f, 1.0f);
        return;
    }
    mesShow = false;
    gameObject().SetActive(false);
    GiveUpRevival();
}

void MessageSaveMe::ButtonSaveMeClick() {
    // After the step that empties the ring, mesShow is still true until the next step; the second
    // test refuses a press in that gap.
    if (!mesShow || tunTime >= totalTime) return;
    dialogs::PlayButtonSound();
    // The offer ends before paying; the dialog hides at the end of its closing clip.
    tunTime = 0;
    mesShow = false;
    dialogs::CloseDialog(&gameObject());
    if (!RunLifeCycle::HandleReborn()) {
        engine::GameObject* needKeys = Modules::mesNotEnoughKey;
        slots::SetShown(needKeys, true);
        // Labelled before the opening trigger fires, so the dialog opens with the current price
        // and key count.
        if (auto* dialog = needKeys ? needKeys->GetComponent<MessageBuyKeys>() : nullptr) dialog->StartShowMessage();
        slots::FireTrigger(needKeys, "TriOpen");
    }
}

void MessageSaveMe::PanelOutsideClick() {
    // After a paid press the dialog is still on view while it closes; a tap outside must not then
    // give up the run just revived.
    if (!mesShow) return;
    mesShow = false;
    gameObject().SetActive(false);
    GiveUpRevival();
}

void MessageSaveMe::ButtonShareVideoClick() {
    dialogs::PlayButtonSound();
    if (PageMainGame* page = MainPage()) page->ButtonUploadVideo(butShareVideo);
}
