// The game state's life cycle: Reset, the run reset, the item-kind table, the trace fields.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/ItemKinds.h"
#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "core/Trace.h"
#include "engine/audio/Audio.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace {

// The game state is static and shared by all tests of the process, so it is reset before each test
// and again after it. Without the second reset, a changed field would leak into tests that use
// other fixtures.
class ModulesTest : public ::testing::Test {
protected:
    void SetUp() override { Modules::Reset(); }
    void TearDown() override { Modules::Reset(); }
};

// Takes one field of each kind: number, enumeration, list, pair, object pointer, flag and text.
// The cipher key belongs to SaveLoadData, yet Reset clears it too, so code that saves after a
// Reset needs the key set again.
TEST_F(ModulesTest, ResetRestoresEveryKindOfField) {
    int slotTarget = 0;
    Modules::totalKey = 0;
    Modules::statusGame = StatusGame::over;
    Modules::listHeroUnlock = {"001", "002"};
    Modules::KTCScenes = FloatPair(1, 2);
    Modules::fbNameEnemy = {"Kim"};
    // The address only has to be non-null. No GameObject lies behind it, so nothing may
    // dereference it before Reset clears it.
    Modules::containMainGame = reinterpret_cast<engine::GameObject*>(&slotTarget);
    Modules::runAffterDownBonus = true;
    Modules::linkPost = "elsewhere";
    SaveLoadData::khoaBiMat = "abcde";

    Modules::Reset();

    EXPECT_EQ(Modules::totalKey, 10);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_EQ(Modules::listHeroUnlock, StringList{"001"});
    EXPECT_EQ(Modules::KTCScenes, FloatPair(480, 800));
    EXPECT_TRUE(Modules::fbNameEnemy.empty());
    EXPECT_EQ(Modules::containMainGame, nullptr);
    EXPECT_FALSE(Modules::runAffterDownBonus);
    EXPECT_EQ(Modules::linkPost, std::string(SKYLINE_SCORE_SERVICE) + "/PostScoreQV.php");
    EXPECT_TRUE(SaveLoadData::khoaBiMat.empty());
}

// Fields of both groups get values other than their initial ones, so a field that was reset can be
// told from one left alone. Totals, upgrade levels and the place on the track must survive a run
// reset.
TEST_F(ModulesTest, RunResetTouchesRunFieldsOnly) {
    Modules::statusGame = StatusGame::over;
    Modules::speedGame = 1.4f;
    Modules::coinPlayer = 120;
    Modules::scorePlayer = 5000;
    Modules::timeSaveMe = 3;
    Modules::distanceEnemy = 0;
    Modules::totalMysteryBox = 2;
    Modules::allowUseHoverbike = false;
    Modules::useMagnet = true;
    Modules::useBonus = true;
    Modules::pitchCoin = 0.83f;
    Modules::startViewOnline = true;
    // not reset with the run
    Modules::totalCoin = 900;
    Modules::levelUpgradeMagnet = 4;
    Modules::indexRunTerrain = 6;
    Modules::runAffterDownBonus = true;
    Modules::oldTimePlayCoin = 12.5f;
    Modules::stepGuide = 3;

    Modules::ResetRunFields();

    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_EQ(Modules::speedGame, 0.78f);
    EXPECT_EQ(Modules::coinPlayer, 0);
    EXPECT_EQ(Modules::scorePlayer, 0.0f);
    EXPECT_EQ(Modules::timeSaveMe, 0);
    // Not every run field goes back to zero or false: the enemy's distance returns to 1 and the
    // hoverbike is allowed again.
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_EQ(Modules::totalMysteryBox, 0);
    EXPECT_TRUE(Modules::allowUseHoverbike);
    EXPECT_FALSE(Modules::useMagnet);
    EXPECT_FALSE(Modules::useBonus);
    EXPECT_EQ(Modules::pitchCoin, 0.95f);
    EXPECT_FALSE(Modules::startViewOnline);
    EXPECT_EQ(Modules::totalCoin, 900);
    EXPECT_EQ(Modules::levelUpgradeMagnet, 4);
    EXPECT_EQ(Modules::indexRunTerrain, 6);
    EXPECT_TRUE(Modules::runAffterDownBonus);
    EXPECT_EQ(Modules::oldTimePlayCoin, 12.5f);
    EXPECT_EQ(Modules::stepGuide, 3);
}

