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

} // namespace
