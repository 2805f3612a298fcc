#pragma once
// Makes the components of track segments known to object templates: TerrainInformation and the
// barrier descriptions (BarrierInformation, BarrierController, BonusRoadDown). Start-up calls it
// once, after the engine's components and before any content loads.
void RegisterTrackComponents();
