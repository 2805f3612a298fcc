#pragma once
// Makes the pickups nameable in object templates ("ItemInformation", "MagnetController",
// "PlayParticle", "HighItemsController", "ItemBonusInformation"). Start-up calls it once,
// before the track content is loaded.
void RegisterPickupComponents();
