/*
 * Fills the mystery-box page from the shared game state and sends a tap on to the next page. Awake
 * looks the labels up once; CallStart then writes the current totals and captions, and has to run
 * at each opening for them to be up to date. TapScene swaps pages by showing one root and hiding
 * the other.
 */
#include "ui/PageOpenBox.h"

#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/scene/GameObject.h"
#include "ui/DialogBox.h"
#include "ui/PageResults.h"

void PageOpenBox::Awake() {
    // The labels are siblings of this component's object or lie below them, so the search starts
    // at the parent.
    engine::GameObject* page = gameObject().parent() ? gameObject().parent() : &gameObject();
    textBox = slots::ChildLabel(page, "Boxes");
    textKey = slots::ChildLabel(page, "Keys");
    textCoin = slots::ChildLabel(page, "Coins");
    textStatus = slots::ChildLabel(page, "Status");
    textNote = slots::ChildLabel(page, "NoteText");
}

std::span<const engine::NamedMethod> PageOpenBox::NamedMethods() const {
    // Static because the returned span only points at the array, which must outlive the call.
    static const engine::NamedMethod methods[] = {
        engine::Named<&PageOpenBox::CallStart>("CallStart"),
        engine::Named<&PageOpenBox::TapScene>("TapScene"),
    };
    return methods;
}

void PageOpenBox::CallStart() {
    dialogs::SetNumber(textBox, Modules::totalMysteryBox);
    dialogs::SetNumber(textKey, Modules::totalKey);
    dialogs::SetNumber(textCoin, Modules::totalCoin);
    dialogs::SetCaption(textStatus, "otherTapContinue", 'A');
    dialogs::SetCaption(textNote, "otherBoxLater", 'B');
}

void PageOpenBox::TapScene() {
    dialogs::PlayButtonSound();
    // Any value other than "ShopItems" leads to the results page.
    if (Modules::nextPageOpenBox == "ShopItems") {
        slots::SetShown(Modules::containShopItem, true);
        slots::SetShown(Modules::containOpenBox, false);
        slots::CallOn(Modules::GetChildGameObject(Modules::containShopItem, "MainCamera"), "CallStart");
        return;
    }
    OpenResultsPage(Modules::containOpenBox);
}
