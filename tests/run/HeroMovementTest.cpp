// Lanes, the move queue, jumps, rolls and landings, played on small test segments.
#include <cmath>

#include "RunFixture.h"
#include "engine/scene/Layers.h"
#include "engine/sdk/ServiceCalls.h"

namespace runtest {
namespace {

class HeroMovementTest : public RunTest {
protected:
    bool Landed() const { return hero->doneJumpHero && !hero->checkFalling && std::abs(HeroY()) < 0.3f; }
};

TEST_F(HeroMovementTest, ASwipeScriptReachesEachLaneInAboutAFifthOfASecondAndZStaysZero) {
    OpenRoad();
    // Plain seconds since the start: the run starts in the second frame.
    UseScript("0.55 swipe left\n1.55 swipe right\n2.55 swipe right\n");
    StartRun();
    RunSeconds(0.5);
    EXPECT_NEAR(HeroX(), 0, 1e-3f);
    // The swipe's drag crosses the threshold within its 0.05 s; the move then takes 5 / 25 s.
    const double reached = RunUntil([&] { return hero->numberLaneOld == -1; }, 1.0);
    EXPECT_GT(reached, 0.18);
    EXPECT_LT(reached, 0.3);
    EXPECT_NEAR(HeroX(), -5, 1e-3f);
    RunSeconds(1.0);
    EXPECT_NEAR(HeroX(), 0, 1e-3f);
    RunSeconds(1.3);
    EXPECT_NEAR(HeroX(), 5, 1e-3f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(maxAbsZ, 0.0f);  // at every frame's end
}

TEST_F(HeroMovementTest, ActionsOutsidePlayAreDroppedNotQueued) {
    OpenRoad();
    StartRun();
    Modules::statusGame = StatusGame::start;
    hero->MoveLeft(true);
    hero->MoveUp(true);
    RunSeconds(0.5);
    EXPECT_EQ(hero->addMoreMove, QueuedMove::none);
    EXPECT_NEAR(HeroX(), 0, 1e-3f);
    EXPECT_TRUE(hero->doneJumpHero);
}

TEST_F(HeroMovementTest, TheQueueKeepsOnlyTheLastRefusedSwipeAndRunsItWhenTheLaneChangeEnds) {
    OpenRoad();
    StartRun();
    RunSeconds(0.2);
    hero->MoveLeft(true);
    RunFrames(3);
    hero->MoveLeft(true);   // queued
    hero->MoveRight(true);  // replaces it
    EXPECT_EQ(hero->addMoreMove, QueuedMove::right);
    float leftmost = 0;
    RunUntil([&] {
        leftmost = std::min(leftmost, HeroX());
        return false;
    }, 0.6);
    EXPECT_NEAR(HeroX(), 0, 1e-3f);  // left, then the queued right at once
    EXPECT_NEAR(leftmost, -5, 1e-3f);
    EXPECT_EQ(hero->addMoreMove, QueuedMove::none);
}

TEST_F(HeroMovementTest, AQueuedLeftInTheLeftLaneIsDroppedForGood) {
    OpenRoad();
    StartRun();
    RunSeconds(0.2);
    hero->MoveLeft(true);
    RunFrames(3);
    hero->MoveLeft(true);  // queued during the move into lane -1
    float leftmost = 0;
    RunUntil([&] {
        leftmost = std::min(leftmost, HeroX());
        return false;
    }, 0.4);
    EXPECT_NEAR(HeroX(), -5, 1e-3f);
    EXPECT_GE(leftmost, -5.0f - 1e-3f) << "never on towards the wall";
    EXPECT_EQ(Modules::statusGame, StatusGame::play) << "no bump at the wall, so no catch";
    EXPECT_EQ(hero->addMoreMove, QueuedMove::none);
    // A landing drains the queue: nothing is left to move the hero later.
    hero->MoveUp(true);
    RunUntil([&] { return Landed(); }, 2.0);
    RunSeconds(0.3);
    EXPECT_NEAR(HeroX(), -5, 1e-3f);
}

TEST_F(HeroMovementTest, ADirectSwipeIntoTheSideWallBouncesBackToTheLane) {
    OpenRoad();
    StartRun();
    Modules::distanceEnemy = 2;  // far: the bump is a stumble, not a catch
    hero->MoveLeft(false);
    RunSeconds(0.4);
    ASSERT_NEAR(HeroX(), -5, 1e-3f);
    hero->MoveLeft(false);  // out of the lane towards x = -10: the wall stands at -7.5
    float leftmost = 0;
    const auto bounced = [&](bool done) {
        return [&, done] {
            leftmost = std::min(leftmost, HeroX());
            return hero->doneBackHero == done;
        };
    };
    ASSERT_GT(RunUntil(bounced(false), 1.0), 0);
    ASSERT_GT(RunUntil(bounced(true), 1.0), 0);
    EXPECT_LT(leftmost, -6.5f);
    EXPECT_GT(leftmost, -7.6f);
    EXPECT_NEAR(HeroX(), -5, 1e-3f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::distanceEnemy, 1);        // a stumble brings the chaser closer
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1); // the track runs again once the bounce ends
    EXPECT_EQ(maxAbsZ, 0.0f);  // at every frame's end
}

TEST_F(HeroMovementTest, ASwipeOutOfTheOuterLaneAtTheTopOfAJumpBouncesOffTheWallNotOverIt) {
    OpenRoad();
    StartRun();
    Modules::distanceEnemy = 2;
    hero->MoveLeft(false);
    RunSeconds(0.4);
    ASSERT_NEAR(HeroX(), -5, 1e-3f);
    hero->MoveUp(false);
    ASSERT_GT(RunUntil([&] { return HeroY() > 2.6f; }, 1.0), 0);  // above the 2.5-high wall
    hero->MoveLeft(false);
    float leftmost = 0, lowest = 0;
    RunUntil([&] {
        leftmost = std::min(leftmost, HeroX());
        lowest = std::min(lowest, HeroY());
        return false;
    }, 2.0);
    EXPECT_GE(leftmost, -8.5f);  // never past the wall's outer face
    EXPECT_GT(lowest, -0.5f);
    EXPECT_NEAR(HeroX(), -5, 1e-3f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::distanceEnemy, 1);  // the wall's bump is a stumble like any side hit
}

TEST_F(HeroMovementTest, AJumpTakesAboutSevenTenthsOfASecondAndALaneChangeCarriesOnDuringIt) {
    OpenRoad();
    StartRun();
    RunSeconds(0.3);
    hero->MoveUp(true);
    hero->MoveRight(true);  // a lane change in the air goes ahead
    float top = 0;
    const double landed = RunUntil([&] {
        top = std::max(top, HeroY());
        return Landed();
    }, 2.0);
    EXPECT_GT(landed, 0.6);
    EXPECT_LT(landed, 0.85);
    EXPECT_NEAR(top, 3.0f, 0.01f);
    EXPECT_NEAR(HeroX(), 5, 1e-3f);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
}

// Each obstacle in the hero's lane, met with each answer.
struct ObstacleCase {
    const char* name;
    Obstacle obstacle;
    int action;  // 0 none, 3 jump, 4 roll
    StatusGame expected;
};

class HeroObstacleTest : public HeroMovementTest, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(HeroObstacleTest, MeetsTheObstacle) {
    const ObstacleCase& c = GetParam();
    OpenRoad({c.obstacle});
    StartRun();
    // The obstacle is 20 + z ahead - 20 = z ahead; act when it is 5 ahead.
    RunSeconds((c.obstacle.z - 20 - 5) / 15.0);
    if (c.action == 3) hero->MoveUp(false);
    if (c.action == 4) hero->MoveDown(false);
    RunSeconds(1.5);
    EXPECT_EQ(Modules::statusGame, c.expected);
    if (c.expected == StatusGame::play) {
        EXPECT_EQ(hero->statusHero, StatusHero::run);
        EXPECT_NEAR(HeroY(), 0, 0.3f);
    } else {
        EXPECT_EQ(hero->statusHero, StatusHero::fallA);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lanes, HeroObstacleTest,
    ::testing::Values(ObstacleCase{"LowBarrierRunInto", LowBarrier(0, 35), 0, StatusGame::over},
                      ObstacleCase{"LowBarrierJumpedOver", LowBarrier(0, 35), 3, StatusGame::play},
                      ObstacleCase{"HighBarrierRunInto", HighBarrier(0, 35), 0, StatusGame::over},
                      ObstacleCase{"HighBarrierRolledUnder", HighBarrier(0, 35), 4, StatusGame::play}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroMovementTest, LandsOnTopOfALowBlockRunsAlongItAndDropsOffItsEnd) {
    OpenRoad({LowBlock(0, 31, 12)});  // its front 5 ahead of the hero after the first frames
    StartRun();
    RunSeconds(1.0 / 15.0);
    hero->MoveUp(false);
    const double onTop = RunUntil([&] { return hero->doneJumpHero && !hero->checkFalling && std::abs(HeroY() - 1.2f) < 0.25f; }, 1.5);
    ASSERT_GT(onTop, 0);
    RunSeconds(0.1);
    EXPECT_NEAR(HeroY(), 1.2f, 0.25f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    RunSeconds(1.5);  // past its end, back on the road
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_NEAR(HeroY(), 0, 0.3f);
}

TEST_F(HeroMovementTest, RollingInTheAirCancelsTheJumpAndDropsFast) {
    OpenRoad();
    StartRun();
    RunSeconds(0.3);
    hero->MoveUp(false);
    RunSeconds(0.2);
    ASSERT_GT(HeroY(), 1.5f);
    hero->MoveDown(false);
    EXPECT_FALSE(hero->mesStartJump);
    EXPECT_TRUE(hero->doneJumpHero);
    EXPECT_TRUE(hero->isDown);
    EXPECT_FLOAT_EQ(hero->myCollider->localScale().y, hero->originScaleY * 0.5f);
    // Pushed down at 20 × speedGame × numSpeedAct: on the ground within a tenth of a second.
    EXPECT_GT(RunUntil([&] { return HeroY() < 0.2f; }, 0.5), 0);
    EXPECT_LT(RunUntil([&] { return HeroY() < 0.2f; }, 0.5), 0.12);
    // The roll ends with its clip and the collider comes back.
    RunSeconds(1.0);
    EXPECT_FALSE(hero->isDown);
    EXPECT_FLOAT_EQ(hero->myCollider->localScale().y, hero->originScaleY);
}

TEST_F(HeroMovementTest, AJumpOrALaneChangeEndsARollAtOnce) {
    OpenRoad();
    StartRun();
    RunSeconds(0.3);
    hero->MoveDown(false);
    RunFrames(2);
    hero->MoveLeft(false);
    EXPECT_FALSE(hero->isDown);
    EXPECT_FLOAT_EQ(hero->myCollider->localPosition().y, hero->originPointY);
}

TEST_F(HeroMovementTest, RunningOffAnEdgeFallsAndLandsOnTheGroundBelow) {
    AddSegment(-20, 30);
    engine::GameObject* lower = AddSegment(10, 60, {}, false);
    engine::GameObject* floor = scene.CreateObject("Floor", lower);
    floor->SetLayer(engine::NameToLayer("MCG-Terrain"));
    floor->SetLocalPosition({0, -10.5f, 0});
    floor->SetLocalScale({15, 1, 60});
    floor->AddComponent<engine::BoxCollider>();
    StartRun();
    EXPECT_GT(RunUntil([&] { return hero->statusHero == StatusHero::fall; }, 2.0), 0);
    EXPECT_TRUE(hero->checkFalling);
    EXPECT_GT(RunUntil([&] { return hero->statusHero == StatusHero::run; }, 3.0), 0);
    EXPECT_FALSE(hero->checkFalling);
    EXPECT_NEAR(HeroY(), -10, 0.3f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(HeroMovementTest, FallingOutOfTheWorldEndsTheRunWithoutASaveMeOffer) {
    AddSegment(-20, 30);
    AddSegment(10, 60, {}, false);  // nothing below
    StartRun();
    EXPECT_GT(RunUntil([&] { return Modules::statusGame == StatusGame::over; }, 6.0), 0);
    EXPECT_LT(HeroY(), -50);
    EXPECT_TRUE(Modules::showScorePlay);  // the game-over handling ran
    RunSeconds(4.0);
    EXPECT_FALSE(saveMeBox->activeSelf());
    EXPECT_EQ(engine::services::CallCount("MessageSaveMe", "StartShowMessage"), 0);
}

TEST_F(HeroMovementTest, TheCeilingProbeLocksTheHeadStartOnlyUnderARoof) {
    engine::GameObject* road = AddSegment(-20, 40);
    AddSegment(20, 40);
    StartRun();
    RunSeconds(0.6);
    EXPECT_TRUE(Modules::allowUseHoverbike);
    engine::GameObject* roof = scene.CreateObject("Roof", road);
    roof->SetLayer(engine::NameToLayer("MCG-Terrain"));
    roof->SetLocalPosition({0, 8.5f, 0});
    roof->SetLocalScale({15, 1, 40});
    roof->AddComponent<engine::BoxCollider>();
    RunSeconds(0.6);
    EXPECT_FALSE(Modules::allowUseHoverbike);
    EXPECT_NEAR(hero->GetGroundNear(), 0, 1e-3f);
    RunSeconds(2.0);  // the roofed segment has passed
    EXPECT_TRUE(Modules::allowUseHoverbike);
}

} // namespace
} // namespace runtest
