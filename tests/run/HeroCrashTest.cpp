// Side bumps, stumbles and the chaser's catch, crashes and their save-me offer, the hoverboard
// absorbing a hit, and the end of a race.
#include "RunFixture.h"
#include "engine/anim/Animation.h"
#include "engine/sdk/ServiceCalls.h"

namespace runtest {
namespace {

class HeroCrashTest : public RunTest {
protected:
    // Moves left into a tall block standing beside the hero in lane -1: a side bump.
    void BumpLeft() {
        hero->MoveLeft(false);
        RunUntil([&] { return !hero->doneBackHero; }, 1.0);
        RunUntil([&] { return hero->doneBackHero; }, 1.0);
    }
    int SaveMeOffers() const { return engine::services::CallCount("MessageSaveMe", "StartShowMessage"); }
};

TEST_F(HeroCrashTest, ASideBumpIsAStumbleThatBringsTheChaserNearAndASecondOneIsACatch) {
    AddSegment(-20, 140, {SideBlock(-1, 70, 130)});  // beside the hero for the next seven seconds
    StartRun();
    Modules::distanceEnemy = 2;  // as after the first seconds of a run
    RunSeconds(2.0);             // the chaser glides far and hides
    ASSERT_FALSE(chaser->gameObject().children().front()->activeSelf());

    BumpLeft();
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_NEAR(HeroX(), 0, 1e-3f);
    RunSeconds(1.5);  // the chaser glides near, shown, with the near siren
    EXPECT_NEAR(chaser->gameObject().position().z, chaser->pointZNear, 1e-3f);
    EXPECT_TRUE(chaser->gameObject().children().front()->activeSelf());

    hero->MoveLeft(false);  // within timeFarEnemy of the first: caught
    ASSERT_GT(RunUntil([&] { return Modules::statusGame == StatusGame::over; }, 1.0), 0);
    RunFrames(1);
    EXPECT_TRUE(chaser->aniEnemy->IsPlaying(chaser->aniAttack));
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(hero->statusHero, StatusHero::fallC);
    EXPECT_EQ(Modules::distanceEnemy, 0);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieCatch);
    EXPECT_NEAR(chaser->gameObject().position().z, chaser->pointZNear, 1e-3f);
    RunSeconds(2.85);
    EXPECT_FALSE(saveMeBox->activeSelf());
    RunSeconds(0.2);  // the catch offers the save-me after 3 s
    EXPECT_TRUE(saveMeBox->activeSelf());
    EXPECT_EQ(SaveMeOffers(), 1);
}

TEST_F(HeroCrashTest, TheChaserDropsBackAfterTimeFarEnemyAndPendingRaisesStack) {
    OpenRoad();
    StartRun();  // near at the start
    RunSeconds(5.1);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    // Two stumbles far apart in time: each schedules its own raise.
    hero->ColliderObjectSlowSpeed();
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, Modules::speedSlowCollider);
    hero->RemoveSpeedSlow();
    RunSeconds(5.1);
    EXPECT_EQ(Modules::distanceEnemy, 2);
}

TEST_F(HeroCrashTest, RunningIntoConesWithNoInputAfterwardsSlowsTheRunOnlyForAMoment) {
    // Cones ahead in the hero's lane: a slow-down stumble, and then no swipe at all.
    const Obstacle cones{0, 30, {4.1f, 0.8f, 1.0f}, 0, TypeBarrier::slowSpeed};
    OpenRoad({cones});
    engine::GameObject* conesObject = scene.Find("Obstacle");
    ASSERT_NE(conesObject, nullptr);
    StartRun();
    Modules::distanceEnemy = 2;
    ASSERT_GT(RunUntil([] { return Modules::speedAddMoreUse < 1.0f; }, 2.0), 0);
    EXPECT_EQ(Modules::distanceEnemy, 1);
    const double stood = RunUntil([] { return Modules::speedAddMoreUse >= 1.0f; }, 3.0);
    EXPECT_GT(stood, 0.3);
    EXPECT_LT(stood, 1.0);
    RunSeconds(1.0);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_LT(conesObject->position().z, -5.0f);  // the track moved on: the cones are behind
    EXPECT_EQ(Modules::distanceEnemy, 1);          // the chaser came closer all the same
}

