// The autopilot plays a run: it clears each kind of obstacle the way that kind asks for,
// it acts only through pointer events, and the same track and seed give the same gestures.
#include <algorithm>

#include "AutopilotFixture.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"

namespace autopilottest {
namespace {

using nlohmann::json;

json Piece(const char* piece, int lane, float z) { return {{"piece", piece}, {"lane", lane}, {"z", z}}; }

struct ObstacleCase {
    const char* name;
    json pieces;  // on an 80-unit segment whose middle starts at the hero
    int autopilot::Tally::*action;
    int lane;  // where the hero ends up
    bool climbs = false;  // runs over a roof on the way
};

class ClearsObstacle : public AutopilotRun, public ::testing::WithParamInterface<ObstacleCase> {
protected:
    // Plays the case's segment followed by open road; returns whether the run is still on
    // after it, noting the highest the hero stood.
    bool Play() {
        UseSegments({Segment("T01", 80, GetParam().pieces), Segment("E01", 60), Segment("E02", 60), Segment("E03", 60),
                     Segment("E04", 60), Segment("E05", 60)});
        StartRun();
        for (int frame = 0; frame < 4 * 60 && Running(); ++frame) {
            RunSeconds(1.0 / 60);
            highest = std::max(highest, hero->gameObject().position().y);
        }
        return Running();
    }
    float highest = 0;
};

TEST_P(ClearsObstacle, WithTheMoveItsKindAsksFor) {
    const ObstacleCase& c = GetParam();
    ASSERT_TRUE(Play()) << "crashed at z " << hero->gameObject().position().z;
    if (c.action) {
        EXPECT_GE(pilot.tally().*c.action, 1);
    }
    EXPECT_EQ(hero->numberLaneOld, c.lane);
    if (c.climbs) {
        EXPECT_GT(highest, 3.5f);
    }
}

TEST_P(ClearsObstacle, WhichStopsAHeroLeftAlone) {
    if (GetParam().climbs) GTEST_SKIP() << "running straight on is the way through";
    pilotOn = false;
    EXPECT_FALSE(Play());
}

// Obstacles about 20 ahead (reached in about 1.3 s), the other lanes shut where the case is
// about one move.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ClearsObstacle,
    ::testing::Values(
        ObstacleCase{"HurdleIsJumped", {Piece("Hurdle", 0, 20), Piece("Block", -1, 20), Piece("Block", 1, 20)},
                     &autopilot::Tally::jumps, 0},
        ObstacleCase{"ConesAreJumped", {Piece("Cones", 0, 20), Piece("Block", -1, 20), Piece("Block", 1, 20)},
                     &autopilot::Tally::jumps, 0},
        ObstacleCase{"GateIsRolledUnder", {Piece("Gate", 0, 20), Piece("Block", -1, 20), Piece("Block", 1, 20)},
                     &autopilot::Tally::rolls, 0},
        ObstacleCase{"BlockIsPassedInTheOpenLane", {Piece("Block", 0, 20), Piece("Block", -1, 20)},
                     &autopilot::Tally::laneChanges, 1},
        ObstacleCase{"TwoLanesOverWhenOnlyTheFarOneIsOpen", {Piece("Train", 0, 25), Piece("Train", 1, 25)},
                     &autopilot::Tally::laneChanges, -1},
        ObstacleCase{"OncomingTrainIsLeftInItsLane", {Piece("TrainMoving", 0, 30), Piece("Block", -1, 20)},
                     &autopilot::Tally::laneChanges, 1},
        // Staying is right here; the case shows the roof is not taken for a wall.
        ObstacleCase{"RampedTrainIsRunOver",
                     {Piece("RampTrain", 0, 35), Piece("Train", -1, 35), Piece("Train", 1, 35), Piece("Block", -1, 20),
                      Piece("Block", 1, 20)},
                     nullptr, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Without the swipe recognition on the touch surface the autopilot's gestures reach nobody:
// it has no other way to move the hero.
class WithoutTouchSurface : public AutopilotRun {
protected:
    WithoutTouchSurface() : AutopilotRun(false) {}
};

TEST_F(WithoutTouchSurface, ItsGesturesMoveNothing) {
    UseSegments({Segment("T01", 80, {Piece("Block", 0, 20)}), Segment("E01", 60), Segment("E02", 60),
                 Segment("E03", 60), Segment("E04", 60)});
    StartRun();
    bool pressed = false;
    for (int frame = 0; frame < 3 * 60 && Running(); ++frame) {
        RunSeconds(1.0 / 60);
        pressed = pressed || !events.back().empty();
        EXPECT_EQ(hero->numberLaneNew, 0);
        EXPECT_TRUE(hero->doneJumpHero);
    }
    EXPECT_TRUE(pressed) << "the autopilot tried";
    EXPECT_GE(pilot.tally().laneChanges, 1);
    EXPECT_FALSE(Running()) << "and the hero ran into the block";
}

// The game's whole track, the same seed twice: the same gestures at the same frames.
struct Replay {
    std::vector<std::vector<engine::input::PointerEvent>> events;
    int laneChanges = 0, jumps = 0, rolls = 0;
    float x = 0;
    bool running = false;
};

Replay PlayGameTrack(std::uint64_t seed, double seconds) {
    struct Run : AutopilotRun {
        void TestBody() override {}
        using AutopilotRun::events, AutopilotRun::hero, AutopilotRun::pilot, AutopilotRun::RunSeconds,
            AutopilotRun::StartRun, AutopilotRun::UseGameTrack;
    } run;
    engine::GameRandom().Seed(seed);
    run.UseGameTrack();
    run.StartRun();
    run.RunSeconds(seconds);
    const autopilot::Tally& t = run.pilot.tally();
    return {run.events, t.laneChanges, t.jumps, t.rolls, run.hero->gameObject().position().x,
            Modules::statusGame == StatusGame::play};
}

TEST(AutopilotReplay, TheSameTrackGivesTheSameGestures) {
    const Replay first = PlayGameTrack(3, 40);
    const Replay second = PlayGameTrack(3, 40);
    EXPECT_TRUE(first.running);
    EXPECT_GT(first.laneChanges + first.jumps + first.rolls, 5);
    ASSERT_EQ(first.events.size(), second.events.size());
    for (std::size_t frame = 0; frame < first.events.size(); ++frame) {
        ASSERT_EQ(first.events[frame].size(), second.events[frame].size()) << "frame " << frame;
        for (std::size_t i = 0; i < first.events[frame].size(); ++i) {
            EXPECT_EQ(first.events[frame][i].action, second.events[frame][i].action);
            EXPECT_EQ(first.events[frame][i].position, second.events[frame][i].position);
        }
    }
    EXPECT_EQ(first.laneChanges, second.laneChanges);
    EXPECT_EQ(first.jumps, second.jumps);
    EXPECT_EQ(first.x, second.x);
}

} // namespace
} // namespace autopilottest
