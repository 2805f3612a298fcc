#pragma once
// The track's fields of one row of the per-step trace, named after the game-state and
// controller fields they mirror: indexScenesNow, runCodeTerrain, runFront, pointRunTerrain
// (z of the first segment in view, as a saved position would record it) and listCodeTerrain
// (the codes in view, joined by ";").
#include <nlohmann/json_fwd.hpp>

class TerrainController;

void WriteTrackTraceFields(nlohmann::json& row, const TerrainController& controller);
