// The chaser's delayed copy of the hero and its near and far glides; the run camera taking
// over from the menu animation, its roof rule and its smoothing.
#include <cmath>

#include "RunFixture.h"
#include "engine/anim/Animator.h"
#include "engine/base/Time.h"

namespace runtest {
namespace {

class ChaserTest : public RunTest {
protected:
    void SetUp() override {
        AddSegment(-20, 200);
        StartRun();
    }
    void Steps(int steps) {
        const std::int64_t end = engine::Time().stepCount + steps;
        while (engine::Time().stepCount < end) RunFrames(1);
    }
};

TEST_F(ChaserTest, ReplaysTheHeroTenStepsBehindAndStaysPutBeforeThat) {
    const glm::vec3 start = chaser->gameObject().position();
    EXPECT_FLOAT_EQ(start.z, chaser->pointZNear);
    hero->MoveLeft(false);
    Steps(9);
    EXPECT_FLOAT_EQ(chaser->pointNewEnemy.x, start.x);  // nothing recorded long enough yet
    // From then on the target is where the hero was ten steps earlier.
    std::vector<float> heroX;
    for (int i = 0; i < 20; ++i) {
        Steps(1);
        heroX.push_back(HeroX());
    }
    EXPECT_EQ(chaser->stepHero.size(), 9u);
    EXPECT_NEAR(chaser->pointNewEnemy.x, heroX[heroX.size() - 10], 1e-4f);
    RunSeconds(0.5);
    EXPECT_NEAR(chaser->gameObject().position().x, -5, 0.05f);
}

TEST_F(ChaserTest, GlidesFarAndHidesThenNearAndShowsAndACatchStartsNoGlide) {
    engine::GameObject* model = chaser->gameObject().children().front();
    Modules::distanceEnemy = 2;
    RunFrames(1);
    EXPECT_TRUE(chaser->mesMoveNearFar);
    EXPECT_TRUE(model->activeSelf());  // hidden only once it is far
    RunSeconds(2.0);
    EXPECT_NEAR(chaser->gameObject().position().z, chaser->pointZFar, 1e-3f);
    EXPECT_FALSE(model->activeSelf());
    Modules::distanceEnemy = 1;
    RunFrames(1);
    EXPECT_TRUE(model->activeSelf());
    // A newer change before the glide ends turns it round from where it is.
    RunSeconds(0.5);
    const float midway = chaser->gameObject().position().z;
    Modules::distanceEnemy = 2;
    RunFrames(1);
    EXPECT_EQ(chaser->sightCheckMove, -1);
    EXPECT_LT(chaser->gameObject().position().z, midway);
    RunSeconds(2.0);
    Modules::distanceEnemy = 0;
    RunFrames(2);
    EXPECT_FALSE(chaser->mesMoveNearFar);
    EXPECT_EQ(chaser->oldDistanceEnemy, 2);
}

TEST_F(ChaserTest, APauseFreezesTheRecording) {
    Steps(5);
    engine::Time().timeScale = 0;
    RunSeconds(1.0);
    engine::Time().timeScale = 1;
    EXPECT_EQ(chaser->stepHero.size(), 5u);
}

class CameraTest : public RunTest {
protected:
    void SetUp() override { AddSegment(-20, 200); }
};

TEST_F(CameraTest, StaysUnderTheMenuAnimationUntilCameraMenuRunThenFollowsTheHero) {
    camera->CallStart();
    EXPECT_EQ(camera->gameObject().position(), camera->originPoint);
    Modules::statusGame = StatusGame::play;
    hero->ReStart();
    RunSeconds(1.0);
    EXPECT_FALSE(camera->mesStartFollow);
    EXPECT_EQ(camera->gameObject().position(), camera->originPoint);
    camera->gameObject().GetComponent<engine::Animator>()->SetTrigger("TriPlay");
    RunSeconds(0.3);
    EXPECT_TRUE(camera->mesStartFollow);
    EXPECT_FALSE(camera->gameObject().GetComponent<engine::Animator>()->enabled());
    hero->MoveRight(false);
    RunSeconds(2.0);
    const glm::vec3 expected = HeroPosition() + camera->originPoint;
    EXPECT_NEAR(camera->gameObject().position().x, expected.x, 0.05f);
    EXPECT_NEAR(camera->gameObject().position().y, expected.y, 0.05f);
    EXPECT_NEAR(camera->gameObject().eulerAngles().x, camera->originAngle.x, 0.1f);
}

// The height rule: only under a roof (the head start locked), never in a flight.
struct RoofCase {
    const char* name;
    bool allowHoverbike;
    bool flying;
    float heroY;
    float lowered;  // how much lower the camera sits than the full offset
};

class CameraRoofTest : public CameraTest, public ::testing::WithParamInterface<RoofCase> {};

TEST_P(CameraRoofTest, LowersTheOffsetByTheRule) {
    const RoofCase& c = GetParam();
    StartRun();
    RunSeconds(0.3);
    Modules::allowUseHoverbike = c.allowHoverbike;
    Modules::useRocket = c.flying;
    heroObject->SetPosition({0, c.heroY, 0});
    hero->onlyShowMenu = 1;  // holds still: no gravity, no run logic, no ceiling probe
    hero->CancelInvoke();
    heroObject->GetComponent<engine::Rigidbody>()->SetKinematic(true);
    camera->timeFollow = 0.02f;
    RunSeconds(1.0);
    EXPECT_NEAR(camera->gameObject().position().y, c.heroY + camera->originPoint.y - c.lowered, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Heights, CameraRoofTest,
                         ::testing::Values(RoofCase{"OpenSky", true, false, 4, 0},
                                           RoofCase{"UnderARoof", false, false, 4, 2.0f},
                                           RoofCase{"AtTheTopOfTheRule", false, false, 14, 0},
                                           RoofCase{"FlyingUnderARoof", false, true, 4, 0},
                                           RoofCase{"BelowTheBase", false, false, -8, (-8 + 20.7f) / 2.5f},
                                           RoofCase{"JustBelowTheBasicHeight", false, false, -3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, ASmoothingTimeOfZeroOrLessNeitherDivergesNorStops) {
    StartRun();
    RunSeconds(0.3);
    hero->MoveLeft(false);
    camera->timeFollow = -2.0f;  // the hero's height during a flight can make it so
    RunSeconds(1.0);
    const glm::vec3 p = camera->gameObject().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(p.x, HeroX() + camera->originPoint.x, 0.05f);
}

TEST_F(CameraTest, TurnsTheShortWayRoundThroughZeroDegrees) {
    camera->originAngle = {18, -2, 0};  // yaw just below 0 reads back as 358
    StartRun();
    RunSeconds(0.3);
    float farthest = 0;
    for (int i = 0; i < 60; ++i) {
        RunFrames(1);
        float yaw = camera->gameObject().eulerAngles().y;
        if (yaw > 180) yaw -= 360;
        farthest = std::max(farthest, std::abs(yaw));
    }
    EXPECT_LT(farthest, 2.5f);
}

TEST_F(CameraTest, ParkedItFollowsNothingUntilItsTimeIsUp) {
    StartRun();
    RunSeconds(0.3);
    camera->SetPointAngle({0, 19.5f, -5.5f}, {25, 0, 0}, 1.5f, 1.0f);
    hero->MoveRight(false);
    RunSeconds(1.0);
    EXPECT_NEAR(camera->gameObject().position().y, 19.5f, 1e-4f);
    RunSeconds(1.0);
    EXPECT_TRUE(camera->allowFollow);
    EXPECT_LT(camera->gameObject().position().y, 19.0f);
}

} // namespace
} // namespace runtest
