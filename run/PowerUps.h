#pragma once
// Starting the power-ups on the hero: what a collected item pickup or an in-run button starts.
#include <string>

#include "core/ModulesTypes.h"
#include "core/StatusGame.h"

class HeroController;

// Starts the power-up of a kind on the hero (sneakers, magnet, jetpack, trampoline, score
// multiplier, hoverbike, balloon, bonus road), putting the hero on the lane of its own x.
// Kinds that are not power-ups are ignored.
void StartPowerUp(HeroController& hero, TypeItems kind);
// The same for an item lying at x = pointXItems: the hero is put on the item's lane.
void StartPowerUp(HeroController& hero, TypeItems kind, float pointXItems);
// A power-up's duration range with its upgrade level: both ends + timeAddPerLevel x level.
// The base ranges are the "durations" of the "powerups" tuning section, by the kinds' keys.
FloatPair GetTimeItemUse(TypeItems codeItem);
// What is wrong with those ranges (a key missing, unknown or not a shortest-longest pair of
// seconds), naming the key; empty when every timed kind has its range. Checked at start-up.
std::string CheckPowerUpDurations();
