/*
 * Helpers shared by the buy buttons: a button finds the coin counter, then either pays or shows a
 * refusal. Pay does not compare the price with the coins, so its caller has to do that first.
 */
#include "progression/ShopRows.h"

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Widgets.h"
#include "progression/PageParts.h"

namespace shop_rows {

engine::Label* PageCoinLabel(const engine::GameObject& row) {
    // Each step up searches a larger subtree; null means the top was reached without a match.
    for (engine::GameObject* up = row.parent(); up; up = up->parent())
        if (engine::Label* coins = slots::ChildLabel(up, "Coins")) return coins;
    return nullptr;
}

void Pay(int price, engine::Label* textCoin) {
    Modules::totalCoin -= price;
    Modules::SaveCoin();
    page_steps::CountUp(textCoin, Modules::totalCoin);
    Modules::PlayAudioClipFree(engine::Sounds().ForSlot("audioBuyItem"), false);
}

void ShowRefusal(engine::Component& button, engine::Label* note, std::string_view key, const glm::vec4& color) {
    if (note) {
        note->text = languages::LocalText(key);
        note->color = color;
    }
    // Scheduled even without a note, so the button must offer "ReturnValueTotal" among its named
    // methods.
    button.Invoke("ReturnValueTotal", 1.0f);
}

} // namespace shop_rows