TEST_F(HeroCrashTest, AStumbleDuringTheGuideChangesNothing) {
    OpenRoad();
    StartRun();
    Modules::gameGuide = "YES";
    hero->ColliderObjectSlowSpeed();
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

// Each crash kind: the hero's state, its clip and when the save-me offer comes.
struct CrashCase {
    TypeFalling kind;
    StatusHero status;
    TypeAniRun clip;
    double delay;
};

class CrashKindTest : public HeroCrashTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashKindTest, SetsTheStateClipAndOfferDelay) {
    const CrashCase& c = GetParam();
    OpenRoad();
    StartRun();
    RunSeconds(0.2);
    hero->ColliderWithBarrier(c.kind);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(hero->statusHero, c.status);
    EXPECT_EQ(hero->mesAniRunNow, c.clip);
    RunSeconds(c.delay - 0.05);
    EXPECT_EQ(SaveMeOffers(), 0);
    RunSeconds(0.1);
    EXPECT_EQ(SaveMeOffers(), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CrashKindTest,
                         ::testing::Values(CrashCase{TypeFalling::front, StatusHero::fallA, TypeAniRun::dieFront, 1.0},
                                           CrashCase{TypeFalling::back, StatusHero::fallA, TypeAniRun::dieBack, 1.0},
                                           CrashCase{TypeFalling::backScene, StatusHero::fallB,
                                                     TypeAniRun::dieBackScene, 2.0},
                                           CrashCase{TypeFalling::policeCatch, StatusHero::fallC, TypeAniRun::dieCatch,
                                                     3.0}));

TEST_F(HeroCrashTest, ACrashAfterTheRunEndedNeitherReplaysNorRetimesTheOffer) {
    OpenRoad();
    StartRun();
    RunSeconds(0.2);
    hero->ColliderWithBarrier(TypeFalling::front);
    RunSeconds(0.8);
    hero->ColliderWithBarrier(TypeFalling::backScene);  // e.g. the bounce meeting a barrier
    EXPECT_EQ(hero->statusHero, StatusHero::fallA);
    RunSeconds(0.3);  // 1.1 s after the first crash
    EXPECT_EQ(SaveMeOffers(), 1);
    RunSeconds(3.0);
    EXPECT_EQ(SaveMeOffers(), 1);
}

TEST_F(HeroCrashTest, AFrontCrashIntoTheSceneryShowsTheCrackedGlassOnceTheClipEnds) {
    OpenRoad();
    engine::GameObject* crack = scene.CreateObject("CrackGlass");
    crack->SetActive(false);
    Modules::panelCrackGlass = crack;
    StartRun();
    RunSeconds(0.2);
    hero->ColliderWithBarrier(TypeFalling::backScene);
    EXPECT_FLOAT_EQ(camera->timeFollow, 0.01f);  // the camera snaps to the hero
    RunSeconds(0.5);
    EXPECT_FALSE(crack->activeSelf());  // the crash clip still plays
    RunSeconds(1.0);
    EXPECT_TRUE(crack->activeSelf());
    EXPECT_FLOAT_EQ(camera->timeFollow, camera->originTimeFollow);
}

TEST_F(HeroCrashTest, TheHoverboardAbsorbsOneHeadOnHitThenTheNextOneCrashes) {
    OpenRoad({LowBarrier(0, 30), LowBarrier(0, 38)});
    StartRun();
    const int boards = Modules::totalSkis;
    RunSeconds(0.1);
    hero->UseSkis();
    EXPECT_TRUE(Modules::useSkis);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runSkis);
    EXPECT_EQ(Modules::totalSkis, boards - 1);
    hero->UseSkis();  // one at a time
    EXPECT_EQ(Modules::totalSkis, boards - 1);

    RunSeconds((30 - 20) / 15.0 + 0.1);  // the first barrier reaches the hero
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FALSE(Modules::useSkis);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    // The clearing hid the barriers around the hero, the next one too; a new one ahead is met.
    AddSegment(20, 40, {LowBarrier(0, 10)});
    RunSeconds(2.5);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(hero->statusHero, StatusHero::fallA);
}

TEST_F(HeroCrashTest, WithTheHoverboardAStumbleAtDistanceOneCostsTheBoardNotTheRun) {
    OpenRoad();
    StartRun();  // near: distanceEnemy 1
    RunSeconds(0.1);
    hero->UseSkis();
    hero->ColliderObjectSlowSpeed();
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FALSE(Modules::useSkis);
    EXPECT_EQ(Modules::distanceEnemy, 2);
}

TEST_F(HeroCrashTest, TheEndOfARaceFreezesTheHero) {
    OpenRoad();
    StartRun();
    RunSeconds(0.2);
    hero->SetStopGame();
    EXPECT_EQ(Modules::statusGame, StatusGame::stop);
    EXPECT_EQ(hero->statusHero, StatusHero::fallB);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::idleMenu);
    EXPECT_FLOAT_EQ(hero->aniHero->State("Idle")->speed, 1.0f);  // capped at 1
    hero->ColliderWithBarrier(TypeFalling::front);
    RunSeconds(3.5);
    EXPECT_EQ(Modules::statusGame, StatusGame::stop);
    EXPECT_EQ(SaveMeOffers(), 0);
}

} // namespace
} // namespace runtest
