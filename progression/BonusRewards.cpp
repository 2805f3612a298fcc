/*
 * Turns a reward's kind and amount into a change of the player's saved totals, and can show it on
 * the reward panel. PayBonus does the paying and returns the number to display, which
 * BonusMissionsChallenge writes beside the kind's icon before scheduling the panel to hide. Sums
 * go through SaturatingAdd, and the three in-run kinds are then cut to their caps.
 */
#include "progression/BonusRewards.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameHooks.h"
#include "core/Modules.h"
#include "core/SaturatingAdd.h"
#include "core/SlotHelpers.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Widgets.h"

namespace {

constexpr float kBonusPanelSeconds = 2.5f;  // how long the reward panel stays in a run

// Adds to a capped total: the total never ends above its cap.
void AddCapped(int& total, int amount, int cap) { total = std::min(SaturatingAdd(total, amount), cap); }

} // namespace

int RoundCoinReward(int amount) {
    // The floor comes before the rounding: 30 is raised to 100, and 149 gives 1.49, so 1 and a pay
    // of 100.
    const double hundreds = std::nearbyint(static_cast<double>(std::max(amount, 100)) / 100.0);  // halves to even
    // 2147483600 is the largest multiple of 100 that fits a 32-bit int, so the cast back cannot
    // overflow.
    return static_cast<int>(std::min(hundreds * 100.0, 2147483600.0));
}

int PayBonus(int kind, int amount) {
    switch (static_cast<BonusKind>(kind)) {
        case BonusKind::coins:
            // Overwrites the parameter, so the return value is the rounded sum that was added.
            amount = RoundCoinReward(amount);
            Modules::totalCoin = SaturatingAdd(Modules::totalCoin, amount);
            Modules::SaveCoin();
            break;
        case BonusKind::keys:
            Modules::totalKey = SaturatingAdd(Modules::totalKey, amount);
            Modules::SaveKey();
            break;
        case BonusKind::boards:
            AddCapped(Modules::totalSkis, amount, Modules::maxHoverboard);
            Modules::SaveSkis();
            break;
        case BonusKind::headStarts:
            AddCapped(Modules::totalHeadStart, amount, Modules::maxHeadstart);
            Modules::SaveHeadStart();
            Hooks().rebuildItemButtons();
            break;
        case BonusKind::scoreBoosters:
            AddCapped(Modules::totalScoreBooster, amount, Modules::maxScorebooster);
            Modules::SaveScoreBooster();
            Hooks().rebuildItemButtons();
            break;
        default: break;
    }
    return amount;
}

void BonusMissionsChallenge(int kind, int amount) {
    const int shown = PayBonus(kind, amount);
    engine::GameObject* panel = Modules::panelBonus;
    slots::SetShown(panel, true);
    // The kind is checked against the icon list before it is used as an index; outside it, the
    // icon keeps its last picture.
    if (engine::Image* icon = slots::ChildImage(panel, "IconBonus"); icon && kind >= 0 && kind < static_cast<int>(Modules::listIconBonus.size()))
        icon->sprite = Modules::listIconBonus[static_cast<std::size_t>(kind)];
    if (engine::Label* label = slots::ChildLabel(panel, "TextBonus")) label->text = "x" + std::to_string(shown);
    Hooks().scheduleOnMainPage("HideBonusPanel", kBonusPanelSeconds);
}
