// The way into the game: the consent gate and its stored decision, the loading screen with
// its bar and the pool it builds, and the game scene's start (launch count, reward timers,
// the saved data).
#include <gmock/gmock.h>

#include <climits>

#include "StartUpFixture.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Widgets.h"
#include "flow/ConsentScreens.h"
#include "flow/LoadDataGame.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"

namespace startuptest {
namespace {

// Drives the way from launch to the game scene by frames and taps, and judges each step by the
// active scene, the Modules globals and the store. The stored "IsOpened" decides the route:
// missing or 0 leads to the consent notice, 1 straight to loading. Loading builds the terrain
// pool, which outlives its screen and is used by the game scene. The store survives a second
// Launch within a test, which is how later starts are checked.
bool HasConsentKey(engine::KeyValueStore& store) { return store.HasKey("IsOpened"); }

TEST_F(StartUpTest, AFirstLaunchAsksForConsentAndAnAcceptedOneGoesStraightToTheGame) {
    Launch();
    EXPECT_EQ(scene_flow::StatusName(), "gate");
    RunFrames(1);
    EXPECT_EQ(scene_flow::ActiveScene(), "Consent");
    EXPECT_EQ(scene_flow::StatusName(), "consent");
    EXPECT_FALSE(HasConsentKey(*store));

    Tap(240, 200);  // the accept button
    // The default of -1 keeps a missing key apart from a stored 0.
    EXPECT_EQ(store->GetInt("IsOpened", -1), 1);
    EXPECT_EQ(scene_flow::ActiveScene(), "Loading");
    ASSERT_TRUE(RunUntilScene("MainGame"));
    EXPECT_EQ(scene_flow::StatusName(), "menu");

    Launch();
    RunFrames(1);
    EXPECT_EQ(scene_flow::ActiveScene(), "Loading") << "an accepted notice is not shown again";
}

TEST_F(StartUpTest, ATapOutsideTheButtonsLeavesTheNoticeWaiting) {
    Launch();
    RunFrames(1);
    // One tap far from both buttons, one beside the accept button at its own height.
    Tap(240, 600);
    Tap(20, 200);
    RunFrames(60);
    EXPECT_EQ(scene_flow::ActiveScene(), "Consent");
    EXPECT_FALSE(HasConsentKey(*store));
}

TEST_F(StartUpTest, RefusingTheNoticeQuitsTheGame) {
    // The block runs in a child process, whose failed expectations the parent would not see, so
    // both conditions are folded into the exit code. The quit request stays in the child too.
    EXPECT_EXIT(
        {
            Launch();
            RunFrames(1);
            Tap(240, 90);  // the refuse button
            std::exit(engine::device::QuitRequested() && !HasConsentKey(*store) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(StartUpTest, AcceptingForThePlayerStoresTheDecisionAtTheFirstFrame) {
    scene_flow::SetAcceptForPlayer(true);
    Launch();
    RunFrames(2);
    EXPECT_EQ(store->GetInt("IsOpened", -1), 1);
    EXPECT_EQ(scene_flow::ActiveScene(), "Loading");
}

struct Withdrawal {
    const char* component;
    const char* lands;  // the scene the withdrawal shows, one frame later
};

class WithdrawingConsent : public StartUpTest, public ::testing::WithParamInterface<Withdrawal> {};

TEST_P(WithdrawingConsent, StoresZeroAndLeavesTheGame) {
    store->SetInt("IsOpened", 1);
    Launch();
    ASSERT_TRUE(RunUntilScene("MainGame"));
    engine::GameObject* button = scene().CreateObject("WithdrawButton");
    // Compared as a string_view because == on two char pointers would compare addresses.
    if (std::string_view(GetParam().component) == "RetourToGDPR")
        button->AddComponent<RetourToGDPR>()->WithdrawConsent();
    else
        button->AddComponent<WithdrawCanceled>()->WithdrawPrivacy();
    // Checked before any frame: the withdrawal is stored during the call, while the scene changes
    // on the next frame.
    EXPECT_EQ(store->GetInt("IsOpened", -1), 0);
    RunFrames(1);
    EXPECT_EQ(scene_flow::ActiveScene(), GetParam().lands);
}

INSTANTIATE_TEST_SUITE_P(Cases, WithdrawingConsent,
                         ::testing::Values(Withdrawal{"RetourToGDPR", "Consent"},  // through the gate
                                           Withdrawal{"WithdrawCanceled", "Withdrawn"}));

TEST_F(StartUpTest, AcceptingAgainAfterAWithdrawalReusesThePool) {
    store->SetInt("IsOpened", 1);
    Launch();
    ASSERT_TRUE(RunUntilScene("MainGame"));
    engine::GameObject* pool = Modules::poolTerrains;
    // The count catches a pool that stayed the same object but was filled a second time.
    const std::size_t built = pool->children().size();
    scene().CreateObject("WithdrawButton")->AddComponent<RetourToGDPR>()->WithdrawConsent();
    RunFrames(1);
    Tap(240, 200);
    ASSERT_TRUE(RunUntilScene("MainGame"));
    EXPECT_EQ(Modules::poolTerrains, pool);
    EXPECT_EQ(pool->children().size(), built);
}

// ---- the loading screen ----

TEST_F(StartUpTest, TheBarFillsWithThePoolAndTheGameLoadsOnePointTwoSecondsAfterItIsFull) {
    store->SetInt("IsOpened", 1);
    Launch();
    RunFrames(1);
    ASSERT_EQ(scene_flow::ActiveScene(), "Loading");
    engine::GameObject* screen = scene().FindRoot("Loading");
    auto* bar = screen->Find("Bar")->GetComponent<engine::Image>();
    engine::GameObject* effect = screen->Find("EffectPanel");
    const glm::vec4 start{0.95f, 0.55f, 0.1f, 1}, end{0.2f, 0.8f, 0.35f, 1};  // the template's colours

    std::vector<float> fills;
    double fullAt = -1, loadedAt = -1;
    bool curtainLowered = false;
    // Up to 600 frames, 10 s of game time; -1 in loadedAt means the game scene has not come up
    // yet.
    for (int frame = 0; frame < 600 && loadedAt < 0; ++frame) {
        RunFrames(1);
        const double now = engine::Time().unscaledTime;
        // Has to come before the bar is read: the loading screen goes with the scene change, and
        // bar and effect point into it.
        if (scene_flow::ActiveScene() == "MainGame") {
            loadedAt = now;
            break;
        }
        const float fill = bar->fillAmount;
        fills.push_back(fill);
        if (fill > 0) {
            // At fill 0.5 this gives red 0.575, green 0.675 and blue 0.225, halfway between the
            // two colours.
            const glm::vec4 blend = start + (end - start) * fill;
            for (int c = 0; c < 4; ++c) EXPECT_NEAR(bar->color[c], blend[c], 1e-5f) << "fill " << fill;
        }
        // fullAt keeps the first full frame only, since the 1.2 s are measured from there.
        if (fullAt < 0 && fill >= 1.0f) {
            fullAt = now;
            EXPECT_TRUE(effect->activeSelf());
        }
        // Any frame outside the Clear state after the bar is full counts as the curtain moving.
        if (fullAt >= 0 && !effect->GetComponent<engine::Animator>()->IsInState("Clear")) curtainLowered = true;
    }
    // Both times must have been set, or the difference below would be taken from -1.
    ASSERT_GT(fullAt, 0) << "the bar never filled";
    ASSERT_GT(loadedAt, 0) << "the game scene never loaded";
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    EXPECT_THAT(fills, ::testing::Contains(::testing::AllOf(::testing::Gt(0.0f), ::testing::Lt(1.0f))))
        << "the bar moves in steps while the pool builds";
    // 1.2 s after the full bar the load starts; it takes a few frames to switch.
    EXPECT_GE(loadedAt - fullAt, 1.2 - 1e-6);
    // 0.25 s is 15 frames of slack for the scene switch.
    EXPECT_LE(loadedAt - fullAt, 1.2 + 0.25);
    EXPECT_TRUE(curtainLowered) << "the curtain comes down over the full bar";
}

TEST_F(StartUpTest, ThePoolsLiveOnInTheGameScene) {
    store->SetInt("IsOpened", 1);
    Launch();
    ASSERT_TRUE(RunUntilScene("MainGame"));
    RunFrames(2);
    ASSERT_NE(Modules::poolTerrains, nullptr);
    ASSERT_NE(Modules::poolOthers, nullptr);
    // A pointer that is not null does not yet prove a living object, so destruction is asked for
    // separately.
    EXPECT_FALSE(Modules::poolTerrains->IsDestroyed());
    EXPECT_FALSE(Modules::poolOthers->IsDestroyed());
    EXPECT_EQ(scene().FindRoot("Loading"), nullptr) << "the loading screen itself goes";
    auto* pool = Modules::poolTerrains->GetComponent<CreatePoolTerrains>();
    ASSERT_EQ(pool->listUseTerrain.size(), 1u);
    EXPECT_EQ(pool->listUseTerrain[0].listTerrain.size(), PoolSize());
    for (const TerrainInformation* segment : pool->listUseTerrain[0].listTerrain) EXPECT_NE(segment, nullptr);
    engine::GameObject* camera = scene().FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    // The camera's controller must hold the pool built during loading, not a fresh one of its own.
    EXPECT_EQ(camera->GetComponent<TerrainController>()->poolTerrains, pool);
}

// ---- the game scene's start ----

TEST_F(StartUpTest, TheGameSceneLoadsTheSavedDataAndStampsTheRewardTimersOnce) {
    store->SetInt("IsOpened", 1);
    Launch();
    ASSERT_TRUE(RunUntilScene("MainGame"));
    RunFrames(1);
    EXPECT_EQ(store->GetInt("SaveTotalUseGame", -1), 1);
    EXPECT_EQ(Modules::totalUseGame, 1);
    EXPECT_EQ(Modules::totalKey, 0) << "the saved data replaced the initial values";
    EXPECT_EQ(Modules::totalHeadStart, 3);
    ASSERT_NE(Modules::listResources, nullptr);
    EXPECT_EQ(Modules::listResources->name(), "ListResources");
    EXPECT_EQ(Modules::audioSource.size(), 6u);
    const engine::LocalDateTime skis = Modules::LoadOldDateTime("GetSkis");
    const engine::LocalDateTime key = Modules::LoadOldDateTime("GetKey");
    EXPECT_EQ(skis.day, kFirstDay.day);
    EXPECT_EQ(key.day, kFirstDay.day);

    // A different day, so a timer stamped again would no longer equal the one read above.
    Launch(engine::LocalDateTime{2026, 4, 20, 8, 0, 0});
    ASSERT_TRUE(RunUntilScene("MainGame"));
    EXPECT_EQ(store->GetInt("SaveTotalUseGame", -1), 2);
    EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), skis) << "a later launch leaves the timers alone";
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), key);
}

// One starting count and what a launch makes of it: the new count and whether the reward timers
// are stamped.
struct LaunchCount {
    int stored;  // INT_MIN: absent
    int after;
    bool stamps;
};

class LaunchCounting : public StartUpTest, public ::testing::WithParamInterface<LaunchCount> {};

TEST_P(LaunchCounting, CountsUpToAThousand) {
    if (GetParam().stored != INT_MIN) store->SetInt("SaveTotalUseGame", GetParam().stored);
    Launch();
    // No frame runs after this, so counting and stamping must happen as the component is added.
    scene().CreateObject("Loader")->AddComponent<LoadDataGame>();
    EXPECT_EQ(store->GetInt("SaveTotalUseGame", -1), GetParam().after);
    EXPECT_EQ(Modules::totalUseGame, GetParam().after);
    EXPECT_EQ(store->HasKey("GetSkisYear"), GetParam().stamps);
    EXPECT_EQ(store->HasKey("GetKeySecond"), GetParam().stamps);
}

// Timers are stamped just where the count becomes 1. A negative count starts over: -3 gives 1.
// From 1000 the count stays put, and INT_MAX comes down to 1000 instead of overflowing by one
// more.
INSTANTIATE_TEST_SUITE_P(Cases, LaunchCounting,
                         ::testing::Values(LaunchCount{INT_MIN, 1, true}, LaunchCount{0, 1, true},
                                           LaunchCount{1, 2, false}, LaunchCount{999, 1000, false},
                                           LaunchCount{1000, 1000, false}, LaunchCount{INT_MAX, 1000, false},
                                           LaunchCount{-3, 1, true}));

TEST_F(StartUpTest, TheDevicesLanguageIsTakenAtTheGate) {
    // Set before Launch because the gate takes the language at the start; Russian maps to index 1.
    engine::device::SetLanguage(engine::SystemLanguage::Russian);
    Launch();
    RunFrames(1);
    EXPECT_EQ(Modules::indexLanguage, 1);
}

} // namespace
} // namespace startuptest
