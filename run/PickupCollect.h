#pragma once
// What collecting an item does. PickUpItem is the hero touching an item on the track: the
// item vanishes with its effect (a few kinds move the hero or the camera first) and then its
// kind takes effect through CollectItem: coins, keys and the other collectables are counted
// here; power-ups start on the hero (PowerUps.h).
#include "core/StatusGame.h"

class HeroController;
class ItemInformation;

void PickUpItem(ItemInformation& item, HeroController& hero);

// Applies a picked-up item; pointXItems is the item's x (power-ups put the hero on its lane).
void CollectItem(HeroController& hero, TypeItems codeItem, float pointXItems);

// Adds one coin to the run and shows the new count on the HUD.
void AddRunCoin();
