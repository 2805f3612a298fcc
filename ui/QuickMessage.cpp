/*
 * Shows one line of text as a dialog and hides it by a timer that calls HideQuickMessage by name,
 * so that name must stay in the NamedMethods table.
 */
#include "ui/QuickMessage.h"

#include <utility>

#include "core/LocalTexts.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"
#include "engine/widgets/Widgets.h"
#include "ui/DialogBox.h"

void QuickMessage::Configure(engine::Params& p) { p.ReadOptional("timeShow", timeShow); }

void QuickMessage::Awake() { Bind(); }

void QuickMessage::Bind() {
    if (bound_) return;
    bound_ = true;
    if (engine::GameObject* text = gameObject().FindDescendant("TextContentMessage"))
        textContentMessage = text->GetComponent<engine::Label>();
}

std::span<const engine::NamedMethod> QuickMessage::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&QuickMessage::HideQuickMessage>("HideQuickMessage"),
    };
    return methods;
}

void QuickMessage::Show(std::string text) {
    // Binds here too, so Show also works before Awake has run; bound_ makes the second call a
    // no-op.
    Bind();
    if (textContentMessage) {
        textContentMessage->text = std::move(text);
        textContentMessage->font = languages::LocalFont('B');
    }
    dialogs::OpenDialog(&gameObject());
    // Drops the earlier timer first. With timeShow 1 and a second message at 0.6 s, the old timer
    // would hide it at 1.0 s instead of 1.6 s.
    CancelInvoke("HideQuickMessage");
    Invoke("HideQuickMessage", timeShow);
}

void QuickMessage::HideQuickMessage() { dialogs::CloseDialog(&gameObject()); }
