// Laying out segments: a fresh run, a new scene, the bonus scene and its turn-round, and the
// choice of each next segment from the scene's code list.
#include <algorithm>
#include <sstream>

#include "core/GameHooks.h"
#include "core/Modules.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Looks.h"
#include "engine/scene/GameObject.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"

namespace {

std::vector<std::string> SplitCodes(const std::string& text) {
    std::vector<std::string> codes;
    std::stringstream in(text);
    for (std::string code; std::getline(in, code, ';');) codes.push_back(code);
    return codes;
}

std::string JoinCodes(std::vector<std::string>::const_iterator begin, std::vector<std::string>::const_iterator end) {
    std::string text;
    for (auto it = begin; it != end; ++it) {
        if (!text.empty()) text += ';';
        text += *it;
    }
    return text;
}

// Fades the picture to the scene's look over `seconds` (0: at once).
void ShowSceneLook(const CreatePoolTerrains* pool, int scene, float seconds) {
    if (pool && scene >= 0 && static_cast<std::size_t>(scene) < pool->listSceneTerrain.size())
        engine::render::ShowLook(pool->listSceneTerrain[static_cast<std::size_t>(scene)].name, seconds);
}

bool InView(const TerrainInformation* segment) { return segment && segment->gameObject().activeSelf(); }

// A pool member with this code that is not in view, searched in [from, to); -1 when none.
int FreeWithCode(const std::vector<TerrainInformation*>& pool, const std::string& code, std::size_t from,
                 std::size_t to) {
    for (std::size_t j = from; j < std::min(to, pool.size()); ++j)
        if (pool[j] && !InView(pool[j]) && pool[j]->codeTerrain == code) return static_cast<int>(j);
    return -1;
}

} // namespace

void TerrainController::ShowFakeCity(bool show) const {
    if (Modules::panelFakeCity) Modules::panelFakeCity->SetActive(show);
}

void TerrainController::ClearView() {
    for (TerrainInformation* segment : listShowTerrain) segment->gameObject().SetActive(false);
    listShowTerrain.clear();
    showPoint_.clear();
}

void TerrainController::ShowAt(TerrainInformation* segment, double z) {
    segment->gameObject().SetPosition({0, 0, static_cast<float>(z)});
    segment->gameObject().SetActive(true);
    listShowTerrain.push_back(segment);
    showPoint_.push_back(z);
}

void TerrainController::ResetTerrain() {
    CancelInvoke("UpdateSpeedBack");
    CancelInvoke("UpdateSpeedMap");
    oldIndexScenesNow = -1;
    ShowFakeCity(true);
    maxShowTerrainFront = originMaxShowFront;
    maxShowTerrainBack = originMaxShowBack;
    runFront = 1;
    indexScenesNow = Modules::indexTypeTerrain;
    runCodeTerrain = Modules::indexRunTerrain;
    distanceRun = 0;
    pointCodeTerrain = Modules::pointRunTerrain;
    listCodeTerrain = Modules::listCodeTerrain;
    FindPool();
    // A saved position from other scene data starts the first normal scene from its top.
    const std::vector<std::string>* codes = SceneCodes(indexScenesNow);
    if (!codes || runCodeTerrain < 0 || static_cast<std::size_t>(runCodeTerrain) >= codes->size()) {
        engine::log::Warn("track: saved position (scene {}, code {}) is not in the track data; starting afresh",
                          indexScenesNow, runCodeTerrain);
        indexScenesNow = listIndexScenesNormal.empty() ? 0 : listIndexScenesNormal.front();
        runCodeTerrain = 0;
        pointCodeTerrain = 0;
        listCodeTerrain.clear();
    }
    ShowSceneLook(poolTerrains, indexScenesNow, 0);
    ClearView();
    for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(i != 0);
    Invoke("UpdateSpeedMap", timeChangeSpeed);
}

void TerrainController::SetNewScene(int indexScene) {
    ShowFakeCity(true);
    maxShowTerrainFront = originMaxShowFront;
    maxShowTerrainBack = originMaxShowBack;
    runFront = 1;
    ClearView();
    int chosen = indexScene;
    if (oldIndexScenesNow != -1) {
        chosen = oldIndexScenesNow;
        oldIndexScenesNow = -1;
    }
    if (chosen < 0) {
        std::vector<int> others;
        for (int s : listIndexScenesNormal)
            if (s != indexScenesNow) others.push_back(s);
        if (others.empty()) {
            engine::log::Warn("track: no normal scene other than {} to change to; it stays", indexScenesNow);
            chosen = indexScenesNow;
        } else {
            chosen = others[static_cast<std::size_t>(engine::GameRandom().Range(0, static_cast<int>(others.size())))];
        }
    }
    indexScenesNow = chosen;
    ShowSceneLook(poolTerrains, indexScenesNow, 1.5f);
    pointCodeTerrain = 0;
    listCodeTerrain.clear();
    for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(true);
}

