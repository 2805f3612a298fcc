// Coins on the road and in a magnet's pull: each counted once, the rising pitch of a chain,
// and what a run picked up kept at its end.
#include <algorithm>

#include "PickupFixture.h"
#include "engine/widgets/Widgets.h"
#include "flow/RunLifeCycle.h"
#include "run/MagnetController.h"

namespace runtest {
namespace {

bool AllHidden(const std::vector<ItemInformation*>& items) {
    return std::all_of(items.begin(), items.end(), [](const ItemInformation* i) { return !i->gameObject().activeSelf(); });
}

TEST_F(PickupTest, EachCoinRunThroughCountsOnceAndTheChainRisesThenRestarts) {
    engine::GameObject* road = AddSegment(-20, 140);
    StartRun();
    MakePool();
    // Five coins 0.2 s apart, then a pair 1/15 s apart more than half a second later.
    std::vector<ItemInformation*> coins = AddCoins(road, 0, 10, 5, 3);
    for (ItemInformation* c : AddCoins(road, 0, 40, 2, 1)) coins.push_back(c);

    RunSeconds(3.5);
    EXPECT_EQ(Modules::coinPlayer, 7);
    EXPECT_EQ(coinLabel->GetComponent<engine::Label>()->text, "7");
    EXPECT_TRUE(AllHidden(coins));
    // The second coin of the close pair is counted but its sound is dropped.
    const std::vector<float> pitches = CoinPitches();
    const std::vector<float> expected = {0.75f, 0.79f, 0.83f, 0.87f, 0.91f, 0.75f};
    ASSERT_EQ(pitches.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(pitches[i], expected[i], 1e-4f) << i;
}

TEST_F(PickupTest, ACoinNotYetRevealedOrAlreadyTakenIsNotCountedByATouch) {
    engine::GameObject* road = AddSegment(-20, 140);
    StartRun();
    ItemInformation* coin = AddItem(road, TypeItems::coin, 0, 5);
    ASSERT_TRUE(coin->checkShowItems);  // its model waits to be revealed
    coin->OnTriggerEnter(*hero->myCollider);
    EXPECT_EQ(Modules::coinPlayer, 0);
    RunFrames(1);  // within 50 ahead: revealed
    ASSERT_TRUE(coin->ModelsShown());
    coin->OnTriggerEnter(*hero->myCollider);
    coin->OnTriggerEnter(*hero->myCollider);
    EXPECT_EQ(Modules::coinPlayer, 1);
}

class MagnetTest : public PickupTest {
protected:
    // The worn magnet: a model under the hero carrying the pull.
    MagnetController* WearMagnet() {
        engine::GameObject* model = scene.CreateObject("Magnet", heroObject);
        model->SetLocalPosition({0, 1.5f, 0});
        return model->AddComponentConfigured<MagnetController>([](MagnetController& m) {
            m.speedMove = 0.5f;
            m.radiusEnd = 0.5f;
        });
    }
    int Pulls() const {
        int count = 0;
        for (engine::GameObject* root : scene.roots())
            count += static_cast<int>(root->GetComponentsInChildren<MoveToMagnet>(true).size());
        return count;
    }
};

TEST_F(MagnetTest, PulledAndTouchedCoinsAreEachCountedOnce) {
    engine::GameObject* road = AddSegment(-20, 140);
    StartRun();
    MakePool();
    WearMagnet();
    // Beside the hero (only the pull reaches them) and in its lane (pull and touch both could).
    std::vector<ItemInformation*> coins = AddCoins(road, 1, 4, 4, 2);
    for (ItemInformation* c : AddCoins(road, 0, 6, 4, 2)) coins.push_back(c);

    RunFrames(10);
    EXPECT_GT(Pulls(), 0);
    RunSeconds(3.0);
    EXPECT_EQ(Modules::coinPlayer, 8);
    EXPECT_TRUE(AllHidden(coins));
    EXPECT_EQ(Pulls(), 0);
    // Every pulled coin went back to its segment, ready for the next placement.
    for (const ItemInformation* c : coins) EXPECT_EQ(c->gameObject().parent(), road);
}

TEST_F(MagnetTest, TheMagnetPowerUpWearsTheGamesMagnetInTheHandAndItPullsCoinsFromTheNextLane) {
    engine::GameObject* road = AddSegment(-20, 140);
    StartRun();
    MakePool();
    Modules::itemMagnet = GameCharacters().library.Find("ItemMagnet");
    ASSERT_NE(Modules::itemMagnet, nullptr);
    hero->RunFunctionItem(TypeItems::magnet, 0, false);
    engine::GameObject* worn = heroObject->FindDescendant("Magnet");
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->parent()->name(), "HandR");
    EXPECT_NE(worn->GetComponent<MagnetController>(), nullptr);
    const std::vector<ItemInformation*> coins = AddCoins(road, 1, 8, 5, 2);  // beside the hero only
    RunSeconds(3.0);
    EXPECT_EQ(Modules::coinPlayer, 5);
    EXPECT_TRUE(AllHidden(coins));
}

TEST_F(MagnetTest, ThePullsEndUncountedWhenTheMagnetGoesOrTheRunIsOver) {
    for (const bool runOver : {false, true}) {
        SCOPED_TRACE(runOver ? "run over" : "magnet gone");
        Modules::coinPlayer = 0;
        Modules::statusGame = StatusGame::play;
        engine::GameObject* road = AddSegment(-20, 140);
        MagnetController* magnet = WearMagnet();
        const std::vector<ItemInformation*> coins = AddCoins(road, 1, 5, 3, 1);
        ASSERT_GT(RunUntil([&] { return Pulls() == 3; }, 0.5), 0);
        if (runOver) Modules::statusGame = StatusGame::over;
        else scene.Destroy(&magnet->gameObject());
        RunFrames(3);  // the model is freed meanwhile; the pulls must not look at it again
        EXPECT_EQ(Pulls(), 0);
        EXPECT_EQ(Modules::coinPlayer, 0);
        EXPECT_TRUE(AllHidden(coins));
        if (runOver) scene.Destroy(&magnet->gameObject());
        RunFrames(1);
    }
}

TEST_F(MagnetTest, SneakersGatherOnlyTheCoinsJumpedOverInTheHerosLane) {
    engine::GameObject* road = AddSegment(-20, 140);
    StartRun();
    engine::GameObject* shoes = scene.CreateObject("Shoes", heroObject);
    shoes->AddComponentConfigured<MagnetController>([](MagnetController& m) { m.typeMagnet = TypeMagnet::sneaker; });
    heroObject->SetPosition({0, 4, 0});  // in the air
    ItemInformation* behind = AddItem(road, TypeItems::coin, 0, -2);
    ItemInformation* ahead = AddItem(road, TypeItems::coin, 0, 3);
    ItemInformation* beside = AddItem(road, TypeItems::coin, 1, -2);
    for (ItemInformation* c : {behind, ahead, beside}) {
        c->checkShowItems = false;
        c->gameObject().children().front()->SetActive(true);
    }
    RunUntil([&] { return behind->IsPulled(); }, 0.5);
    EXPECT_TRUE(behind->IsPulled());
    EXPECT_FALSE(ahead->IsPulled());
    EXPECT_FALSE(beside->IsPulled());
    // With the real magnet on, the sneakers leave the pulling to it.
    Modules::useMagnet = true;
    ItemInformation* later = AddItem(road, TypeItems::coin, 0, -3);
    later->checkShowItems = false;
    later->gameObject().children().front()->SetActive(true);
    RunFrames(12);
    EXPECT_FALSE(later->IsPulled());
}

TEST_F(PickupTest, TheRunsCoinsAndKeysAreKeptWhenTheRunEnds) {
    engine::GameObject* road = AddSegment(-20, 140);
    StartRun();
    const int coinsBefore = Modules::totalCoin, keysBefore = Modules::totalKey;
    AddCoins(road, 0, 6, 3, 3);
    AddItem(road, TypeItems::key, 0, 18);
    RunSeconds(2.0);
    ASSERT_EQ(Modules::coinPlayer, 3);
    ASSERT_EQ(Modules::totalKey, keysBefore + 1);
    Modules::statusGame = StatusGame::over;
    RunLifeCycle::HandleGameOver();

    Modules::Reset();
    Modules::store = store.get();
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::totalCoin, coinsBefore + 3);
    EXPECT_EQ(Modules::totalKey, keysBefore + 1);
}

} // namespace
} // namespace runtest
