// The run's life cycle on the game state: the reset before a run, revivals, the end of a
// run with its page choice and its banking, and the pacing of interstitials.
#include "flow/RunLifeCycle.h"

#include <climits>
#include <vector>

#include "core/GameHooks.h"
#include "core/ItemKinds.h"
#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SaturatingAdd.h"
#include "core/SaveLoadData.h"
#include "core/SlotHelpers.h"
#include "flow/RunRecord.h"
#include "online/RunRecordPost.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/ServiceCalls.h"
#include "engine/widgets/Widgets.h"
#include "progression/Missions.h"
#include "services/ADSController.h"
#include "progression/PageOpenMysteryBox.h"
#include "run/ClearWay.h"
#include "run/EnemyController.h"
#include "run/HeroController.h"
#include "run/PickupPool.h"
#include "track/TerrainController.h"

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
    if (camera && !slots::CallOn(camera, "CallStart")) engine::services::Call(page, "CallStart");
}

} // namespace

void RunLifeCycle::ResetGame() {
    // Pickups raise these totals without saving them; whichever way a run is left, the next
    // run starts here, so nothing picked up is lost to a quit from the menu. Before the saved
    // data is loaded (no cipher key yet) nothing was picked up, and a save would overwrite
    // the stored totals with the initial ones.
    if (!SaveLoadData::khoaBiMat.empty()) SavePickedUpTotals();
    ResetRunFields();
    ResetMissions();
    ResetChallenge();
    slots::SetShown(panelCrackGlass, false);
    if (engine::Scene* scene = slots::GameScene()) slots::CallOn(scene->FindWithTag("MainCamera"), "LoadOpponents");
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
        ResetPoolOthers(*poolOthers);
    }
}

void RunLifeCycle::RebornGame() {
    statusGame = StatusGame::play;
    speedAddMoreUse = 1.0f;
    SwitchPowerUpsOff();
    distanceEnemy = 2;
    timeSaveMe += 1;
    slots::SetShown(panelCrackGlass, false);
    runGameOverEffect = false;
    getPointFirst = false;
}

int RunLifeCycle::RevivalPrice(int revivalsBought) {
    if (revivalsBought <= 0) return 1;
    if (revivalsBought >= 31) return INT_MAX;
    return 1 << revivalsBought;
}

bool RunLifeCycle::HandleReborn() {
    const int price = RevivalPrice(timeSaveMe);
    if (totalKey < price) return false;
    totalKey -= price;
    SaveKey();

    HeroController* hero = MainHero();
    if (hero) hero->ResetItemUse();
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

bool RunLifeCycle::BankRun() {
    CheckShowAds();
    UpdateIndexRunTerrain();
    totalCoin = SaturatingAdd(totalCoin, coinPlayer);
    SaveCoin();
    // Keys, boards, head starts and boosters picked up in the run were only counted so far.
    SavePickedUpTotals();
    if (scorePlayer <= totalScore) return false;
    totalScore = scorePlayer;
    SaveScore();
    return true;
}

void RunLifeCycle::HandleGameOver() {
    const run_record::Record* record = run_record::Finish();
    showScorePlay = true;
    if (BankRun()) {
        // The service replays a new best's record before it counts it as verified.
        if (record) online::PostRecordAfterBest(run_record::Pack(*record), record->score);
        OpenPage(containHighScore, "PageHighScore");
    } else if (totalMysteryBox >= 1) {
        slots::SetShown(containMainGame, false);
        OpenMysteryBoxPage("ShowAchievement");
    } else {
        OpenPage(containAchievement, "PageAchievement");
    }
}

void RunLifeCycle::CheckShowAds() {
    if (runTimeShowInterstitial < timeShowInterstitial - 1) {
        runTimeShowInterstitial += 1;
        return;
    }
    ADSController::Instance().ShowInterstitial();
    runTimeShowInterstitial = 0;
}