TEST_F(ModulesTest, ItemKindsLeadToTheirFields) {
    struct Case {
        TypeItems kind;
        // The table holds the addresses of the fields, so the comparisons below check that a kind
        // leads to the very same variable and not just to one with an equal value.
        bool* flag;
        const char* durationKey;
        int* level;
        const char* levelKey;
    };
    const Case cases[] = {
        {TypeItems::sneaker, &Modules::usePower, "timeUsePower", &Modules::levelUpgradePower, "SaveLevelPower"},
        {TypeItems::magnet, &Modules::useMagnet, "timeUseMagnet", &Modules::levelUpgradeMagnet, "SaveLevelMagnet"},
        {TypeItems::jetpack, &Modules::useRocket, "timeUseRocket", &Modules::levelUpgradeRocket, "SaveLevelRocket"},
        {TypeItems::xpoint, &Modules::useXPoint, "timeUseXPoint", &Modules::levelUpgradeXPoint, "SaveLevelXPoint"},
        {TypeItems::hoverbike, &Modules::useCable, "timeUseCable", &Modules::levelUpgradeCable, "SaveLevelCable"},
        {TypeItems::hoverboard, &Modules::useSkis, "timeUseSkis", &Modules::levelUpgradeSkis, "SaveLevelSkis"},
        // untimed kinds borrow the hoverboard's duration and level
        {TypeItems::trampoline, &Modules::useJumper, "timeUseSkis", &Modules::levelUpgradeSkis, "SaveLevelSkis"},
        {TypeItems::roadBonus, &Modules::useBonus, "timeUseSkis", &Modules::levelUpgradeSkis, "SaveLevelSkis"},
        {TypeItems::coin, nullptr, "timeUseSkis", &Modules::levelUpgradeSkis, "SaveLevelSkis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // A coin has no flag and gives a null pointer, so a caller has to check before writing
        // through it. TimedItemFields, in contrast, returns a usable row for a coin too.
        EXPECT_EQ(PowerUpFlag(c.kind), c.flag);
        const ItemKindFields& timed = TimedItemFields(c.kind);
        EXPECT_EQ(timed.durationKey, c.durationKey);
        EXPECT_EQ(timed.level, c.level);
        EXPECT_EQ(timed.levelKey, c.levelKey);
    }
}

// The trace writes the status as a number, so an enumerator inserted in the middle would shift the
// later ones and change what recorded rows mean.
TEST_F(ModulesTest, EnumerationsKeepTheirNumbers) {
    EXPECT_EQ(static_cast<int>(StatusGame::over), 5);
    EXPECT_EQ(static_cast<int>(StatusGame::stop), 7);
    EXPECT_EQ(static_cast<int>(TypeItems::hoverbike), 11);
    EXPECT_EQ(static_cast<int>(TypeItems::endTunner), 19);
}

TEST_F(ModulesTest, TraceRowCarriesTheRunFields) {
    Modules::statusGame = StatusGame::play;
    Modules::coinPlayer = 42;
    Modules::gameGuide = "NO";
    nlohmann::json row;
    WriteTraceFields(row);
    // The status is written as its number, 2 for play, while gameGuide stays a text.
    EXPECT_EQ(row["statusGame"], 2);
    EXPECT_EQ(row["coinPlayer"], 42);
    EXPECT_EQ(row["gameGuide"], "NO");
    EXPECT_EQ(row["totalKey"], 10);
    // For these fields only their presence counts; their values are left open.
    for (const char* field : {"speedGame", "speedAddMoreUse", "scorePlayer", "xPointPlayer", "distanceEnemy",
                              "timeSaveMe", "totalCoin"})
        EXPECT_TRUE(row.contains(field)) << field;
}

TEST_F(ModulesTest, ServiceAddressesRebuildEveryEndpoint) {
    // The first address serves the score endpoints and the second the links under Others. The full
    // addresses are stored ready-made, so they have to be rebuilt when a base changes; the Reset
    // after the test brings back the built-in ones.
    Modules::SetServiceAddresses("http://127.0.0.1:9000", "http://127.0.0.1:9001");
    EXPECT_EQ(Modules::linkGetCountry, "http://127.0.0.1:9000/GetScoreCountryQV.php");
    EXPECT_EQ(Modules::linkGetChallenge, "http://127.0.0.1:9000/GetChallenge.php");
    EXPECT_EQ(Modules::linkChange + Modules::linkStoreGame, "http://127.0.0.1:9001/Others/ChangeLink.php?index=0");
}

} // namespace

// A scene change destroys every object not kept across scenes: the slots that name one are
// emptied first, the kept pools stay.
TEST(ModulesSlots, AnUnloadingSceneEmptiesTheSlotsOfItsObjects) {
    // This test does not use the fixture above, so it resets the state itself at both ends.
    Modules::Reset();
    engine::Scene scene;
    engine::SceneLoader loader(scene);
    loader.Add("First", {});
    loader.Add("Second", {});
    // The hook has to run before the objects are destroyed, while the scene can still tell which
    // ones are kept.
    loader.SetBeforeUnload([](engine::Scene& s) { Modules::ClearUnloadedSlots(s); });
    loader.Load(0);
    engine::GameObject* pool = scene.CreateObject("Pool");
    scene.KeepAcrossScenes(pool);
    engine::GameObject* page = scene.CreateObject("Page");
    Modules::poolTerrains = pool;
    Modules::containMainGame = page;
    // A child of the page that is not kept itself, so its slot has to be emptied along with its
    // parent's.
    Modules::textCoinPlay = scene.CreateObject("Coins", page);
    // One source sits on a kept object and one on an object that goes, so the list must lose
    // exactly one entry.
    Modules::audioSource = {pool->AddComponent<engine::AudioSource>(), page->AddComponent<engine::AudioSource>()};
    loader.Load(1);
    EXPECT_EQ(Modules::poolTerrains, pool);
    EXPECT_EQ(Modules::containMainGame, nullptr);
    EXPECT_EQ(Modules::textCoinPlay, nullptr);
    // An ASSERT, because front() on an empty list is undefined. The size also shows that the entry
    // is removed and not left as a null pointer.
    ASSERT_EQ(Modules::audioSource.size(), 1u);
    EXPECT_EQ(&Modules::audioSource.front()->gameObject(), pool);
    // The pool slot still points into the local scene, which is destroyed when the test ends, so
    // it is cleared first.
    Modules::Reset();
}
