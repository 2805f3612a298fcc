/*
 * Checks when coroutines started on a component resume: after a frame, after scaled or real time,
 * on a condition, on a finished request or after an inner routine. Runner's routines record the
 * frame number at each mark, and the tests compare those lists with the frames they ran. A routine
 * runs at once up to its first wait, and later steps happen inside RunFrames.
 */
#include <vector>

#include "engine/LoopFixture.h"
#include "engine/scene/GameObject.h"

namespace {

using enginetest::LoopTest;

struct Runner : engine::Component {
    std::vector<std::int64_t> frames;  // frame numbers at which the routine passed a mark
    bool flag = false;
    void Mark() { frames.push_back(engine::Time().frameCount); }

    engine::Routine Frames() {
        Mark();
        co_await engine::NextFrame{};
        Mark();
        co_await engine::NextFrame{};
        Mark();
    }
    engine::Routine Scaled() {
        co_await engine::WaitSeconds{0.5f};
        Mark();
    }
    engine::Routine Real() {
        co_await engine::WaitRealSeconds{0.5f};
        Mark();
    }
    engine::Routine Condition() {
        // The lambda reads the flag through this at each check, so a test can set it after the
        // routine has started.
        co_await engine::WaitUntil{[this] { return flag; }};
        Mark();
    }
    engine::Routine Inner() {
        co_await engine::WaitSeconds{0.25f};
        Mark();
    }
    engine::Routine Outer() {
        co_await Inner();
        Mark();
    }
    // Await needs no more than IsDone here. The test sets done after the routine began waiting, so
    // the wait has to look at this object and not at a copy.
    struct Request {
        bool done = false;
        bool IsDone() const { return done; }
    } request;
    engine::Routine AwaitRequest() {
        co_await engine::Await(request);
        Mark();
    }
};

class RoutineTest : public LoopTest {
protected:
    Runner* r = scene.CreateObject("runner")->AddComponent<Runner>();
};

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    RunFrames(1);  // frame 1
    r->StartRoutine(r->Frames());
    RunFrames(3);
    // The 1 shows that the first mark is made inside StartRoutine, before another frame runs.
    // Frames 2 and 3 bring the other two, and frame 4 finds the routine ended.
    EXPECT_EQ(r->frames, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(RoutineTest, ScaledWaitsFreezeWithTheGameAndRealWaitsDoNot) {
    engine::Time().timeScale = 0;
    r->StartRoutine(r->Scaled());
    r->StartRoutine(r->Real());
    RunFrames(30);  // 0.5 s of real time, no game time
    EXPECT_EQ(r->frames, (std::vector<std::int64_t>{30}));
    engine::Time().timeScale = 1;
    RunFrames(30);
    // The scaled wait starts counting when the scale returns to 1 after frame 30, and 30 more
    // frames make its 0.5 s.
    EXPECT_EQ(r->frames, (std::vector<std::int64_t>{30, 60}));
}

TEST_F(RoutineTest, ConditionsRequestsAndInnerRoutinesResumeTheFrameTheyHold) {
    r->StartRoutine(r->Condition());
    r->StartRoutine(r->AwaitRequest());
    RunFrames(10);
    EXPECT_TRUE(r->frames.empty());
    // Set between frames, so the next frame, the 11th, is the first that can notice it.
    r->flag = true;
    RunFrames(1);
    EXPECT_EQ(r->frames, (std::vector<std::int64_t>{11}));
    r->request.done = true;
    RunFrames(1);
    EXPECT_EQ(r->frames, (std::vector<std::int64_t>{11, 12}));

    r->frames.clear();
    // Started after frame 12: 0.25 s is 15 frames, which gives 27.
    r->StartRoutine(r->Outer());
    RunFrames(20);  // inner ends after 0.25 s (frame 27), the outer one the frame after
    EXPECT_EQ(r->frames, (std::vector<std::int64_t>{27, 28}));
}

TEST_F(RoutineTest, RoutinesStopWithTheirObjectOrByHandle) {
    const engine::RoutineId id = r->StartRoutine(r->Scaled());
    r->StopRoutine(id);
    r->StartRoutine(r->Condition());
    r->gameObject().SetActive(false);
    // Makes the condition true, so the empty list can be explained only by the routine having
    // stopped with its inactive object.
    r->flag = true;
    RunFrames(60);
    EXPECT_TRUE(r->frames.empty());
    EXPECT_FALSE(scene.IsRunning(id));
}

} // namespace
