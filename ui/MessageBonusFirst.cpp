#include "ui/MessageBonusFirst.h"

#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/scene/GameObject.h"
#include "ui/DialogBox.h"
#include "ui/RunEndRegistration.h"

void MessageBonusFirst::Awake() {
    engine::GameObject& self = gameObject();
    textTitleBonusFirst = slots::ChildLabel(&self, "Title");
    textContentBonusFirst = slots::ChildLabel(&self, "Content");
    textButtonBonusFirst = slots::ChildLabel(&self, "ButtonCaption");
}

void MessageBonusFirst::OnEnable() {
    runend::SetCaption(textTitleBonusFirst, "playBonusTitle", 'A');
    runend::SetCaption(textContentBonusFirst, "playBonusContent", 'B');
    runend::SetCaption(textButtonBonusFirst, "playBonusButton", 'A');
}

std::span<const engine::NamedMethod> MessageBonusFirst::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&MessageBonusFirst::ButtonCloseBox>("ButtonCloseBox"),
    };
    return methods;
}

void MessageBonusFirst::ButtonCloseBox() {
    if (dialogs::IsClosing(gameObject())) return;
    dialogs::CloseDialog(&gameObject());
    Modules::HandleGameOver();
    dialogs::PlayButtonSound();
}
