#pragma once
// Starting the power-ups on the hero: what a collected item pickup or an in-run button starts.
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
FloatPair GetTimeItemUse(TypeItems codeItem);
