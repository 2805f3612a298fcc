// Items other than coins: the collectables' counts and caps, letters taken in order, mission
// tokens, power-up pickups, when a placed item shows, the revival's clearing, and sky coins.
#include <algorithm>

#include "PickupFixture.h"
#include "engine/scene/ObjectTemplate.h"
#include "run/ClearWay.h"
#include "run/PickupCollect.h"

namespace runtest {
namespace {

// One collect of `kind`: `total` points at the global counter, which is set to `start` first and
// must read `expected` afterwards.
struct CountCase {
    TypeItems kind;
    int* total;
    int start;
    int expected;
};

TEST_F(PickupTest, CollectablesRaiseTheirTotalsUpToTheirCaps) {
    // Cases that start below a cap must go up by one, such as 5 to 6 hoverboards; those that start
    // at the cap must stay there, so the extra item is lost.
    const CountCase cases[] = {
        {TypeItems::key, &Modules::totalKey, 3, 4},
        {TypeItems::hoverboard, &Modules::totalSkis, 5, 6},
        {TypeItems::hoverboard, &Modules::totalSkis, Modules::maxHoverboard, Modules::maxHoverboard},
        {TypeItems::scoreBooster, &Modules::totalScoreBooster, 2, 3},
        {TypeItems::scoreBooster, &Modules::totalScoreBooster, Modules::maxScorebooster, Modules::maxScorebooster},
        {TypeItems::headStart, &Modules::totalHeadStart, Modules::maxHeadstart, Modules::maxHeadstart},
        {TypeItems::mysteryBox, &Modules::totalMysteryBox, 0, 1},
        {TypeItems::coin, &Modules::coinPlayer, 10, 11},
    };
    for (const CountCase& c : cases) {
        *c.total = c.start;
        // Collecting by kind needs no item in the scene, which keeps this test to the counting
        // alone.
        CollectItem(*hero, c.kind, 0);
        EXPECT_EQ(*c.total, c.expected) << static_cast<int>(c.kind) << " from " << c.start;
    }
}

TEST_F(PickupTest, AKeyAndAPowerUpOnTheRoadAreTakenByRunningThroughThem) {
    engine::GameObject* road = AddSegment(-20, 140);
    StartRun();
    MakePool();
    const int keys = Modules::totalKey;
    ItemInformation* key = AddItem(road, TypeItems::key, 0, 8);
    ItemInformation* magnet = AddItem(road, TypeItems::magnet, 0, 16);
    // Both items lie in the hero's lane at depths 8 and 16, so this time has to carry the hero
    // past 16.
    RunSeconds(1.5);
    EXPECT_EQ(Modules::totalKey, keys + 1);
    EXPECT_TRUE(Modules::useMagnet);
    EXPECT_FALSE(key->gameObject().activeSelf());
    EXPECT_FALSE(magnet->gameObject().activeSelf());
}

// A challenge with the word RUN, ready to be collected on a running track. The three letters share
// one model, whose address goes into Modules, so it is a member and lives as long as the test.
class LetterTest : public PickupTest {
protected:
    LetterTest() {
        model.name = "LetterModel";
        Modules::dataChallengeUse = "RUN";
        Modules::listTextRequire = {"R", "U", "N"};
        Modules::listChallenge = {{"R", &model}, {"U", &model}, {"N", &model}};
        panel = scene.CreateObject("PanelChallenge");
        panel->SetActive(false);
        Modules::panelChallenge = panel;
        road = AddSegment(-20, 140);
        StartRun();
    }
    // A token settles its letter when it is started, from the letters taken so far, so the moment
    // of this call matters: before the first pickup it gives "R", after it "U".
    ItemInformation* Token() { return AddItem(road, TypeItems::challenge, 0, 20); }
    engine::ObjectTemplate model;
    engine::GameObject* panel = nullptr;
    engine::GameObject* road = nullptr;
};

TEST_F(LetterTest, LettersCountOnlyInTheirOrderAndTheLastOneCompletesTheWord) {
    ItemInformation* first = Token();
    ItemInformation* sameLetter = Token();  // placed before the first was taken: also "R"
    EXPECT_EQ(first->valueText, "R");
    EXPECT_EQ(first->indexText, 0);
    ASSERT_NE(first->meshShow, nullptr);
    PickUpItem(*first, *hero);
    EXPECT_EQ(Modules::listTextColect, (StringList{"R"}));
    EXPECT_TRUE(panel->activeSelf());
    RunSeconds(2.1);
    EXPECT_FALSE(panel->activeSelf());  // shown a moment, then hidden again

    PickUpItem(*sameLetter, *hero);  // out of order now: nothing changes
    EXPECT_EQ(Modules::listTextColect, (StringList{"R"}));

    ItemInformation* second = Token();
    EXPECT_EQ(second->valueText, "U");
    PickUpItem(*second, *hero);
    // The token is created inside the call, after "U" was taken, so it carries the "N" that
    // finishes the word.
    PickUpItem(*Token(), *hero);
    EXPECT_EQ(Modules::listTextColect, (StringList{"R", "U", "N"}));
    // Completion moves the word from the challenge in use to the old one and leaves the panel
    // hidden, unlike the earlier letters, which show it.
    EXPECT_TRUE(Modules::dataChallengeUse.empty());
    EXPECT_EQ(Modules::dataChallengeOld, "RUN");
    EXPECT_FALSE(panel->activeSelf());
    // With the challenge done no more letters show.
    EXPECT_FALSE(Token()->gameObject().activeSelf());
}

TEST_F(LetterTest, AMissionCompletesWhenItsLastTokenIsTaken) {
    Modules::dataMissionsUse = "mission";
    Modules::listMissions = {{"", &model}};
    // With two tokens required, the first pickup takes the count to 1 and leaves the mission in
    // use; the second completes it, and a token placed after that stays hidden.
    Modules::totalItemMissions = 2;
    PickUpItem(*AddItem(road, TypeItems::missions, 0, 20), *hero);
    EXPECT_EQ(Modules::runItemMissions, 1);
    EXPECT_EQ(Modules::dataMissionsUse, "mission");
    PickUpItem(*AddItem(road, TypeItems::missions, 0, 20), *hero);
    EXPECT_TRUE(Modules::dataMissionsUse.empty());
    EXPECT_EQ(Modules::dataMissionsOld, "mission");
    EXPECT_FALSE(AddItem(road, TypeItems::missions, 0, 20)->gameObject().activeSelf());
}

// Whether an item placed at depth z shows in a game state.
struct ShowCase {
    StatusGame status;
    float z;
    bool useBonus;
    bool shows;
};

TEST_F(PickupTest, APlacedItemShowsOnlyWhereAndWhenItMay) {
    engine::GameObject* road = AddSegment(-20, 140);
    // In the menu an item at depth 20 is hidden and one at 40 shows, while in play even depth 5
    // shows. During the bonus effect the answer turns on `useBonus` alone, and after the run is
    // over distance does not help.
    const ShowCase cases[] = {
        {StatusGame::menu, 20, false, false},  {StatusGame::menu, 40, false, true},
        {StatusGame::start, 30, false, false}, {StatusGame::flyScene, 31, false, true},
        {StatusGame::play, 5, false, true},    {StatusGame::bonusEffect, 5, false, false},
        {StatusGame::bonusEffect, 5, true, true}, {StatusGame::over, 60, false, false},
    };
    for (const ShowCase& c : cases) {
        // The state has to be set before AddItem, because the item decides whether to show when it
        // is started there.
        Modules::statusGame = c.status;
        Modules::useBonus = c.useBonus;
        EXPECT_EQ(AddItem(road, TypeItems::key, 0, c.z)->gameObject().activeSelf(), c.shows)
            << StatusGameName(c.status) << " at " << c.z;
    }
    // Back to a state in which the key would show, so that the flight and then the guide are each
    // the single reason for hiding it.
    Modules::statusGame = StatusGame::play;
    Modules::useBonus = false;
    Modules::useRocket = true;  // in flight only what hangs in the air shows
    EXPECT_FALSE(AddItem(road, TypeItems::key, 0, 40)->gameObject().activeSelf());
    Modules::useRocket = false;
    Modules::gameGuide = "YES";
    EXPECT_FALSE(AddItem(road, TypeItems::key, 0, 40)->gameObject().activeSelf());
}

TEST_F(PickupTest, AnItemThatDoesNotShowStartsTheCoinsStandingInForIt) {
    engine::GameObject* road = AddSegment(-20, 140);
    StartRun();
    engine::GameObject* instead = scene.CreateObject("MagnetCoins", road);
    std::vector<ItemInformation*> coins = AddCoins(road, 0, 20, 3, 3);
    for (ItemInformation* c : coins) {
        c->gameObject().SetParent(instead, true);
        c->gameObject().SetActive(false);  // alternatives wait hidden
    }
    ItemInformation* magnet = scene.CreateObject("Magnet", road)->AddComponentConfigured<ItemInformation>(
        [&](ItemInformation& i) {
            i.typeItem = TypeItems::magnet;
            i.percentShow = 0;
            i.objectOther = instead;
        });
    magnet->CallStart();
    EXPECT_FALSE(magnet->gameObject().activeSelf());
    for (ItemInformation* c : coins) {
        EXPECT_TRUE(c->gameObject().activeSelf());
        EXPECT_TRUE(c->startNow);
    }
}

TEST_F(PickupTest, ARevivalClearsThePickupsAroundTheHeroButNotTheTrackMarkers) {
    engine::GameObject* road = AddSegment(-20, 140);
    StartRun();
    ItemInformation* near = AddItem(road, TypeItems::coin, 1, 3);
    ItemInformation* key = AddItem(road, TypeItems::key, -1, 2);
    // A marker well inside the cleared range: it must survive because of its type, not its
    // distance.
    ItemInformation* marker = AddItem(road, TypeItems::startTunner, 0, 4);
    ItemInformation* far = AddItem(road, TypeItems::coin, 0, 40);
    RunFrames(1);
    // With a reach of 10 the items at depths 2 to 4 are inside, even in a side lane 5 units
    // across, and the coin at 40 is outside.
    ClearWayAround(bridge, HeroPosition(), 10);
    EXPECT_FALSE(near->gameObject().activeSelf());
    EXPECT_FALSE(key->gameObject().activeSelf());
    EXPECT_FALSE(key->startNow);
    EXPECT_TRUE(marker->gameObject().activeSelf());
    EXPECT_TRUE(far->gameObject().activeSelf());
}

TEST_F(PickupTest, AHoverboardAbsorbingAHitClearsThePickupsAroundTheHeroWithTheBarriers) {
    engine::GameObject* road = AddSegment(-20, 140, {LowBarrier(0, 40)});
    StartRun();
    hero->UseSkis();
    ASSERT_TRUE(Modules::useSkis);
    ItemInformation* beside = AddItem(road, TypeItems::coin, 1, 24);  // level with the barrier when it hits
    ItemInformation* marker = AddItem(road, TypeItems::nextGate, -1, 24);
    ItemInformation* far = AddItem(road, TypeItems::coin, 0, 115);  // beyond the clearing sphere
    // RunUntil gives a result above 0 when the condition came true within the time limit, so this
    // also fails if the board never meets the barrier.
    ASSERT_GT(RunUntil([] { return !Modules::useSkis; }, 3.0), 0);  // the board took the hit
    // The hit costs the board and not the run.
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FALSE(beside->gameObject().activeSelf());
    EXPECT_TRUE(marker->gameObject().activeSelf());
    EXPECT_TRUE(far->gameObject().activeSelf());
}

// A running hero on four 40-long segments that cover depths -20 to 140, with the second pool in
// place. The segments come first because the pool hangs its objects on the last one.
class SkyCoinTest : public PickupTest {
protected:
    SkyCoinTest() {
        for (int i = 0; i < 4; ++i) AddSegment(-20 + i * 40.0f, 40);
        StartRun();
        pool = MakePool();
    }
    // Tests the whole parent chain, so an active coin under a hidden parent does not count as
    // shown.
    std::vector<engine::GameObject*> Shown(const std::vector<engine::GameObject*>& list) const {
        std::vector<engine::GameObject*> shown;
        for (engine::GameObject* o : list)
            if (o->activeInHierarchy()) shown.push_back(o);
        return shown;
    }
    HighItemsController* pool = nullptr;
};

TEST_F(SkyCoinTest, AFlightLaysALineOfSkyCoinsThatScrollsAndHidesWhenItEnds) {
    ASSERT_FALSE(pool->listCoins.empty());
    // Setting the flag is enough: the pool watches it each frame, so no jetpack has to be started
    // and the hero stays on the ground.
    Modules::useRocket = true;
    RunSeconds(1.0);
    const auto coins = Shown(pool->listCoins);
    ASSERT_GE(coins.size(), 3u);
    for (engine::GameObject* coin : coins) {
        EXPECT_NEAR(coin->position().y, pool->heighItems, 1e-3f);
        // Being children of a track segment is what makes the coins scroll along with the road.
        EXPECT_EQ(coin->parent(), track->segments.back());
        EXPECT_TRUE(coin->GetComponent<ItemInformation>()->ModelsShown());
    }
    std::vector<float> depths;
    for (engine::GameObject* coin : coins) depths.push_back(coin->position().z);
    // The pool's list need not be in depth order, so the depths are sorted before neighbours are
    // compared. The three coins demanded above give at least two gaps to check.
    std::sort(depths.begin(), depths.end());
    for (std::size_t i = 1; i < depths.size(); ++i) EXPECT_NEAR(depths[i] - depths[i - 1], pool->distance, 0.4f);

    Modules::useRocket = false;
    RunFrames(2);
    EXPECT_TRUE(Shown(pool->listCoins).empty());
    EXPECT_TRUE(pool->lockAllItem);
}

TEST_F(SkyCoinTest, OnATrampolineTheEighthCoinOfALineBringsTwoItemsBesideIt) {
    Modules::useJumper = true;
    // The pool counts the coins laid in the current line; waiting for that count rather than for a
    // time ties the check to the eighth coin itself.
    ASSERT_GT(RunUntil([&] { return pool->runCoinLane >= 8; }, 5.0), 0);
    const auto items = Shown(pool->listItems);
    ASSERT_EQ(items.size(), 2u);
    for (engine::GameObject* item : items) {
        // Lanes are 5 units wide, so x = -5 rounds to lane -1. Neither item may lie in the lane of
        // the coin line.
        EXPECT_NE(std::lround(item->position().x / 5.0f), pool->indexLane);
        EXPECT_NEAR(item->position().y, pool->heighItems, 1e-3f);
    }
}

} // namespace
} // namespace runtest
