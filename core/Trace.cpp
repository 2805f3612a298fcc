#include "core/Trace.h"

#include <nlohmann/json.hpp>

#include "core/Modules.h"

void WriteTraceFields(nlohmann::json& row) {
    row["statusGame"] = static_cast<int>(Modules::statusGame);
    row["speedGame"] = Modules::speedGame;
    row["speedAddMoreUse"] = Modules::speedAddMoreUse;
    row["scorePlayer"] = Modules::scorePlayer;
    row["coinPlayer"] = Modules::coinPlayer;
    row["xPointPlayer"] = Modules::xPointPlayer;
    row["distanceEnemy"] = Modules::distanceEnemy;
    row["timeSaveMe"] = Modules::timeSaveMe;
    row["gameGuide"] = Modules::gameGuide;
    row["totalCoin"] = Modules::totalCoin;
    row["totalKey"] = Modules::totalKey;
}
