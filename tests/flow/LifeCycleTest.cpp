// The run's life cycle on the game state: revivals and their price, the end of a run with its
// coins, page choice and interstitial pacing, the reset before a run, power-up durations and
// the saved track position.
#include <gmock/gmock.h>

#include <climits>

#include "LifeCycleFixture.h"
#include "core/SaveLoadData.h"
#include "engine/ads/Ads.h"
#include "engine/scene/ObjectTemplate.h"
#include "flow/RunLifeCycle.h"
#include "run/ItemInformation.h"
#include "run/PickupPool.h"
#include "run/PowerUps.h"
#include "track/BarrierController.h"
#include "track/BarrierInformation.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"
#include "track/TrackRegistration.h"

namespace lifecycletest {
namespace {

// ---- revivals ----

TEST_F(LifeCycleTest, RevivalsCostOneTwoFourKeysAndTheNextRunStartsAtOneAgain) {
    // Ten keys pay for exactly the three prices checked: 10 - 1 = 9, 9 - 2 = 7, 7 - 4 = 3.
    Modules::totalKey = 10;
    Modules::statusGame = StatusGame::over;
    std::vector<int> keysAfter;
    for (int revival = 0; revival < 3; ++revival) {
        ASSERT_TRUE(RunLifeCycle::HandleReborn());
        keysAfter.push_back(Modules::totalKey);
        // A successful revival leaves the status at play, so the ended run is put back before the
        // next one.
        Modules::statusGame = StatusGame::over;
    }
    EXPECT_THAT(keysAfter, ::testing::ElementsAre(9, 7, 3));
    EXPECT_EQ(Modules::timeSaveMe, 3);
    Restart();
    EXPECT_EQ(Modules::totalKey, 3) << "a revival saves the keys it spent";

    // A count of 3 would make the next revival cost 8 keys, more than the 3 left. It succeeds for
    // 1 key because ResetGame puts the count back to 0.
    Modules::timeSaveMe = 3;
    RunLifeCycle::ResetGame();
    EXPECT_EQ(Modules::timeSaveMe, 0);
    ASSERT_TRUE(RunLifeCycle::HandleReborn());
    EXPECT_EQ(Modules::totalKey, 2);
}

// A purse that falls short of the price set by the revivals already bought in the run.
struct TooFewKeys {
    int keys;
    int revivalsBought;
};

class RevivalWithTooFewKeys : public LifeCycleTest, public ::testing::WithParamInterface<TooFewKeys> {};

// The price has to be checked before anything is touched. distanceEnemy at 0 and useMagnet at true
// are values a successful revival would change (to 2 and false), so a refusal that comes too late
// shows up here.
TEST_P(RevivalWithTooFewKeys, ChangesNothing) {
    Modules::totalKey = GetParam().keys;
    Modules::SaveKey();
    Modules::timeSaveMe = GetParam().revivalsBought;
    Modules::statusGame = StatusGame::over;
    Modules::distanceEnemy = 0;
    Modules::useMagnet = true;
    // The stored text is compared as well, so a refusal that altered the save while leaving the
    // number in memory alone would fail.
    const std::string savedKeys = store->GetString("SaveKey");

    EXPECT_FALSE(RunLifeCycle::HandleReborn());
    EXPECT_EQ(Modules::totalKey, GetParam().keys);
    EXPECT_EQ(Modules::timeSaveMe, GetParam().revivalsBought);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(Modules::distanceEnemy, 0);
    EXPECT_TRUE(Modules::useMagnet);
    EXPECT_EQ(store->GetString("SaveKey"), savedKeys);
}

// The prices here are 4 against 3 keys, 1 against 0, and 8 against 7. After 40 revivals the price
// is held at INT_MAX, so INT_MAX - 1 keys are still one short.
INSTANTIATE_TEST_SUITE_P(Cases, RevivalWithTooFewKeys,
                         ::testing::Values(TooFewKeys{3, 2}, TooFewKeys{0, 0}, TooFewKeys{7, 3},
                                           TooFewKeys{INT_MAX - 1, 40}));

// The price is 2 to the power of the revivals bought, and a count below zero is treated as zero. 1
// << 30 is the last power of two that fits a 32-bit int; from 31 on the result is held at INT_MAX
// instead of overflowing.
TEST(RevivalPrice, DoublesAndHoldsAtTheIntMaximum) {
    const std::vector<std::pair<int, int>> cases = {{-1, 1},         {0, 1},          {1, 2},          {2, 4},
                                                    {10, 1024},      {30, 1 << 30},   {31, INT_MAX},   {500, INT_MAX}};
    for (const auto& [revivals, price] : cases) EXPECT_EQ(RunLifeCycle::RevivalPrice(revivals), price) << revivals;
}

TEST_F(LifeCycleTest, ARevivalPutsTheRunBackInPlay) {
    engine::GameObject* crack = scene.CreateObject("CrackGlass");
    Modules::panelCrackGlass = crack;
    // One key is exactly the price of a first revival, so the whole purse may be spent.
    Modules::totalKey = 1;
    Modules::statusGame = StatusGame::over;
    // Each value below starts away from what a revival should leave, so a field it forgets to
    // restore fails its check.
    Modules::usePower = Modules::useMagnet = Modules::useRocket = Modules::useXPoint = true;
    Modules::useCable = Modules::useSkis = Modules::useJumper = Modules::useBonus = true;
    Modules::speedAddMoreUse = 2.0f;
    Modules::distanceEnemy = 0;
    Modules::runGameOverEffect = Modules::getPointFirst = true;

    ASSERT_TRUE(RunLifeCycle::HandleReborn());
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    for (bool flag : {Modules::usePower, Modules::useMagnet, Modules::useRocket, Modules::useXPoint,
                      Modules::useCable, Modules::useSkis, Modules::useJumper, Modules::useBonus})
        EXPECT_FALSE(flag);
    EXPECT_EQ(Modules::speedAddMoreUse, 1.0f);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_EQ(Modules::timeSaveMe, 1);
    EXPECT_FALSE(crack->activeSelf());
    EXPECT_FALSE(Modules::runGameOverEffect);
    EXPECT_FALSE(Modules::getPointFirst);
}

// A barrier as track segments carry it: a root with its controller, and a collider below it
// that names the root as what a clearing hides.
struct Barrier {
    engine::GameObject* root = nullptr;
    // Stays null when the barrier was made without a controller, so tests must not read startNow
    // through it then.
    BarrierController* controller = nullptr;
};

// A run that has ended, with keys enough for a revival, and a hero for the clearing sphere to be
// centred on. The hero is not moved, so the z values given to barriers and coins decide whether
// they lie inside.
class RevivalClearing : public LifeCycleTest {
protected:
    RevivalClearing() {
        Modules::mainCharacter = scene.CreateObject("Hero");
        Modules::totalKey = 5;
        Modules::statusGame = StatusGame::over;
    }
    Barrier AddBarrier(float z, bool withController, bool neverDestroy = false) {
        Barrier barrier;
        barrier.root = scene.CreateObject("Barrier");
        barrier.root->SetPosition({0, 0, z});
        if (withController) {
            barrier.controller = barrier.root->AddComponent<BarrierController>();
            // Armed from the start, so that a clearing which disarms the barrier can be told from
            // one that merely hides it.
            barrier.controller->startNow = true;
        }
        // The collider sits on a child, not on the root. A clearing that finds this body has to go
        // through parentBarrier to reach the object it must hide.
        engine::GameObject* body = scene.CreateObject("Body", barrier.root);
        body->SetLocalPosition({0, 0.6f, 0});
        body->AddComponent<engine::BoxCollider>();
        body->AddComponentConfigured<BarrierInformation>([&](BarrierInformation& info) {
            info.parentBarrier = barrier.root;
            info.neverDestroy = neverDestroy;
        });
        return barrier;
    }
};

TEST_F(RevivalClearing, HidesAndDisarmsBarriersInsideTheSphereOnly) {
    // The sphere's radius is rangeReborn x speedGame: 100 x 0.78 = 78.
    const Barrier near = AddBarrier(20, true);
    const Barrier bare = AddBarrier(40, false);  // its root carries no controller
    // At 30 it lies well inside the radius of 78, so neverDestroy is what keeps it standing and
    // armed.
    const Barrier wall = AddBarrier(30, true, true);
    // At 90 it is beyond the radius of 78 and must be left alone.
    const Barrier far = AddBarrier(90, true);
    RunFrames(1);

    ASSERT_TRUE(RunLifeCycle::HandleReborn());
    EXPECT_FALSE(near.root->activeSelf());
    EXPECT_FALSE(near.controller->startNow);
    EXPECT_FALSE(bare.root->activeSelf());
    EXPECT_TRUE(wall.root->activeSelf());
    EXPECT_TRUE(wall.controller->startNow);
    EXPECT_TRUE(far.root->activeSelf());
    EXPECT_TRUE(far.controller->startNow);
}

// With the same radius of 78, the coin at 10 is hidden and the one at 120 stays.
TEST_F(RevivalClearing, HidesThePickupsInsideTheSphere) {
    std::vector<engine::GameObject*> coins;
    for (float z : {10.0f, 120.0f}) {
        engine::GameObject* coin = scene.CreateObject("Coin");
        coin->SetPosition({0, 1, z});
        // Pickups use trigger colliders, so the clearing has to find triggers as well as the solid
        // colliders of barriers.
        coin->AddComponentConfigured<engine::SphereCollider>([](engine::SphereCollider& c) { c.SetTrigger(true); });
        coin->AddComponent<ItemInformation>()->typeItem = TypeItems::coin;
        coins.push_back(coin);
    }
    RunFrames(1);
    ASSERT_TRUE(RunLifeCycle::HandleReborn());
    EXPECT_FALSE(coins[0]->activeSelf()) << "inside the sphere";
    EXPECT_TRUE(coins[1]->activeSelf()) << "outside it";
}

// ---- the end of a run ----

TEST_F(LifeCycleTest, GameOverAddsTheRunsCoinsOnceAndSavesThem) {
    Modules::totalCoin = 100;
    // The store holds 100 before the run ends, so reading 137 after the restart shows that
    // HandleGameOver itself wrote the new total.
    Modules::SaveCoin();
    Modules::coinPlayer = 37;
    RunLifeCycle::HandleGameOver();
    EXPECT_EQ(Modules::totalCoin, 137);
    EXPECT_TRUE(Modules::showScorePlay);
    Restart();
    EXPECT_EQ(Modules::totalCoin, 137);
}

TEST_F(LifeCycleTest, AForgedTopCoinTotalStaysAtTheTopWhenARunIsBanked) {
    // The text is INT_MAX, so adding even one coin would pass the top of the range. Banking 37
    // must leave the total there, both in memory and after a reload.
    SaveLoadData::SaveData("SaveCoin", "2147483647", true);  // edited, with a matching twin
    Restart();
    Modules::coinPlayer = 37;
    RunLifeCycle::BankRun();  // the sum overflowed the int before: undefined behaviour
    EXPECT_EQ(Modules::totalCoin, INT_MAX);
    Restart();
    EXPECT_EQ(Modules::totalCoin, INT_MAX);
}

// Nothing here calls a save function, so the amounts can survive the restart through
// HandleGameOver alone. The expected numbers include what the fixture begins with: 5 + 3 = 8 skis
// and 3 + 1 = 4 head starts, while keys and boosters begin at 0.
TEST_F(LifeCycleTest, GameOverKeepsWhatTheRunPickedUp) {
    Modules::totalKey += 2;
    Modules::totalSkis += 3;
    Modules::totalHeadStart += 1;
    Modules::totalScoreBooster += 4;
    RunLifeCycle::HandleGameOver();
    Restart();
    EXPECT_EQ(Modules::totalKey, 2);
    EXPECT_EQ(Modules::totalSkis, 8);
    EXPECT_EQ(Modules::totalHeadStart, 4);
    EXPECT_EQ(Modules::totalScoreBooster, 4);
}

// One finished run, judged against a saved best score of 100.
struct PageCase {
    float score;
    int boxes;
    const char* page;   // the page root shown
    float bestAfter;    // the best score saved
};

class PageChoice : public LifeCycleTest, public ::testing::WithParamInterface<PageCase> {};

// All three candidate pages exist in each case, so the test sees both that the right one opens and
// that the others stay shut. CallStart is counted too: a page that is shown must be started once,
// and one that stays hidden not at all.
TEST_P(PageChoice, OpensTheOnePageTheRunCallsFor) {
    Modules::containMainGame = scene.CreateObject("MainPage");
    Modules::containHighScore = Page("PageHighScore");
    Modules::containOpenBox = Page("PageOpenMysteryBox");
    Modules::containAchievement = Page("PageAchievement");
    Modules::scorePlayer = GetParam().score;
    Modules::totalMysteryBox = GetParam().boxes;
    Modules::nextPageOpenBox = "ShopItems";  // as a box bought in the shop leaves it
    // The cases are written around a best score of 100; with another starting value their expected
    // pages would mean nothing.
    ASSERT_EQ(Modules::totalScore, 100.0f);

    RunLifeCycle::HandleGameOver();
    EXPECT_FALSE(Modules::containMainGame->activeSelf());
    for (engine::GameObject* page : {Modules::containHighScore, Modules::containOpenBox, Modules::containAchievement}) {
        const bool chosen = page->name() == GetParam().page;
        EXPECT_EQ(page->activeSelf(), chosen) << page->name();
        if (page != Modules::containOpenBox) EXPECT_EQ(Calls(page->name(), "CallStart"), chosen ? 1 : 0) << page->name();
    }
    if (Modules::containOpenBox->activeSelf())
        EXPECT_EQ(Modules::nextPageOpenBox, "ShowAchievement") << "the boxes of a run lead to the results page";
    Restart();
    EXPECT_EQ(Modules::totalScore, GetParam().bestAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, PageChoice,
                         ::testing::Values(PageCase{150, 0, "PageHighScore", 150},
                                           PageCase{150, 2, "PageHighScore", 150},
                                           PageCase{100, 0, "PageAchievement", 100},  // equal is no new best
                                           PageCase{100, 1, "PageOpenMysteryBox", 100},
                                           PageCase{42, 3, "PageOpenMysteryBox", 100},
                                           PageCase{99.6f, 0, "PageAchievement", 100}));

// An interstitial always ready, counting the times it is shown.
class ReadyAdverts : public engine::ads::Provider {
public:
    // Nothing needs loading, because IsLoaded reports an advert ready at any time. The pacing
    // alone then decides whether one is shown.
    void Load(engine::ads::Format) override {}
    bool IsLoaded(engine::ads::Format) const override { return true; }
    void Show(engine::ads::Format) override { ++shows; }
    void Advance(double) override {}
    int shows = 0;
};

TEST_F(LifeCycleTest, AnInterstitialIsShownAtEveryPeriodsGameOver) {
    // Each list holds the running count of adverts after runs 1 to 6. With period 2 they come at
    // runs 2, 4 and 6, giving 0, 1, 1, 2, 2, 3; with period 3 at runs 3 and 6; with period 1 at
    // each run.
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {2, {0, 1, 1, 2, 2, 3}}, {3, {0, 0, 1, 1, 1, 2}}, {1, {1, 2, 3, 4, 5, 6}}};
    for (const auto& [period, expected] : cases) {
        auto provider = std::make_unique<ReadyAdverts>();
        // The reference is taken before ownership moves to the ads module. It stays valid for this
        // pass, since the provider is not replaced until the next one.
        const ReadyAdverts& adverts = *provider;
        engine::ads::UseProvider(std::move(provider));
        // The count of runs carries over from one game over to the next, so it is cleared to start
        // each period from nothing.
        Modules::runTimeShowInterstitial = 0;
        Modules::timeShowInterstitial = period;
        std::vector<int> shown;
        for (int run = 0; run < 6; ++run) {
            RunLifeCycle::HandleGameOver();
            shown.push_back(adverts.shows);
        }
        EXPECT_EQ(shown, expected) << "period " << period;
    }
    // The provider is shared by the whole process, so the fake is taken out before other tests
    // run.
    engine::ads::UseProvider(nullptr);
}

// ---- the reset before a run ----

TEST_F(LifeCycleTest, ResetGameClearsTheRunAndItsPanelsButNotTheTotals) {
    // The coin total, the upgrade level and the track index must outlive a reset. The values set
    // after them belong to the run or its screens and are moved away from their starting values,
    // so that a missed one is noticed.
    Modules::totalCoin = 500;
    Modules::levelUpgradeMagnet = 3;
    Modules::indexRunTerrain = 4;
    Modules::statusGame = StatusGame::over;
    Modules::coinPlayer = 12;
    Modules::scorePlayer = 345;
    Modules::xPointPlayer = 6;
    Modules::timeSaveMe = 2;
    Modules::totalMysteryBox = 3;
    Modules::speedGame = 1.2f;
    Modules::useRocket = true;
    Modules::allowUseHoverbike = false;
    Modules::startViewOnline = true;
    Modules::showScorePlay = true;
    Modules::totalKey += 4;  // picked up, not saved yet

    std::vector<engine::GameObject*> hidden;
    // Each slot is filled and its panel remembered in one step, so the later loop checks the very
    // objects the reset had to hide.
    for (ObjectSlot* slot : {&Modules::panelCrackGlass, &Modules::panelHighScoreNow, &Modules::panelViewEnemy,
                             &Modules::panelBonus, &Modules::panelBGEffectBonus, &Modules::panelTextEffectBonus,
                             &Modules::panelTextEffectWinLose, &Modules::parentResultOnline})
        hidden.push_back(*slot = scene.CreateObject("Panel"));
    Modules::containButtonBuy = scene.CreateObject("ButtonBuy");
    Modules::containMesItems = scene.CreateObject("MesItems");
    // Two children under each parent, so a clearing that stops after the first is caught.
    for (engine::GameObject* parent : {Modules::containButtonBuy, Modules::containMesItems})
        for (int i = 0; i < 2; ++i) scene.CreateObject("Item", parent);
    Modules::textXPointPlay = LabelObject("XPoint");
    // Created without a HighItemsController, so finding one afterwards shows that the reset put it
    // there.
    Modules::poolOthers = scene.CreateObject("PoolOthers");

    // 3 of 5 mission items and one letter taken in the last run count again from nothing.
    Modules::listMissions.resize(1);
    Modules::dataMissionsUse = "M;d;0;5;0;100";
    Modules::runItemMissions = 3;
    Modules::dataChallengeUse = "C;d;AB;0;1,2";
    Modules::listTextColect = {"A"};

    RunLifeCycle::ResetGame();
    RunFrames(1);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_EQ(Modules::runItemMissions, 0);
    // The goal of 5 stays known while the progress towards it returns to 0.
    EXPECT_EQ(Modules::totalItemMissions, 5);
    EXPECT_TRUE(Modules::listTextColect.empty());
    EXPECT_EQ(Modules::coinPlayer, 0);
    EXPECT_EQ(Modules::scorePlayer, 0.0f);
    // The multiplier's neutral value is 1, not 0, and the label has to follow it from 6 back to
    // "x1".
    EXPECT_EQ(Modules::xPointPlayer, 1);
    EXPECT_EQ(Modules::timeSaveMe, 0);
    EXPECT_EQ(Modules::totalMysteryBox, 0);
    EXPECT_EQ(Modules::speedGame, 0.78f);
    EXPECT_FALSE(Modules::useRocket);
    EXPECT_TRUE(Modules::allowUseHoverbike);
    EXPECT_FALSE(Modules::startViewOnline);
    EXPECT_FALSE(Modules::showScorePlay);
    EXPECT_EQ(Modules::totalCoin, 500);
    EXPECT_EQ(Modules::levelUpgradeMagnet, 3);
    EXPECT_EQ(Modules::indexRunTerrain, 4);
    for (engine::GameObject* panel : hidden) EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(Modules::containButtonBuy->children().empty());
    EXPECT_TRUE(Modules::containMesItems->children().empty());
    EXPECT_EQ(TextOf(Modules::textXPointPlay), "x1");
    EXPECT_NE(Modules::poolOthers->GetComponent<HighItemsController>(), nullptr) << "the pickup pool was put back";

    // The four keys were in memory only, so they would be lost here if the reset did not save
    // before clearing.
    Restart();
    EXPECT_EQ(Modules::totalKey, 4) << "keys picked up before the reset are saved by it";
}

// The reset saves pickups, which is harmful before a load: memory then holds the initial 10 keys,
// and writing them would replace the 5 in the store. The final 5 shows that the reset held back.
TEST_F(LifeCycleTest, AResetBeforeTheSavedDataIsLoadedLeavesTheStoredTotalsAlone) {
    Modules::totalKey = 5;
    Modules::SaveKey();
    Modules::Reset();  // a new process: initial values (10 keys), nothing loaded yet
    // The store is attached without calling LoadDataSave, which is the state this test is about.
    Modules::store = store.get();
    RunLifeCycle::ResetGame();
    Restart();
    EXPECT_EQ(Modules::totalKey, 5);
}

TEST_F(LifeCycleTest, ResetGameStartsThePendingGuideAtItsFirstStep) {
    Modules::gameGuide = "YES";
    // Step 4, the hidden children and the arrow turned by 90 degrees are what an interrupted guide
    // might leave. The reset has to undo all of them for the first step to show properly.
    Modules::stepGuide = 4;
    engine::GameObject* guide = Modules::panelGameGuide = scene.CreateObject("GameGuide");
    engine::GameObject* text = LabelObject("TextGuide", guide);
    engine::GameObject* arrow = scene.CreateObject("ArrowGuide", guide);
    arrow->SetLocalEulerAngles({0, 0, 90});
    engine::GameObject* icon = scene.CreateObject("IconItemBuy", guide);
    auto* iconImage = icon->AddComponent<engine::Image>();
    for (engine::GameObject* child : guide->children()) child->SetActive(false);

    RunLifeCycle::ResetGame();
    EXPECT_EQ(Modules::stepGuide, 0);
    for (engine::GameObject* child : guide->children()) EXPECT_TRUE(child->activeSelf()) << child->name();
    EXPECT_EQ(TextOf(text), "Swipe left");
    EXPECT_NEAR(arrow->localEulerAngles().z, 0.0f, 1e-4f);
    // The icon's object is active like its siblings, but its image is switched off, so the first
    // step shows no item picture.
    EXPECT_FALSE(iconImage->enabled());

    // With the guide marked as done the same reset must not rewind it, so the 4 set here has to
    // remain.
    Modules::gameGuide = "NO";
    Modules::stepGuide = 4;
    RunLifeCycle::ResetGame();
    EXPECT_EQ(Modules::stepGuide, 4) << "a finished guide keeps its step";
}

// ---- power-up durations ----

TEST_F(LifeCycleTest, PowerUpDurationsGrowThreeSecondsALevelAtBothEnds) {
    // Ties a kind of item to the upgrade level that should drive it. The pointer lets the loop set
    // that level directly, and a duration read from the wrong level would not match.
    struct Case {
        TypeItems kind;
        int* level;
        int value;
        FloatPair expected;
    };
    // The first five kinds last from 5 to 10 seconds at level 0, and each level adds 3 to both
    // ends: magnet at level 4 gives 5 + 12 = 17 and 10 + 12 = 22. The hoverboard starts from 10 to
    // 12, so level 2 gives 16 and 18.
    const Case cases[] = {
        {TypeItems::magnet, &Modules::levelUpgradeMagnet, 4, {17, 22}},
        {TypeItems::sneaker, &Modules::levelUpgradePower, 0, {5, 10}},
        {TypeItems::jetpack, &Modules::levelUpgradeRocket, 1, {8, 13}},
        {TypeItems::xpoint, &Modules::levelUpgradeXPoint, 2, {11, 16}},
        {TypeItems::hoverbike, &Modules::levelUpgradeCable, 10, {35, 40}},
        {TypeItems::hoverboard, &Modules::levelUpgradeSkis, 2, {16, 18}},
        {TypeItems::coin, &Modules::levelUpgradeSkis, 1, {13, 15}},  // other kinds take the hoverboard's
    };
    for (const Case& c : cases) {
        *c.level = c.value;
        // The kind is cast to int so that a failure message names the case by number.
        EXPECT_EQ(GetTimeItemUse(c.kind), c.expected) << static_cast<int>(c.kind);
    }
}

// ---- the saved track position ----

nlohmann::json Segment(const std::string& code) {
    // The smallest template a track segment needs here: a name and a TerrainInformation that
    // carries the same code and a length of 10.
    return {{"name", code},
            {"components", {{{"type", "TerrainInformation"}, {"codeTerrain", code}, {"lengthTerrain", 10}}}}};
}

// A small running track: a pool built from two segment templates, and a TerrainController on the
// camera that lays them out. The order matters, as the pool has to be filled before the track is
// reset and run.
class TrackPosition : public LifeCycleTest {
protected:
    TrackPosition() {
        RegisterTrackComponents();
        for (const char* code : {"A", "B"}) {
            std::string error;
            templates_.push_back(*engine::ParseTemplate(Segment(code), "test", error));
        }
        engine::GameObject* poolObject = scene.CreateObject("PoolTerrains");
        auto* pool = poolObject->AddComponent<CreatePoolTerrains>();
        // The pool keeps pointers into templates_, so this loop starts after the vector is
        // complete. Adding another template later could move the elements and leave those pointers
        // dangling.
        for (const auto& t : templates_) pool->listTypeTerrain.push_back(&t);
        pool->listSceneTerrain = {ListCodeTerrain{{"A", "B", "A", "B", "A", "B", "A", "B"}}};
        pool->CallStart();
        // The pool is built over several frames, so it gets time to finish before the track draws
        // on it.
        RunFrames(20);
        Modules::poolTerrains = poolObject;
        Modules::gameGuide = "NO";
        engine::GameObject* camera = scene.CreateObject("MainCamera");
        camera->SetTag("MainCamera");
        track = camera->AddComponent<TerrainController>();
        // Scene 0 counts as normal and scene 1 as bonus; the tests below rely on this split to
        // decide whether a position is worth saving.
        track->listIndexScenesNormal = {0};
        track->listIndexScenesBonus = {1};
        track->ResetTerrain();
        Modules::statusGame = StatusGame::play;
        // Play goes on for 90 frames so that the position to be saved comes from a track in motion
        // rather than from a fresh reset.
        RunFrames(90);
    }
    std::vector<engine::ObjectTemplate> templates_;
    TerrainController* track = nullptr;
};

TEST_F(TrackPosition, GameOverSavesWhereTheNextRunStarts) {
    // Read before the game over, so it is the position the save must match. Its parts are the
    // scene type, the segment index, the point along the track and the hero's point, in that
    // order.
    glm::vec4 expected = track->GetPointRunTerrain();
    const std::string codes = track->listCodeTerrain;
    // A negative index would mean that there is no segment to resume from, and the comparisons
    // below would prove nothing.
    ASSERT_GE(expected.y, 0.0f);
    RunLifeCycle::HandleGameOver();
    Restart();
    EXPECT_EQ(Modules::indexTypeTerrain, static_cast<int>(expected.x));
    EXPECT_EQ(Modules::indexRunTerrain, static_cast<int>(expected.y));
    // The points are fractions that pass through the store, so they are compared within a small
    // tolerance, while the indexes must match exactly.
    EXPECT_NEAR(Modules::pointRunTerrain, expected.z, 1e-3f);
    EXPECT_NEAR(Modules::pointHeroTerrain, expected.w, 1e-3f);
    EXPECT_EQ(Modules::listCodeTerrain, codes);
}

TEST_F(TrackPosition, OutsideTheNormalScenesTheFirstSceneIsSavedAtItsStart) {
    // All three fields start away from zero, so the zeros read after the restart can come only
    // from the update writing them.
    Modules::indexTypeTerrain = 3;
    Modules::indexRunTerrain = 5;
    Modules::pointRunTerrain = 12.5f;
    // Index 1 is not in listIndexScenesNormal, which is what makes the update fall back to the
    // first scene.
    track->indexScenesNow = 1;  // the bonus scene
    UpdateIndexRunTerrain();
    Restart();
    EXPECT_EQ(Modules::indexTypeTerrain, 0);
    EXPECT_EQ(Modules::indexRunTerrain, 0);
    EXPECT_EQ(Modules::pointRunTerrain, 0.0f);
}

// The store holds 7 and memory holds 9, so the two can be told apart. Had the update saved, the
// restart would bring back 9; had it fallen back to the first scene, memory would show 0.
TEST_F(LifeCycleTest, WithoutATrackThePositionIsLeftAlone) {
    Modules::indexRunTerrain = 7;
    Modules::SaveIndexRunTerrain();
    Modules::indexRunTerrain = 9;
    UpdateIndexRunTerrain();
    EXPECT_EQ(Modules::indexRunTerrain, 9);
    Restart();
    EXPECT_EQ(Modules::indexRunTerrain, 7);
}

} // namespace
} // namespace lifecycletest
