#pragma once
// Makes the pickups nameable in object templates ("ItemInformation", "MagnetController",
// "PlayParticle", "HighItemsController", "ItemBonusInformation", "EffectUpScore") and hands
// the run's life cycle its pickup steps: clearing a pickup inside a revival's sphere and
// putting the second pool (sky coins and effects) back to rest. Start-up calls it once,
// before the track content is loaded.
void RegisterPickupComponents();
