// The touch surface: swipe thresholds with the sensitivity setting, one swipe per press, the
// double tap, and the trace's hero fields.
#include <nlohmann/json.hpp>

#include "RunFixture.h"
#include "engine/base/Time.h"
#include "engine/sdk/ServiceCalls.h"
#include "run/RunTrace.h"
#include "ui/SwipeInput.h"

namespace runtest {
namespace {

class SwipeInputTest : public RunTest {
protected:
    void SetUp() override {
        // One clear segment from -20 to 180 lasts about 12 s at the starting speed, far longer
        // than these tests run.
        AddSegment(-20, 200);
        StartRun();
        RunSeconds(0.2);
    }
    SwipeInput* MakeSurface(int sensitivity) {
        Modules::valueSensitivity = sensitivity;
        return scene.CreateObject("TouchSurface")->AddComponent<SwipeInput>();
    }
    // One press at the centre dragged by d reference pixels (the screen is the reference one).
    void Drag(SwipeInput& surface, glm::vec2 d) {
        // All three calls come with no frame between them, so the swipe has to be recognised in
        // the handlers themselves, measured from the press.
        const glm::vec2 centre{240, 400};
        surface.InputButtonDown(centre);
        surface.InputButtonStay(centre + d);
        surface.InputButtonUp();
    }
};

struct DragCase {
    const char* name;
    int sensitivity;
    glm::vec2 drag;
    int lane;       // lane after the move (0: none)
    bool jumped;
};

class SwipeDragTest : public SwipeInputTest, public ::testing::WithParamInterface<DragCase> {};

// The threshold itself does not count: at sensitivity 60 a drag of 48 does nothing and 49 changes
// lane. With equal x and y the vertical direction wins, so {60, 60} jumps while {60, 10} goes
// right.
TEST_P(SwipeDragTest, MovesOnlyPastTheThreshold) {
    const DragCase& c = GetParam();
    SwipeInput* surface = MakeSurface(c.sensitivity);
    Drag(*surface, c.drag);
    RunSeconds(0.4);
    EXPECT_EQ(hero->numberLaneOld, c.lane);
    // Either sign of a jump counts, so a case without one needs both the finished flag set and
    // another status.
    EXPECT_EQ(!hero->doneJumpHero || hero->statusHero == StatusHero::jump, c.jumped);
}

// The default sensitivity 60 gives 48, 100 gives 40 and 0 gives 60 reference pixels.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, SwipeDragTest,
    ::testing::Values(DragCase{"ExactlyTheThreshold", 60, {-48, 0}, 0, false},
                      DragCase{"OnePixelMore", 60, {-49, 0}, -1, false},
                      DragCase{"RightPastIt", 60, {60, 10}, 1, false},
                      DragCase{"DiagonalIsVertical", 60, {60, 60}, 0, true},
                      DragCase{"HighSensitivity", 100, {41, 0}, 1, false},
                      DragCase{"HighSensitivityExact", 100, {40, 0}, 0, false},
                      DragCase{"LowSensitivityShort", 0, {-59, 0}, 0, false},
                      DragCase{"LowSensitivityPast", 0, {-61, 0}, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwipeInputTest, OnePressGivesOneSwipeHoweverLongTheDrag) {
    SwipeInput* surface = MakeSurface(60);
    surface->InputButtonDown({240, 400});
    // 60 pixels left of the press passes the threshold of 48 and uses up the press. The next two
    // positions, far left and then right, must neither move the hero again nor queue a move.
    surface->InputButtonStay({180, 400});
    surface->InputButtonStay({100, 400});
    surface->InputButtonStay({300, 400});
    RunSeconds(0.4);
    EXPECT_EQ(hero->numberLaneOld, -1);
    EXPECT_EQ(hero->addMoreMove, QueuedMove::none);
}

TEST_F(SwipeInputTest, ADoubleTapCallsUpAHoverboardAndAThirdPressStartsAFreshWindow) {
    SwipeInput* surface = MakeSurface(60);
    const int boards = Modules::totalSkis;
    surface->InputButtonDown({240, 400});
    surface->InputButtonUp();
    RunSeconds(0.1);
    // An offset of 5 and 5 is a distance of about 7.1, and the gap is six frames, so both limits
    // hold.
    surface->InputButtonDown({245, 405});  // within 10 reference pixels and 0.25 s
    surface->InputButtonUp();
    EXPECT_TRUE(Modules::useSkis);
    EXPECT_EQ(Modules::totalSkis, boards - 1);
    surface->InputButtonDown({245, 405});  // the pair is used up: this one opens a new window
    EXPECT_EQ(surface->oldTap, glm::vec2(245, 405));
    RunSeconds(0.3);
    // After 0.3 s the window of 0.25 s has lapsed, and the stored tap returns to a place far off
    // the screen that no press can pair with.
    EXPECT_EQ(surface->oldTap, glm::vec2(-1000, -1000));
}

TEST_F(SwipeInputTest, ThePausedGameDropsAHeldPress) {
    SwipeInput* surface = MakeSurface(60);
    surface->InputButtonDown({240, 400});
    engine::Time().timeScale = 0;
    // The surface has to notice the zero time scale during this one frame. The drag that follows
    // is 140 pixels, well past the threshold, so only the dropped press explains a hero still in
    // lane 0.
    RunFrames(1);
    engine::Time().timeScale = 1;
    surface->InputButtonStay({100, 400});
    RunSeconds(0.4);
    EXPECT_EQ(hero->numberLaneOld, 0);
}

TEST_F(SwipeInputTest, TheTraceRowGainsTheHerosPositionAndState) {
    hero->MoveRight(false);
    RunSeconds(0.4);
    nlohmann::json row;
    WriteRunTraceFields(row);
    // One lane to the right is x 5, and 0.4 s is enough to complete the change.
    EXPECT_NEAR(row["heroX"].get<float>(), 5, 1e-3f);
    EXPECT_NEAR(row["heroY"].get<float>(), 0, 0.05f);
    EXPECT_EQ(row["statusHero"], static_cast<int>(StatusHero::run));
}

} // namespace
} // namespace runtest
