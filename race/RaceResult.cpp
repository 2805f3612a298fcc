/*
 * Holds the current race's result in one file-wide variable and passes a new result on to the race
 * counters, the win streak and the opponent strip. ResetRaceResult has to run between races, or
 * StartView ignores the next race's result.
 */
#include "race/RaceResult.h"

#include "core/Modules.h"
#include "engine/base/Log.h"
#include "race/RunEffectViewEnemy.h"
#include "race/WinStreak.h"
#include "online/ScoreExchanges.h"

namespace {

RaceResult current = RaceResult::none;

} // namespace

std::string_view RaceResultName(RaceResult result) {
    switch (result) {
        case RaceResult::won: return "won";
        case RaceResult::lost: return "lost";
        case RaceResult::abandoned: return "abandoned";
        case RaceResult::none: break;
    }
    return "none";
}

void StartView(RaceResult result) {
    // The first result stands: once lost is stored, a later StartView(won) returns here, so no
    // race is counted or paid twice.
    if (current != RaceResult::none || result == RaceResult::none) return;
    current = result;
    StreakBonus paid;
    online::CountRace(result == RaceResult::won ? online::RaceCount::win : online::RaceCount::lose);
    if (result == RaceResult::won) paid = CountStreakWin();
    engine::log::Info("race result: {}{}", RaceResultName(result),
                      paid.coins > 0 ? fmt::format(" (streak of {}: {} coins)", paid.wins, paid.coins) : "");
    // The win is already counted and paid by now, so a page without a strip loses only the effect.
    if (RunEffectViewEnemy* strip = OpponentStrip()) strip->StartView(result == RaceResult::won, paid);
}

RaceResult CurrentRaceResult() { return current; }

void ResetRaceResult() { current = RaceResult::none; }
