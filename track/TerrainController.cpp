// The track controller's set-up, tuning and speed schedule, and the segment pool it draws
// from. Laying out segments is in TerrainLayout.cpp, the per-frame work in TerrainScroll.cpp.
#include "track/TerrainController.h"

#include "core/Modules.h"
#include "engine/base/Content.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"
#include "engine/scene/Presentation.h"
#include "engine/scene/Scene.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainInformation.h"

// Works on a default-constructed controller and copies the values over only after all checks pass.
// A field absent from the file therefore sets the controller to the built-in default, not to the
// value it had before. A new tuning field needs both a read line and a copy line here.
std::string ApplyTrackTuning(TerrainController& c) {
    engine::Params p(engine::content::Tuning("track"), "tuning.json: track");
    TerrainController read;  // read into a copy first, so a bad file changes nothing
    p.ReadOptional("listIndexScenesNormal", read.listIndexScenesNormal);
    p.ReadOptional("listIndexScenesBonus", read.listIndexScenesBonus);
    p.ReadOptional("maxShowTerrainFront", read.maxShowTerrainFront);
    p.ReadOptional("maxShowTerrainBack", read.maxShowTerrainBack);
    p.ReadOptional("numEditSpeed", read.numEditSpeed);
    p.ReadOptional("pointBySpeed", read.pointBySpeed);
    p.ReadOptional("timeChangeSpeed", read.timeChangeSpeed);
    p.ReadOptional("stepSpeedMove", read.stepSpeedMove);
    p.ReadOptional("destanShowMore", read.destanShowMore);
    p.ReadOptional("hideBarriersBehind", read.hideBarriersBehind);
    p.ReadOptional("distanEffect", read.distanEffect);
    p.ReadOptional("speedEffect", read.speedEffect);
    p.ReadOptional("speedBonusStep", read.speedBonusStep);
    p.ReadOptional("timeBonusStep", read.timeBonusStep);
    p.ReadOptional("maxSpeedBonus", read.maxSpeedBonus);
    p.ReadOptional("distanceFullRan", read.distanceFullRan);
    // The checks look at the merged values, so they cover defaults as well as what the file
    // supplied.
    if (read.maxShowTerrainFront < 1) p.Fail("maxShowTerrainFront", "is below 1");
    if (read.maxShowTerrainBack < 0) p.Fail("maxShowTerrainBack", "is negative");
    // This and timeBonusStep are the delays with which the two speed methods schedule themselves
    // again.
    if (!(read.timeChangeSpeed > 0)) p.Fail("timeChangeSpeed", "is not above 0");
    if (!(read.timeBonusStep > 0)) p.Fail("timeBonusStep", "is not above 0");
    if (!(read.speedEffect > 0)) p.Fail("speedEffect", "is not above 0");
    if (!(read.distanceFullRan >= 0)) p.Fail("distanceFullRan", "is negative");
    if (!p.ok()) return p.error();
    c.listIndexScenesNormal = read.listIndexScenesNormal;
    c.listIndexScenesBonus = read.listIndexScenesBonus;
    c.maxShowTerrainFront = read.maxShowTerrainFront;
    c.maxShowTerrainBack = read.maxShowTerrainBack;
    c.numEditSpeed = read.numEditSpeed;
    c.pointBySpeed = read.pointBySpeed;
    c.timeChangeSpeed = read.timeChangeSpeed;
    c.stepSpeedMove = read.stepSpeedMove;
    c.destanShowMore = read.destanShowMore;
    c.hideBarriersBehind = read.hideBarriersBehind;
    c.distanEffect = read.distanEffect;
    c.speedEffect = read.speedEffect;
    c.speedBonusStep = read.speedBonusStep;
    c.timeBonusStep = read.timeBonusStep;
    c.maxSpeedBonus = read.maxSpeedBonus;
    c.distanceFullRan = read.distanceFullRan;
    return {};
}

