/*
 * Copies the shared game state into one JSON row, with the field names as keys. Values are read as
 * they stand at the call, and nothing in the game is changed.
 */
#include "core/Trace.h"

#include <nlohmann/json.hpp>

#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Widgets.h"

namespace {

// What the guide panel says while the player sees it; null while it is hidden.
nlohmann::json GuidePrompt() {
    engine::GameObject* panel = Modules::panelGameGuide;
    if (!panel || !panel->activeInHierarchy()) return nullptr;
    const engine::Label* text = slots::ChildLabel(panel, "TextGuide");
    // Both branches are spelled out as json because a conditional expression needs one common
    // type. A visible panel without the label gives null, just like a hidden one.
    return text ? nlohmann::json(text->text) : nlohmann::json(nullptr);
}

} // namespace

void WriteTraceFields(nlohmann::json& row) {
    // Written as its number, so 2 stands for play.
    row["statusGame"] = static_cast<int>(Modules::statusGame);
    row["speedGame"] = Modules::speedGame;
    row["speedAddMoreUse"] = Modules::speedAddMoreUse;
    row["scorePlayer"] = Modules::scorePlayer;
    row["coinPlayer"] = Modules::coinPlayer;
    row["xPointPlayer"] = Modules::xPointPlayer;
    row["distanceEnemy"] = Modules::distanceEnemy;
    row["timeSaveMe"] = Modules::timeSaveMe;
    row["gameGuide"] = Modules::gameGuide;
    row["stepGuide"] = Modules::stepGuide;
    row["panelGameGuide"] = GuidePrompt();
    row["totalCoin"] = Modules::totalCoin;
    row["totalKey"] = Modules::totalKey;
}
