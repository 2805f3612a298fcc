// The run's life cycle on the game state: the reset before a run, revivals, the end of a
// run with its page choice, the pacing of interstitials and the saved track position.
#include <climits>
#include <cmath>
#include <vector>

#include "core/ItemKinds.h"
#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/RunHooks.h"
#include "core/SaveLoadData.h"
#include "core/SlotHelpers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/ServiceCalls.h"
#include "ui/DialogBox.h"
#include "engine/widgets/Widgets.h"
#include "run/BarrierController.h"
#include "run/BarrierInformation.h"
#include "run/EnemyController.h"
#include "run/HeroController.h"
#include "track/TerrainController.h"

RunHooks& LifeCycleHooks() {
    static RunHooks hooks;
    return hooks;
}

namespace {

void SwitchPowerUpsOff() {
    for (const ItemKindFields& kind : kItemKinds) *kind.flag = false;
}

void DestroyChildren(engine::GameObject* parent) {
    if (!parent) return;
    for (engine::GameObject* child : std::vector<engine::GameObject*>(parent->children())) parent->scene().Destroy(child);
}

// The first-run guide starts again at its first step: swipe left.
void RestartGuide() {
    engine::GameObject* guide = Modules::panelGameGuide;
    if (!guide) return;
    for (engine::GameObject* child : guide->children()) child->SetActive(true);
    if (engine::Label* text = slots::ChildLabel(guide, "TextGuide")) text->text = languages::LocalText("playSwipeLeft");
    if (engine::GameObject* arrow = Modules::GetChildGameObject(guide, "ArrowGuide")) arrow->SetLocalEulerAngles({0, 0, 0});
    if (engine::Image* icon = slots::ChildImage(guide, "IconItemBuy")) icon->SetEnabled(false);
}

// Shows a page root in place of the main page and starts the page under its "MainCamera".
void OpenPage(engine::GameObject* pageRoot, std::string_view page) {
    if (!pageRoot) return;
    pageRoot->SetActive(true);
    slots::SetShown(Modules::containMainGame, false);
    engine::GameObject* camera = Modules::GetChildGameObject(pageRoot, "MainCamera");
    // A page without its controller yet (or a test's bare page) only counts the start.
    if (camera && !dialogs::CallOn(camera, "CallStart")) engine::services::Call(page, "CallStart");
}

TerrainController* TrackController() {
    engine::Scene* scene = slots::GameScene();
    engine::GameObject* camera = scene ? scene->FindWithTag("MainCamera") : nullptr;
    return camera ? camera->GetComponent<TerrainController>() : nullptr;
}

} // namespace

void ClearWayAround(engine::PhysicsBridge& physics, glm::vec3 centre, float radius) {
    const RunHooks& hooks = LifeCycleHooks();
    for (engine::GameObject* object : physics.OverlapSphere(centre, radius)) {
        if (const auto* barrier = object->GetComponent<BarrierInformation>();
            barrier && barrier->parentBarrier && !barrier->neverDestroy) {
            // An obstacle whose root has no controller has nothing to disarm; it is hidden all the same.
            if (auto* controller = barrier->parentBarrier->GetComponent<BarrierController>()) controller->ResetBarrier();
            barrier->parentBarrier->SetActive(false);
        }
        if (hooks.clearPickup) hooks.clearPickup(*object);
    }
}

void Modules::ResetGame() {
    // Pickups raise these totals without saving them; whichever way a run is left, the next
    // run starts here, so nothing picked up is lost to a quit from the menu. Before the saved
    // data is loaded (no cipher key yet) nothing was picked up, and a save would overwrite
    // the stored totals with the initial ones.
    if (!SaveLoadData::khoaBiMat.empty()) SavePickedUpTotals();
    ResetRunFields();
    engine::services::Call("Missions", "ResetMissions");
    engine::services::Call("Missions", "ResetChallenge");
    slots::SetShown(panelCrackGlass, false);
    engine::services::Call("Opponents", "LoadOpponents");
    for (engine::GameObject* panel : {panelHighScoreNow, panelViewEnemy, panelBonus, panelBGEffectBonus,
                                      panelTextEffectBonus, panelTextEffectWinLose, parentResultOnline})
        slots::SetShown(panel, false);
    if (gameGuide == "YES") {
        stepGuide = 0;
        RestartGuide();
    }
    DestroyChildren(containButtonBuy);
    DestroyChildren(containMesItems);
    if (textXPointPlay)
        if (auto* label = textXPointPlay->GetComponent<engine::Label>()) label->text = "x" + std::to_string(xPointPlayer);
    if (poolOthers) {
        if (LifeCycleHooks().resetPoolOthers) LifeCycleHooks().resetPoolOthers(*poolOthers);
        else engine::services::Call("PoolOthers", "ResetItems");
    }
}