void TerrainController::Awake() {
    engine::presentation::AddCatchUp(CatchUpPassedBarriers);
    // A tuning error is logged and does not stop the set-up; the controller goes on with the
    // values it has.
    if (const std::string error = ApplyTrackTuning(*this); !error.empty()) engine::log::Error("{}", error);
    // Taken after the tuning, so the originals hold the tuned view sizes and not the built-in
    // ones.
    originMaxShowFront = maxShowTerrainFront;
    originMaxShowBack = maxShowTerrainBack;
    FindPool();
}

// A second attempt, in case the pool's slot in Modules was still empty during Awake.
void TerrainController::Start() { FindPool(); }

bool TerrainController::FindPool() {
    // Once found, the pool is kept and not looked up again. The result stays false while the slot
    // is empty or its object has no CreatePoolTerrains.
    if (!poolTerrains && Modules::poolTerrains) poolTerrains = Modules::poolTerrains->GetComponent<CreatePoolTerrains>();
    return poolTerrains != nullptr;
}

std::span<const engine::NamedMethod> TerrainController::NamedMethods() const {
    // The names must match the strings passed to Invoke below. The array is static because the
    // returned span only points to it.
    static const engine::NamedMethod methods[] = {
        engine::Named<&TerrainController::UpdateSpeedMap>("UpdateSpeedMap"),
        engine::Named<&TerrainController::UpdateSpeedBack>("UpdateSpeedBack"),
    };
    return methods;
}

const std::vector<std::string>* TerrainController::SceneCodes(int scene) const {
    // The negative test comes before the cast, which would turn -1 into a huge index.
    if (!poolTerrains || scene < 0 || static_cast<std::size_t>(scene) >= poolTerrains->listSceneTerrain.size())
        return nullptr;
    return &poolTerrains->listSceneTerrain[static_cast<std::size_t>(scene)].listTerrain;
}

// The pool list grows as scenes are completed, so a scene can already have codes while this still
// returns nullptr. Positions match those of SceneCodes, and an entry can itself be null.
const std::vector<TerrainInformation*>* TerrainController::ScenePool(int scene) const {
    if (!poolTerrains || scene < 0 || static_cast<std::size_t>(scene) >= poolTerrains->listUseTerrain.size())
        return nullptr;
    return &poolTerrains->listUseTerrain[static_cast<std::size_t>(scene)].listTerrain;
}

bool TerrainController::IsNormalScene(int scene) const {
    for (int s : listIndexScenesNormal)
        if (s == scene) return true;
    return false;
}

// Raised every timeChangeSpeed seconds during play, until the ceiling.
void TerrainController::UpdateSpeedMap() {
    // Outside play the speed is left alone, but the method still schedules itself, so the raises
    // resume with play.
    if (Modules::statusGame == StatusGame::play) {
        // The ceiling is tested before the raise, so the speed can stand up to one step above it
        // until the next call. With a ceiling of 2 and a step of 0.001, 2 becomes 2.001; the next
        // call sets it back to 2 and returns without scheduling another.
        if (Modules::speedGame > Modules::maxSpeedGame) {
            Modules::speedGame = Modules::maxSpeedGame;
            return;
        }
        Modules::speedGame += stepSpeedMove;
    }
    Invoke("UpdateSpeedMap", timeChangeSpeed);
}

// The bonus scene's rush while it is laid out backwards.
void TerrainController::UpdateSpeedBack() {
    // The first raise comes at once, not after a delay. From a speed of 1 with the default step of
    // 0.75, the twelfth call reaches 10 and ends the chain; the eleven waits of 0.25 seconds
    // between them take 2.75 seconds.
    Modules::speedGame += speedBonusStep;
    if (Modules::speedGame < maxSpeedBonus) Invoke("UpdateSpeedBack", timeBonusStep);
}

TerrainController* FindTrack(engine::Scene& scene) {
    engine::GameObject* camera = scene.FindWithTag("MainCamera");
    return camera ? camera->GetComponent<TerrainController>() : nullptr;
}
