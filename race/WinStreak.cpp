/*
 * Works out and pays the coins for a run of race wins. CountStreakWin raises the stored total,
 * asks WinStreakBonus what is due and saves the outcome, and StreakTitle words it for the banner.
 */
#include "race/WinStreak.h"

#include <array>

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SaturatingAdd.h"

namespace {

struct Tier {
    int wins;
    int coins;  // this tier's own bonus
};
// Keep these in rising order of wins, because the search stops at the first tier not reached. A
// tier's position plus one is what gets saved as paid, so inserting one shifts the meaning of
// saved values.
constexpr std::array<Tier, 3> kTiers{{{3, 1000}, {10, 5000}, {30, 10000}}};
constexpr int kLastCountedWin = 99;

} // namespace

// With 10 wins and no tier paid, the first two tiers give 1000 + 5000 = 6000 coins and tierAfter
// 2; with tier 1 already paid, only 5000.
StreakBonus WinStreakBonus(int totalWin, int bonusWin) {
    StreakBonus bonus{0, bonusWin, 0};
    for (int tier = bonusWin; tier < static_cast<int>(kTiers.size()); ++tier) {
        if (totalWin < kTiers[static_cast<std::size_t>(tier)].wins) break;
        bonus.coins += kTiers[static_cast<std::size_t>(tier)].coins;
        bonus.tierAfter = tier + 1;
        bonus.wins = kTiers[static_cast<std::size_t>(tier)].wins;
    }
    return bonus;
}

StreakBonus CountStreakWin() {
    if (Modules::totalWin > kLastCountedWin) return {0, Modules::bonusWin, 0};
    ++Modules::totalWin;
    const StreakBonus bonus = WinStreakBonus(Modules::totalWin, Modules::bonusWin);
    Modules::bonusWin = bonus.tierAfter;
    Modules::SaveBonusWinFirst();
    if (bonus.coins > 0) {
        // Written in the same frame as the tier: the store commits both as one.
        Modules::totalCoin = SaturatingAdd(Modules::totalCoin, bonus.coins);
        Modules::SaveCoin();
    }
    return bonus;
}

std::string StreakTitle(const StreakBonus& bonus) {
    return bonus.coins > 0 ? languages::WinTimesText(bonus.wins) : std::string();
}
