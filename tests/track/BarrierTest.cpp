// Barrier set-up on a placed segment: whether an obstacle shows, what stands in for it, and
// the trap piece put back when it is enabled again.
#include "TrackFixture.h"
#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "track/BarrierController.h"
#include "track/BarrierInformation.h"
#include "track/BonusRoadDown.h"

namespace tracktest {
namespace {

// Builds obstacles by hand in the scene of the TrackTest base, puts the game state they react to
// into the static fields of Modules, calls CallStart directly and reads which objects are active
// afterwards. Those fields are shared by the barriers in a test, so a test has to set the ones it
// depends on before each CallStart. The trap test takes another path: it switches the object off
// and on, and so exercises the enabling of the component instead.
class BarrierTest : public TrackTest {
protected:
    // The length is spread evenly around z, so the front lies at z - length / 2: z 40 with length
    // 20 puts it at 30. With percentShow left at 100 chance plays no part, and only the game state
    // decides.
    engine::GameObject* Barrier(float z, float length, int percentShow = 100) {
        engine::GameObject* root = scene.CreateObject("Train");
        root->SetPosition({0, 0, z});
        auto* controller = root->AddComponent<BarrierController>();
        controller->lengthBarrier = length;
        controller->percentShow = percentShow;
        return root;
    }
};

TEST_F(BarrierTest, TheParentBarrierIsTheObstacleItselfUnlessContentNamesOne) {
    std::string error;
    // Body names its parent through "..", while Post names nothing and so shows the fallback to
    // the object itself. Post also leaves out typeFalling, so the value checked below is the one
    // the component has without content.
    const auto t = engine::ParseTemplate(
        {{"name", "Gate"},
         {"children",
          {{{"name", "Body"}, {"components", {{{"type", "BarrierInformation"}, {"parentBarrier", ".."}}}}},
           {{"name", "Post"}, {"components", {{{"type", "BarrierInformation"}, {"typeBarrier", "slowSpeed"}}}}}}}},
        "test", error);
    ASSERT_TRUE(t) << error;
    engine::GameObject* gate = scene.Instantiate(*t);
    EXPECT_EQ(gate->Find("Body")->GetComponent<BarrierInformation>()->parentBarrier, gate);
    const auto* post = gate->Find("Post")->GetComponent<BarrierInformation>();
    EXPECT_EQ(post->parentBarrier, gate->Find("Post"));
    EXPECT_EQ(post->typeBarrier, TypeBarrier::slowSpeed);
    EXPECT_EQ(post->typeFalling, TypeFalling::back);
}

TEST_F(BarrierTest, SetUpShowsOrHidesByStateDistanceFlightAndGuide) {
    struct Case {
        const char* what;
        StatusGame status;
        float z, length;
        bool flying, guide, shown;
    };
    // The two middle menu cases sit on either side of the take-off limit: z 40 gives a front at
    // 30, which hides, and z 41 gives 31, which shows. The two flight cases share z 50, so only
    // the length of 3 or 20 separates them.
    const Case cases[] = {
        {"play, close by", StatusGame::play, 5, 20, false, false, true},
        {"menu, front within take-off", StatusGame::menu, 40, 20, false, false, false},  // front at 30
        {"menu, front beyond take-off", StatusGame::menu, 41, 20, false, false, true},
        {"start, close by", StatusGame::start, 10, 2, false, false, false},
        {"bonus road on", StatusGame::bonusEffect, 5, 2, false, false, false},
        {"over", StatusGame::over, 100, 2, false, false, false},
        {"flight, short obstacle", StatusGame::play, 50, 3, true, false, false},
        {"flight, long obstacle", StatusGame::play, 50, 20, true, false, true},
        {"guide", StatusGame::play, 50, 20, false, true, false},
    };
    // The static fields keep their values between cases, so all three are written each time, even
    // when a case does not care about them.
    for (const Case& c : cases) {
        Modules::statusGame = c.status;
        Modules::useRocket = c.flying;
        Modules::gameGuide = c.guide ? "YES" : "NO";
        engine::GameObject* barrier = Barrier(c.z, c.length);
        barrier->GetComponent<BarrierController>()->CallStart();
        EXPECT_EQ(barrier->activeSelf(), c.shown) << c.what;
        EXPECT_EQ(barrier->GetComponent<BarrierController>()->startNow, c.shown) << c.what;
    }
    // The loop hid this same barrier, at 5 with length 2, in the same state without touching
    // useBonus, so that flag makes the difference here. The guide has to be set back to NO because
    // the last case left it at YES.
    Modules::useBonus = true;
    Modules::statusGame = StatusGame::bonusEffect;
    Modules::useRocket = false;
    Modules::gameGuide = "NO";
    engine::GameObject* onRoad = Barrier(5, 2);
    onRoad->GetComponent<BarrierController>()->CallStart();
    EXPECT_TRUE(onRoad->activeSelf());
}

TEST_F(BarrierTest, AnObstacleThatDoesNotShowGivesWayToItsAlternative) {
    Play();
    engine::GameObject* always = Barrier(50, 2, 100);
    engine::GameObject* lights = scene.CreateObject("Lights", always);
    always->GetComponent<BarrierController>()->listLights = lights;
    // Set beforehand so that the check below proves CallStart clears it.
    always->GetComponent<BarrierController>()->statusPlay = true;
    always->GetComponent<BarrierController>()->CallStart();
    EXPECT_TRUE(always->activeSelf());
    EXPECT_FALSE(lights->activeSelf());
    EXPECT_FALSE(always->GetComponent<BarrierController>()->statusPlay);

    engine::GameObject* never = Barrier(50, 2, 0);
    engine::GameObject* coins = scene.CreateObject("Coins");
    coins->SetActive(false);
    std::vector<CountingPiece*> pieces;
    // The coins and their parent all start inactive, so CallStart has to activate both levels for
    // the checks to hold.
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* coin = scene.CreateObject("Coin", coins);
        coin->SetActive(false);
        pieces.push_back(coin->AddComponent<CountingPiece>());
    }
    auto* controller = never->GetComponent<BarrierController>();
    controller->objectOther = coins;
    // A percentShow of 0 must fail on every draw, hence the repeats on one controller. Each piece
    // must then count exactly 20 starts: one per placement, also when the coins are already active
    // from the one before.
    for (int placement = 0; placement < 20; ++placement) controller->CallStart();
    EXPECT_FALSE(never->activeSelf());
    EXPECT_TRUE(coins->activeSelf());
    for (CountingPiece* piece : pieces) {
        EXPECT_TRUE(piece->gameObject().activeSelf());
        EXPECT_EQ(piece->starts, 20);
    }
    controller->ResetBarrier();
    EXPECT_FALSE(controller->startNow);
}

TEST_F(BarrierTest, ATrapIsIdleWithItsPieceBackWhenEnabledAgain) {
    engine::GameObject* tile = scene.CreateObject("Tile");
    // The tile gets its place before the trap is added, and this is the place the trap must later
    // return to.
    tile->SetLocalPosition({5, -0.5f, 12});
    auto* trap = tile->AddComponentConfigured<BonusRoadDown>([&](BonusRoadDown& t) { t.parentTran = tile; });
    tile->SetLocalPosition({5, -140, 12});  // the drop of the last run
    trap->statusRun = true;
    trap->startRunTrap = true;
    trap->runTrap = 2;
    EXPECT_TRUE(trap->GetStatusTrap());
    tile->SetActive(false);
    tile->SetActive(true);
    EXPECT_EQ(tile->localPosition(), glm::vec3(5, -0.5f, 12));
    EXPECT_FALSE(trap->statusRun);
    EXPECT_FALSE(trap->GetStatusTrap());
    EXPECT_EQ(trap->runTrap, 0.0f);
}

} // namespace
} // namespace tracktest
