#pragma once
// The result of one race on this device: at most one per race, counted in the race counters
// the score service receives.
#include <string_view>

enum class RaceResult { none, won, lost, abandoned };

std::string_view RaceResultName(RaceResult result);

// Shows the result unless this race already has one: a win adds to winNow and to the win
// streak (paying its bonus), a loss (or an abandonment, which has already been added to
// failNow) to loseNow; the opponent strip plays the effect.
void StartView(RaceResult result);
RaceResult CurrentRaceResult();
// A new race begins: no result yet.
void ResetRaceResult();
