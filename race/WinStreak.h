#pragma once
// The bonus for a streak of race wins: 1000 coins at 3 wins, 5000 at 10 and 10000 at 30, a
// later tier paying the unpaid earlier ones too; no more counting after 99 wins.
#include <string>

struct StreakBonus {
    int coins = 0;
    int tierAfter = 0;  // the highest tier paid afterwards (0 none, 1, 2, 3)
    int wins = 0;       // the tier's number of wins, for the message; 0: no tier paid
};

// The tier due when `totalWin` wins are reached with tiers up to `bonusWin` paid.
StreakBonus WinStreakBonus(int totalWin, int bonusWin);

// Counts one race win for the streak and pays the tier due. The wins, the tier paid and the
// coins are saved in the same step, so quitting before the banner shows loses nothing.
// Returns the tier paid (coins 0 when none).
StreakBonus CountStreakWin();

// The banner's line for a paid tier ("WIN 3 TIMES" in the current language); empty for none.
std::string StreakTitle(const StreakBonus& bonus);
