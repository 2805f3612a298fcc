/*
 * Captions the bonus box each time it is enabled and, on its button, closes it and hands the run
 * to HandleGameOver. Awake finds the labels that OnEnable writes, so it has to run first.
 */
#include "ui/MessageBonusFirst.h"

#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/scene/GameObject.h"
#include "flow/RunLifeCycle.h"
#include "ui/DialogBox.h"

void MessageBonusFirst::Awake() {
    engine::GameObject& self = gameObject();
    textTitleBonusFirst = slots::ChildLabel(&self, "Title");
    textContentBonusFirst = slots::ChildLabel(&self, "Content");
    textButtonBonusFirst = slots::ChildLabel(&self, "ButtonCaption");
}

void MessageBonusFirst::OnEnable() {
    dialogs::SetCaption(textTitleBonusFirst, "playBonusTitle", 'A');
    dialogs::SetCaption(textContentBonusFirst, "playBonusContent", 'B');
    dialogs::SetCaption(textButtonBonusFirst, "playBonusButton", 'A');
}

std::span<const engine::NamedMethod> MessageBonusFirst::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&MessageBonusFirst::ButtonCloseBox>("ButtonCloseBox"),
    };
    return methods;
}

void MessageBonusFirst::ButtonCloseBox() {
    // The box stays on view during its closing clip; without this check a second press there would
    // end the same run twice.
    if (dialogs::IsClosing(gameObject())) return;
    dialogs::CloseDialog(&gameObject());
    RunLifeCycle::HandleGameOver();
    dialogs::PlayButtonSound();
}
