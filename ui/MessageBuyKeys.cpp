/*
 * Labels the need-keys dialog and settles the revival it stands for. Both buttons close the dialog
 * first; Apply then tries HandleReborn and falls back to GiveUpRevival, while Cancel goes straight
 * there. StartShowMessage reads the price and the key count just once, so it has to be called at
 * each opening.
 */
#include "ui/MessageBuyKeys.h"

#include <string>

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Widgets.h"
#include "flow/RunLifeCycle.h"
#include "ui/DialogBox.h"
#include "ui/MessageSaveMe.h"

void MessageBuyKeys::Awake() {
    engine::GameObject& self = gameObject();
    textNeedKeys = slots::ChildLabel(&self, "NeedKeys");
    textTotalKeys = slots::ChildLabel(&self, "TotalKeys");
    textButApply = slots::ChildLabel(&self, "ApplyCaption");
    textButCancel = slots::ChildLabel(&self, "CancelCaption");
}

std::span<const engine::NamedMethod> MessageBuyKeys::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&MessageBuyKeys::ButtonApply>("ButtonApply"),
        engine::Named<&MessageBuyKeys::ButtonCancel>("ButtonCancel"),
    };
    return methods;
}

void MessageBuyKeys::StartShowMessage() {
    if (textNeedKeys) {
        textNeedKeys->text =
            languages::LocalText("playKeyNeed") + " " + std::to_string(RunLifeCycle::RevivalPrice(Modules::timeSaveMe));
        textNeedKeys->font = languages::LocalFont('A');
    }
    dialogs::SetNumber(textTotalKeys, Modules::totalKey);
    dialogs::SetCaption(textButApply, "menuApply", 'A');
    dialogs::SetCaption(textButCancel, "menuCancel", 'A');
}

void MessageBuyKeys::ButtonApply() {
    if (dialogs::IsClosing(gameObject())) return;
    dialogs::CloseDialog(&gameObject());
    // True means the run goes on, so neither the giving up nor the button sound below may follow.
    if (RunLifeCycle::HandleReborn()) return;
    // This need not end the run at once: it may show the first-play bonus box instead.
    GiveUpRevival();
    dialogs::PlayButtonSound();
}

void MessageBuyKeys::ButtonCancel() {
    if (dialogs::IsClosing(gameObject())) return;
    dialogs::CloseDialog(&gameObject());
    GiveUpRevival();
    dialogs::PlayButtonSound();
}