void TerrainController::SetBonusScene() {
    if (listIndexScenesBonus.empty()) {
        engine::log::Warn("track: no bonus scene in the track data; the bonus road is skipped");
        return;
    }
    ShowFakeCity(false);
    maxShowTerrainFront = originMaxShowFront + 1;
    maxShowTerrainBack = originMaxShowBack + 1;
    oldSpeedGame = Modules::speedGame;
    Modules::speedGame = 0;
    runFront = -1;
    ClearView();
    oldIndexScenesNow = indexScenesNow;
    indexScenesNow = listIndexScenesBonus[static_cast<std::size_t>(
        engine::GameRandom().Range(0, static_cast<int>(listIndexScenesBonus.size())))];
    ShowSceneLook(poolTerrains, indexScenesNow, 1.5f);
    const std::vector<std::string>* codes = SceneCodes(indexScenesNow);
    runCodeTerrain = codes ? static_cast<int>(codes->size()) - 1 : -1;
    pointCodeTerrain = 0;
    listCodeTerrain.clear();
    for (int i = 0; i < maxShowTerrainBack; ++i) AddNewTerrain(true);
    // A bonus scene shorter than the backward layout has already turned round.
    if (runFront == -1) Invoke("UpdateSpeedBack", Modules::timeShowChest);
}

// All codes laid backwards: the road turns round and is run forwards from its first code.
void TerrainController::TurnRound(bool handleSafe) {
    runCodeTerrain = static_cast<int>(listShowTerrain.size());
    std::reverse(listShowTerrain.begin(), listShowTerrain.end());
    std::reverse(showPoint_.begin(), showPoint_.end());
    CancelInvoke("UpdateSpeedBack");
    Modules::speedGame = oldSpeedGame;
    Modules::startBonusRoad = true;
    runFront = 1;
    AddNewTerrain(handleSafe);
    Hooks().showMessageBonusRoad();  // the bonus road's banner
}

void TerrainController::AddNewTerrain(bool handleSafe) {
    const std::vector<std::string>* codes = SceneCodes(indexScenesNow);
    const std::vector<TerrainInformation*>* pool = ScenePool(indexScenesNow);
    if (!codes || !pool || pool->empty()) {
        engine::log::Error("track: scene {} has no segments to lay out", indexScenesNow);
        return;
    }
    const int count = static_cast<int>(pool->size());
    // Positions whose code has no template are passed over, at most once round the list.
    for (int tries = 0; tries <= count; ++tries) {
        if (runCodeTerrain >= count) {
            if (Modules::useBonus) return;  // the end of the bonus road
            runCodeTerrain = 0;
        }
        if (runCodeTerrain < 0) return TurnRound(handleSafe);
        if (Modules::gameGuide == "YES" && runCodeTerrain >= maxShowTerrainFront) runCodeTerrain = 0;
        if (!(*pool)[static_cast<std::size_t>(runCodeTerrain)]) {
            runCodeTerrain += runFront;
            continue;
        }
        const int k = ChooseSegment(*pool);
        if (k >= 0) {
            TerrainInformation* segment = (*pool)[static_cast<std::size_t>(k)];
            double z = pointCodeTerrain;
            if (!listShowTerrain.empty())
                z = showPoint_.back() + runFront * 0.5 * listShowTerrain.back()->lengthTerrain +
                    runFront * 0.5 * segment->lengthTerrain;
            ShowAt(segment, z);
            segment->Restart(handleSafe);
        }
        runCodeTerrain += runFront;
        return;
    }
}

int TerrainController::PercentRanNow(int percentRan) const {
    if (distanceFullRan <= 0 || distanceRun >= distanceFullRan) return percentRan;
    return static_cast<int>(percentRan * distanceRun / distanceFullRan);
}

// The pool index to place at runCodeTerrain: the position's own segment, or one of its
// replacements (from the saved layout being replayed, or drawn by percentRan). A segment that
// is already in view is never placed again (it would jump and leave a hole): another free
// member with the same code stands in, else any free member. -1 when every member is in view.
int TerrainController::ChooseSegment(const std::vector<TerrainInformation*>& pool) {
    const std::size_t position = static_cast<std::size_t>(runCodeTerrain);
    int k = runCodeTerrain;
    if (runFront == 1) {
        const std::vector<std::string>& replacements = pool[position]->listTerrainRan;
        int choice = -1;
        if (!listCodeTerrain.empty()) {
            const std::vector<std::string> saved = SplitCodes(listCodeTerrain);
            const auto found = std::find(replacements.begin(), replacements.end(), saved.front());
            if (found != replacements.end()) choice = static_cast<int>(found - replacements.begin());
            listCodeTerrain = JoinCodes(saved.begin() + 1, saved.end());
        } else {
            const int r = engine::GameRandom().Range(0, 100);
            if (!replacements.empty() && r < PercentRanNow(pool[position]->percentRan))
                choice = engine::GameRandom().Range(0, static_cast<int>(replacements.size()));
        }
        if (choice >= 0) {
            const std::string& code = replacements[static_cast<std::size_t>(choice)];
            int found = FreeWithCode(pool, code, 0, position);
            if (found < 0) {
                const std::size_t beyondView = static_cast<std::size_t>(maxShowTerrainFront) + position;
                found = FreeWithCode(pool, code, beyondView, pool.size());
            }
            if (found >= 0) k = found;
        }
    }
    if (!InView(pool[static_cast<std::size_t>(k)])) return k;
    const std::string& code = pool[static_cast<std::size_t>(k)]->codeTerrain;
    if (const int same = FreeWithCode(pool, code, 0, pool.size()); same >= 0) return same;
    for (std::size_t j = 0; j < pool.size(); ++j)
        if (pool[j] && !InView(pool[j])) return static_cast<int>(j);
    engine::log::Error("track: every segment of scene {} is in view; none is placed", indexScenesNow);
    return -1;
}
