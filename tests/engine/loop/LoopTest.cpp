#include <cmath>
#include <string>
#include <vector>

#include "engine/LoopFixture.h"
#include "engine/scene/GameObject.h"

namespace {

using enginetest::LoopTest;
std::vector<std::string> gLog;

struct PhaseLogger : engine::Component {
    void Start() override { gLog.push_back("start"); }
    void FixedUpdate() override { gLog.push_back("fixed"); }
    void Update() override {
        gLog.push_back("update");
        if (!IsInvoking("Named")) Invoke("Named", 0);
    }
    void LateUpdate() override { gLog.push_back("late"); }
    void Named() { gLog.push_back("named"); }
    std::span<const engine::NamedMethod> NamedMethods() const override {
        static const engine::NamedMethod methods[] = {engine::Named<&PhaseLogger::Named>("Named")};
        return methods;
    }
};

TEST_F(LoopTest, OneFrameRunsItsPhasesInOrder) {
    gLog.clear();
    scene.CreateObject("logger")->AddComponent<PhaseLogger>();
    loop.hooks().stepPhysics = [](float) { gLog.push_back("physics"); };
    loop.hooks().render = [] { gLog.push_back("render"); };
    RunFrames(2);  // 2/60 s: one 0.02 s step falls in the second frame
    const std::vector<std::string> expected{"start", "update", "named", "late", "render",
                                            "fixed", "physics", "update", "named", "late", "render"};
    EXPECT_EQ(gLog, expected);
}

TEST_F(LoopTest, PhysicsStepsFollowScaledTime) {
    struct Case { float scale; int frames; std::int64_t steps; };
    for (const Case c : {Case{1.0f, 60, 50}, Case{1.0f, 600, 500}, Case{0.5f, 600, 250}, Case{0.0f, 600, 0},
                         Case{1.0f, 36000, 30000}}) {
        engine::GameLoop::ResetClock();
        engine::Time().timeScale = c.scale;
        RunFrames(c.frames);
        EXPECT_EQ(engine::Time().stepCount, c.steps) << "scale " << c.scale << ", " << c.frames << " frames";
        EXPECT_NEAR(engine::Time().time, c.frames / 60.0 * c.scale, 1e-9);
        EXPECT_NEAR(engine::Time().unscaledTime, c.frames / 60.0, 1e-9);
    }
}

TEST_F(LoopTest, ChangingTheTimeScaleMidRunKeepsStepsInLineWithScaledTime) {
    RunFrames(30);
    engine::Time().timeScale = 0;
    RunFrames(30);
    const auto frozenSteps = engine::Time().stepCount;
    EXPECT_EQ(frozenSteps, 25);
    engine::Time().timeScale = 0.5f;
    RunFrames(60);
    EXPECT_EQ(engine::Time().stepCount, frozenSteps + 25);
}

// Each one logs its number every frame and may switch another one on or off while it runs.
struct Numbered : engine::Component {
    int number = 0;
    std::vector<int>* log = nullptr;
    Numbered* switchOff = nullptr;
    Numbered* switchOn = nullptr;
    void Update() override {
        log->push_back(number);
        if (switchOff) switchOff->SetEnabled(false), switchOff = nullptr;
        if (switchOn) switchOn->SetEnabled(true), switchOn = nullptr;
    }
};

// Only live components are called, always in the order they were added, and a component
// switched on or off during the phase is called this frame exactly when it comes after the
// one running: the same as walking every component and asking each whether it is live.
TEST_F(LoopTest, PhasesCallLiveComponentsInOrderAsTheyComeAndGo) {
    std::vector<int> log;
    std::vector<Numbered*> n;
    for (int i = 0; i < 6; ++i) {
        n.push_back(scene.CreateObject("n")->AddComponent<Numbered>());
        n.back()->number = i, n.back()->log = &log;
    }
    RunFrames(1);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 4, 5}));

    n[4]->SetEnabled(false);
    n[5]->gameObject().SetActive(false);
    log.clear();
    RunFrames(1);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));

    n[1]->switchOff = n[1];   // itself: the next one still runs
    n[2]->switchOff = n[0];   // one already called
    n[2]->switchOn = n[4];    // one still to come: called this frame
    log.clear();
    RunFrames(1);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 4}));
    log.clear();
    n[5]->gameObject().SetActive(true);
    n[0]->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(log, (std::vector<int>{0, 2, 3, 4, 5}));

    scene.Destroy(&n[2]->gameObject());
    n[3]->switchOn = n[1];    // one before it: waits for the next frame
    log.clear();
    RunFrames(1);
    EXPECT_EQ(log, (std::vector<int>{0, 3, 4, 5}));
    log.clear();
    RunFrames(1);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 3, 4, 5}));
}

// Moves one unit along x every physics step.
struct Stepper : engine::Component {
    void FixedUpdate() override { gameObject().SetLocalPosition(gameObject().localPosition() + glm::vec3(1, 0, 0)); }
};

// A drawn frame shows what a physics step moved part of the way from its pose before that step
// to its pose after it, by how far the frame is towards the next step; the simulation keeps
// the stepped pose exactly, and something a frame moves again is drawn where it is.
TEST_F(LoopTest, FramesDrawStepMovesBetweenTheLastTwoSteps) {
    engine::GameObject* mover = scene.CreateObject("mover");
    mover->AddComponent<Stepper>();
    engine::GameObject* child = scene.CreateObject("child", mover);
    std::vector<float> drawn, simulated;
    loop.hooks().render = [&] {
        scene.ShowBetweenSteps(engine::GameLoop::StepFraction());
        drawn.push_back(child->position().x);
        scene.RestoreStepPoses();
        simulated.push_back(child->position().x);
    };
    scene.SetInterpolation(true);
    RunFrames(13);  // 13/60 s: ten steps
    ASSERT_EQ(engine::Time().stepCount, 10);
    for (std::size_t frame = 0; frame < drawn.size(); ++frame) {
        const double time = static_cast<double>(frame + 1) / 60.0;
        const auto steps = static_cast<float>(std::floor(time / 0.02 + 1e-7));
        EXPECT_FLOAT_EQ(simulated[frame], steps) << frame;
        // Drawn one step behind the simulation, at the frame's own time.
        if (steps >= 1) EXPECT_NEAR(drawn[frame], static_cast<float>(time / 0.02) - 1, 1e-4) << frame;
    }
    EXPECT_EQ(mover->localPosition(), glm::vec3(10, 0, 0));

    // Moved again after the step: drawn where the frame left it.
    struct Nudge : engine::Component {
        void Update() override { gameObject().SetLocalPosition(gameObject().localPosition() + glm::vec3(0, 1, 0)); }
    };
    mover->AddComponent<Nudge>();
    drawn.clear(), simulated.clear();
    RunFrames(3);
    EXPECT_EQ(drawn, simulated);
}

} // namespace
