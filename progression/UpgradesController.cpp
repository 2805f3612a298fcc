/*
 * Ties an upgrade code to its level in Modules and shows that level and the next price in a shop
 * row. Level and NextPrice go through the table in UpgradeOf, and LoadDataNow draws their results.
 * Configure rejects an unknown code because Level uses the table entry without a null check.
 */
#include "progression/UpgradesController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Widgets.h"
#include "progression/PageParts.h"

const UpgradeItem* UpgradeOf(int codeItem) {
    // The position in this table is the code, so reordering the entries would change which upgrade
    // an existing template sells.
    static const UpgradeItem upgrades[] = {
        {&Modules::levelUpgradeRocket, &Modules::SaveLevelRocket, "shopJetpack"},
        {&Modules::levelUpgradePower, &Modules::SaveLevelPower, "shopSneaker"},
        {&Modules::levelUpgradeMagnet, &Modules::SaveLevelMagnet, "shopCoinMagnet"},
        {&Modules::levelUpgradeXPoint, &Modules::SaveLevelXPoint, "shop2xMultiplier"},
        {&Modules::levelUpgradeCable, &Modules::SaveLevelCable, "shopHoverbike"},
        {&Modules::levelUpgradeSkis, &Modules::SaveLevelSkis, "shopHoverboard"},
    };
    return codeItem >= 0 && codeItem < static_cast<int>(std::size(upgrades)) ? &upgrades[codeItem] : nullptr;
}

int UpgradePrice(int level, float maxCost) {
    // In floating point, so a level far past the last one cannot overflow before the cap.
    const double price = 250.0 * std::pow(2.0, static_cast<double>(level) + 1.0);
    // Level 0 costs 250 x 2 = 500 and level 3 costs 4000. With maxCost 256000 the cap is reached
    // at level 9, where 250 x 1024 is exactly that amount.
    return static_cast<int>(std::min(price, static_cast<double>(maxCost)));
}

void UpgradesController::Configure(engine::Params& params) {
    params.Read("codeItem", codeItem);
    params.ReadOptional("maxCost", maxCost);
    if (params.ok() && !UpgradeOf(codeItem)) params.Fail("codeItem", "is not an upgrade code (0 to 5)");
}

void UpgradesController::Awake() {
    progressBox = slots::ChildImage(&gameObject(), "Level");
    textLevel = slots::ChildLabel(&gameObject(), "LevelText");
    textCost = slots::ChildLabel(&gameObject(), "Price");
    textNote = slots::ChildLabel(&gameObject(), "Note");
}

void UpgradesController::Start() {
    LoadDataNow();
    if (textNote) textNote->gameObject().SetActive(false);
}

void UpgradesController::LoadDataNow() {
    // The clamped level serves the bar and the text, so a stored 12 with a maximum of 10 reads
    // "10/10"; the price comes from the level as stored.
    const int level = std::clamp(Level(), 0, Modules::maxLevelItem);
    page_steps::SetNumber(textCost, NextPrice());
    // The divisor is at least 1, so a maximum of 0 gives an empty bar and no division by zero.
    if (progressBox) progressBox->fillAmount = static_cast<float>(level) / static_cast<float>(std::max(Modules::maxLevelItem, 1));
    if (textLevel) textLevel->text = std::to_string(level) + "/" + std::to_string(Modules::maxLevelItem);
}
