// The chaser's delayed copy of the hero and its near and far glides; the run camera taking
// over from the menu animation, its roof rule and its smoothing.
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "RunFixture.h"
#include "support/ScreenBox.h"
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

// Where the run camera shows things (see ScreenBox.h).
class CameraFramingTest : public RunTest {
protected:
    using ScreenBox = testsupport::ScreenBox;
    ScreenBox Project(glm::vec3 low, glm::vec3 high) const { return testsupport::Project(camera->gameObject(), low, high); }
    // The hero's figure: its collider, about a metre wide and two high.
    ScreenBox Hero() const {
        const glm::vec3 p = HeroPosition();
        return Project(p + glm::vec3(-0.45f, 0, -0.45f), p + glm::vec3(0.45f, 2.2f, 0.45f));
    }
    // The chaser's figure with its cap, a little taller than the hero.
    ScreenBox Chaser() const {
        const glm::vec3 p = chaser->gameObject().position();
        return Project(p + glm::vec3(-0.5f, 0, -0.5f), p + glm::vec3(0.5f, 2.8f, 0.5f));
    }
    // The hero's lane from the hero 40 units ahead, on the ground.
    ScreenBox LaneAhead() const {
        const float x = static_cast<float>(hero->numberLaneOld) * hero->moveLeftRight;
        return Project({x - 2.5f, 0, 0.5f}, {x + 2.5f, 0, 40});
    }
};

TEST_F(CameraFramingTest, TheHeroStaysInTheMiddleOfThePictureThroughLaneChangesJumpsAndRolls) {
    AddSegment(-20, 400);
    UseScript("0.6 swipe left\n0.9 swipe right\n1.2 swipe right\n1.5 swipe up\n1.6 swipe left\n"
              "2.4 swipe left\n2.5 swipe left\n3.0 swipe down\n3.1 swipe right\n3.5 swipe right\n"
              "3.7 swipe left\n4.4 swipe up\n4.5 swipe right\n5.4 swipe left\n5.6 swipe left\n");
    camera->CallStart();  // where the menu's animation hands over
    StartRun();
    float widest = 0;
    int laneChanges = 0, lane = 0;
    for (int frame = 0; frame < 7 * 60; ++frame) {
        RunFrames(1);
        if (!camera->mesStartFollow) continue;
        const ScreenBox box = Hero();
        widest = std::max({widest, std::abs(box.min.x), std::abs(box.max.x)});
        if (hero->numberLaneOld != lane) ++laneChanges, lane = hero->numberLaneOld;
    }
    EXPECT_GE(laneChanges, 8);
    EXPECT_LE(widest, 0.6f) << "the whole figure within the middle 60 % of the width";
}

// A long fall, as back from a balloon flight (a hundred units in four seconds, gathering
// speed): the camera comes down with the hero, who never leaves the picture.
TEST_F(CameraFramingTest, TheHeroStaysWhollyInThePictureThroughALongFall) {
    AddSegment(-20, 200);
    camera->CallStart();
    StartRun();
    RunSeconds(0.5);
    ASSERT_TRUE(camera->mesStartFollow);
    hero->onlyShowMenu = 1;  // moved by the test alone
    hero->CancelInvoke();
    heroObject->GetComponent<engine::Rigidbody>()->SetKinematic(true);
    heroObject->SetPosition({0, 100, 0});
    RunSeconds(2.0);  // the camera settles above it
    float lowest = 1, highest = -1;
    for (float y = 100, speed = 0; y > 0;) {
        speed += 12.0f / 60;
        y = std::max(0.0f, y - speed);
        heroObject->SetPosition({0, y, 0});
        RunFrames(1);
        const ScreenBox box = Hero();
        lowest = std::min(lowest, box.min.y);
        highest = std::max(highest, box.max.y);
    }
    EXPECT_GT(lowest, -1.0f) << "the feet stay above the bottom of the picture";
    EXPECT_LT(highest, 1.0f);
}

TEST_F(CameraFramingTest, TheNearChaserIsSeenWithoutHidingTheHeroOrItsLaneAhead) {
    AddSegment(-20, 400);
    UseScript("1.0 swipe left\n2.0 swipe right\n3.0 swipe right\n4.0 swipe left\n");
    camera->CallStart();
    StartRun();  // the chaser starts near
    int seen = 0;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        RunFrames(1);
        if (!camera->mesStartFollow || frame < 30) continue;
        const ScreenBox chaserBox = Chaser();
        if (chaserBox.max.y > -1 && chaserBox.min.x < 1 && chaserBox.max.x > -1) ++seen;
        EXPECT_FALSE(chaserBox.Overlaps(Hero())) << "frame " << frame;
        EXPECT_FALSE(chaserBox.Overlaps(LaneAhead())) << "frame " << frame;
    }
    EXPECT_GT(seen, 200) << "the near chaser is in the picture";
}

} // namespace
} // namespace runtest
