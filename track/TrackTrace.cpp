/*
 * Copies the controller's state into one JSON row and leaves the controller unchanged.
 */
#include "track/TrackTrace.h"

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"

void WriteTrackTraceFields(nlohmann::json& row, const TerrainController& controller) {
    row["indexScenesNow"] = controller.indexScenesNow;
    row["runCodeTerrain"] = controller.runCodeTerrain;
    row["runFront"] = controller.runFront;
    const auto& shown = controller.listShowTerrain;
    // With no segment in view there is no front to read, so the row records 0.
    row["pointRunTerrain"] = shown.empty() ? 0.0f : shown.front()->gameObject().position().z;
    std::string codes;
    // Codes A and B give "A;B", with no separator at either end.
    for (const TerrainInformation* segment : shown) codes += (codes.empty() ? "" : ";") + segment->codeTerrain;
    row["listCodeTerrain"] = codes;
}