void Modules::RebornGame() {
    statusGame = StatusGame::play;
    speedAddMoreUse = 1.0f;
    SwitchPowerUpsOff();
    distanceEnemy = 2;
    timeSaveMe += 1;
    slots::SetShown(panelCrackGlass, false);
    runGameOverEffect = false;
    getPointFirst = false;
}

int Modules::RevivalPrice(int revivalsBought) {
    if (revivalsBought <= 0) return 1;
    if (revivalsBought >= 31) return INT_MAX;
    return 1 << revivalsBought;
}

bool Modules::HandleReborn() {
    const int price = RevivalPrice(timeSaveMe);
    if (totalKey < price) return false;
    totalKey -= price;
    SaveKey();

    HeroController* hero = MainHero();
    if (hero) {
        if (LifeCycleHooks().resetItemUse) LifeCycleHooks().resetItemUse(hero->gameObject());
        else engine::services::Call("HeroController", "ResetItemUse");
    }
    RebornGame();
    if (hero) hero->ReStart();
    slots::PlayParticles(parReborn);
    PlayAudioClipFree(audioParReborn, false);

    engine::Scene* scene = slots::GameScene();
    if (mainCharacter && scene && scene->physics())
        ClearWayAround(*scene->physics(), mainCharacter->position(), rangeReborn * speedGame);
    if (scene)
        if (EnemyController* chaser = FindChaser(*scene)) chaser->ReStart(false);
    if (hero) hero->statusHero = StatusHero::run;
    return true;
}

void Modules::HandleGameOver() {
    CheckShowAds();
    UpdateIndexRunTerrain();
    showScorePlay = true;
    totalCoin += coinPlayer;
    SaveCoin();
    // Keys, boards, head starts and boosters picked up in the run were only counted so far.
    SavePickedUpTotals();
    if (scorePlayer > totalScore) {
        totalScore = scorePlayer;
        SaveScore();
        OpenPage(containHighScore, "PageHighScore");
    } else if (totalMysteryBox >= 1) {
        OpenPage(containOpenBox, "PageOpenMysteryBox");
    } else {
        OpenPage(containAchievement, "PageAchievement");
    }
}

void Modules::CheckShowAds() {
    if (runTimeShowInterstitial < timeShowInterstitial - 1) {
        runTimeShowInterstitial += 1;
        return;
    }
    engine::services::Call("AdsController", "ShowInterstitial");
    runTimeShowInterstitial = 0;
}

void Modules::UpdateIndexRunTerrain() {
    TerrainController* track = TrackController();
    if (!track) return;
    const glm::vec4 point = track->GetPointRunTerrain();
    if (std::lround(point.y) < 0) return;
    indexTypeTerrain = static_cast<int>(std::lround(point.x));
    indexRunTerrain = static_cast<int>(std::lround(point.y));
    pointRunTerrain = point.z;
    pointHeroTerrain = point.w;
    listCodeTerrain = track->listCodeTerrain;
    SaveIndexTypeTerrain();
    SaveIndexRunTerrain();
    SavePointRunTerrain();
    SavePointHeroTerrain();
    SaveCodeRunTerrain();
}

FloatPair Modules::GetTimeItemUse(TypeItems codeItem) {
    const ItemKindFields& kind = TimedItemFields(codeItem);
    const float more = timeAddPerLevel * static_cast<float>(*kind.level);
    return {kind.duration->x + more, kind.duration->y + more};
}
