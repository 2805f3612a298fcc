// The win streak's bonus: which tier a win pays, that the third win pays once, and that the
// tier and its coins are saved together (a quit before the banner loses neither).
#include <gtest/gtest.h>

#include "core/LocalTexts.h"
#include "race/RaceResult.h"
#include "race/WinStreak.h"
#include "tests/core/SaveFixture.h"

namespace {

TEST(WinStreakBonus, PaysTheTierReachedAndTheUnpaidOnesBelowIt) {
    const struct {
        int totalWin, bonusWin, coins, tierAfter, wins;
    } cases[] = {
        {2, 0, 0, 0, 0},          {3, 0, 1000, 1, 3},      {9, 1, 0, 1, 0},
        {10, 0, 6000, 2, 10},     {10, 1, 5000, 2, 10},    {29, 2, 0, 2, 0},
        {30, 0, 16000, 3, 30},    {30, 1, 15000, 3, 30},   {30, 2, 10000, 3, 30},
        {31, 3, 0, 3, 0},         {100, 3, 0, 3, 0},
    };
    for (const auto& c : cases) {
        const StreakBonus bonus = WinStreakBonus(c.totalWin, c.bonusWin);
        EXPECT_EQ(bonus.coins, c.coins) << c.totalWin << " wins, tier " << c.bonusWin;
        EXPECT_EQ(bonus.tierAfter, c.tierAfter) << c.totalWin << " wins, tier " << c.bonusWin;
        EXPECT_EQ(bonus.wins, c.wins) << c.totalWin << " wins, tier " << c.bonusWin;
    }
}

class WinStreakSaved : public SaveFixture {};

TEST_F(WinStreakSaved, TheThirdWinPaysOnceAndTheBonusSurvivesARestart) {
    Modules::totalCoin = 50;
    Modules::SaveCoin();
    for (int race = 1; race <= 2; ++race) {
        ResetRaceResult();
        StartView(RaceResult::won);
    }
    EXPECT_EQ(Modules::totalCoin, 50);
    ResetRaceResult();
    StartView(RaceResult::won);
    StartView(RaceResult::won);  // a second result for the same race is ignored
    EXPECT_EQ(Modules::winNow, 3);
    EXPECT_EQ(Modules::totalCoin, 1050);
    // The process ends before the banner: the tier and the coins are both on disk.
    Restart();
    EXPECT_EQ(Modules::totalWin, 3);
    EXPECT_EQ(Modules::bonusWin, 1);
    EXPECT_EQ(Modules::totalCoin, 1050);
    ResetRaceResult();
    StartView(RaceResult::won);
    EXPECT_EQ(Modules::totalCoin, 1050) << "the fourth win pays nothing";
    EXPECT_EQ(StreakTitle(WinStreakBonus(3, 0)), languages::WinTimesText(3));
    EXPECT_EQ(StreakTitle(WinStreakBonus(4, 1)), "");
}

TEST_F(WinStreakSaved, AfterNinetyNineWinsNothingMoreIsCountedOrSaved) {
    Modules::totalWin = 100;
    Modules::bonusWin = 3;
    ResetRaceResult();
    StartView(RaceResult::won);
    EXPECT_EQ(Modules::winNow, 1);
    EXPECT_EQ(Modules::totalWin, 100);
    Restart();
    EXPECT_EQ(Modules::totalWin, 0) << "nothing was saved";
}

} // namespace
