/*
 * Sells one unit of a single-use shop item for a price fixed in the content. Configure admits only
 * codes the shop sells and prices of 0 or more, and ButtonClick relies on both. A press either
 * opens the mystery box page or raises a holding through the SingleUseItem table, then rewrites
 * the status line; a refusal goes through ShowError, and ReturnValueTotal undoes its look.
 */
#include "progression/ButtonBuyItem.h"

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Widgets.h"
#include "progression/BuyItemController.h"
#include "progression/PageOpenMysteryBox.h"
#include "progression/PageParts.h"
#include "progression/ShopRows.h"

void ButtonBuyItem::Configure(engine::Params& params) {
    params.Read("codeItem", codeItem);
    params.Read("price", price);
    engine::render::ReadColor(params, "colorNotCoin", colorNotCoin);
    // The checks below are for values that were really read; an earlier failure keeps its own
    // message.
    if (!params.ok()) return;
    if (!IsSingleUseCode(codeItem)) params.Fail("codeItem", "is not a single-use item code (2, 3, 4, 5)");
    else if (price < 0) params.Fail("price", "is negative");
}

void ButtonBuyItem::Awake() {
    engine::GameObject* row = gameObject().parent() ? gameObject().parent() : &gameObject();
    textCost = slots::ChildLabel(row, "Price");
    textNote = slots::ChildLabel(row, "Note");
    textCoin = shop_rows::PageCoinLabel(gameObject());
}

void ButtonBuyItem::Start() {
    // Taken before any refusal can tint the note, since ReturnValueTotal restores this colour.
    if (textNote) originColorNote = textNote->color;
    page_steps::SetNumber(textCost, price);
}

std::span<const engine::NamedMethod> ButtonBuyItem::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&ButtonBuyItem::ButtonClick>("ButtonClick"),
        engine::Named<&ButtonBuyItem::ReturnValueTotal>("ReturnValueTotal"),
    };
    return methods;
}

void ButtonBuyItem::ButtonClick() {
    if (textNote) textNote->font = languages::LocalFont('B');
    page_steps::ButtonSound();
    // Holding exactly the price is enough: 500 coins buy an item at 500.
    if (Modules::totalCoin < price) return ShowError("shopNotEnough");
    if (codeItem == kMysteryBoxCode) {
        shop_rows::Pay(price, textCoin);
        slots::SetShown(Modules::containShopItem, false);
        OpenMysteryBoxPage("ShopItems");
        return;
    }
    // Not null here: Configure let through 2, 3, 4 and 5 only, and 3 has returned above.
    const SingleUseItem* item = SingleUseItemOf(codeItem);
    // Reached before anything is paid, so a full holding costs no coins.
    if (*item->holding >= *item->cap) return ShowError("shopMaxNumber");
    *item->holding += 1;
    shop_rows::Pay(price, textCoin);
    item->save();
    page_steps::SetLocalText(textNote, SingleUseStatus(codeItem), 'B');
}

void ButtonBuyItem::ShowError(const char* key) { shop_rows::ShowRefusal(*this, textNote, key, colorNotCoin); }

void ButtonBuyItem::ReturnValueTotal() {
    page_steps::SetLocalText(textNote, SingleUseStatus(codeItem), 'B');
    if (textNote) textNote->color = originColorNote;
}
