#pragma once
// Makes the components of track segments known to object templates: TerrainInformation, the
// barrier descriptions (BarrierInformation, BarrierController, BonusRoadDown) and the world's
// look (world/WorldRegistration.h). Start-up calls it
// once, after the engine's components and before any content loads.
void RegisterTrackComponents();
