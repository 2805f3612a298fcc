/*
 * Sells the next level of an upgrade row and swaps the level bar for a message when it must
 * refuse. Awake finds the row's UpgradesController among the ancestors, and ButtonClick takes
 * price and level from it, changes the level through the upgrade's table entry and has the row
 * reload. ShowError and ReturnValueTotal are opposites: one hides the bar and shows the note, the
 * other puts both back.
 */
#include "progression/ButtonUpgradesItem.h"

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Widgets.h"
#include "progression/PageParts.h"
#include "progression/ShopRows.h"
#include "progression/UpgradesController.h"

void ButtonUpgradesItem::Configure(engine::Params& params) {
    engine::render::ReadColor(params, "colorError", colorError);
}

void ButtonUpgradesItem::Awake() {
    // Climbs to the nearest ancestor with the controller and stops there, so the button may sit
    // deeper than a direct child.
    for (engine::GameObject* up = gameObject().parent(); up && !row; up = up->parent())
        row = up->GetComponent<UpgradesController>();
    engine::GameObject* rowObject = row ? &row->gameObject() : gameObject().parent();
    progressBox = Modules::GetChildGameObject(rowObject, "LevelBar");
    textNote = slots::ChildLabel(rowObject, "Note");
    textCoin = shop_rows::PageCoinLabel(gameObject());
}

void ButtonUpgradesItem::Start() {
    if (textNote) originColorNote = textNote->color;
}

std::span<const engine::NamedMethod> ButtonUpgradesItem::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&ButtonUpgradesItem::ButtonClick>("ButtonClick"),
        engine::Named<&ButtonUpgradesItem::ReturnValueTotal>("ReturnValueTotal"),
    };
    return methods;
}

void ButtonUpgradesItem::ButtonClick() {
    if (textNote) textNote->font = languages::LocalFont('B');
    page_steps::ButtonSound();
    if (!row) return;
    // Read before the level goes up: afterwards NextPrice would answer for the level after the one
    // being bought.
    const int price = row->NextPrice();
    if (Modules::totalCoin < price) return ShowError("shopNotEnough");
    if (row->Level() >= Modules::maxLevelItem) return ShowError("shopMaxLevel");
    const UpgradeItem& upgrade = *UpgradeOf(row->codeItem);
    *upgrade.level += 1;
    shop_rows::Pay(price, textCoin);
    upgrade.save();
    // Last, so the row reads the raised level.
    row->LoadDataNow();
}

void ButtonUpgradesItem::ShowError(const char* key) {
    slots::SetShown(progressBox, false);
    if (textNote) textNote->gameObject().SetActive(true);
    shop_rows::ShowRefusal(*this, textNote, key, colorError);
}

void ButtonUpgradesItem::ReturnValueTotal() {
    slots::SetShown(progressBox, true);
    if (textNote) {
        textNote->gameObject().SetActive(false);
        // Undoes the refusal's tint, so the note has its own colour when it is next shown.
        textNote->color = originColorNote;
    }
}
