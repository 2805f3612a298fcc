// Animators on real time, their state events, and animators described in templates.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorLibrary.h"
#include "engine/base/Time.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Scene.h"

namespace {

// "Count": one second a step, entered again at each step's end.
std::shared_ptr<const engine::AnimatorController> Counter() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "TestCounter";
    c->initial = "Idle";
    // Count names itself as the state that follows, which is what makes it repeat. Its scale keys
    // run from 2 at the start to 1 at one second, so the scale shows how far the state has played.
    c->states = {{"Idle", 0, false, "", {}},
                 {"Count", 1, false, "Count", {{0, {}, {}, glm::vec3(2), 0.0f}, {1, {}, {}, glm::vec3(1), 1.0f}}}};
    c->transitions = {{"", "Go", "Count"}};
    return c;
}

// Counts the calls its animator makes.
class Listener : public engine::Component {
public:
    int steps = 0;
    std::span<const engine::NamedMethod> NamedMethods() const override {
        // Static, because the returned span only points at the table and must outlive the call.
        static const engine::NamedMethod methods[] = {engine::Named<&Listener::Step>("Step")};
        return methods;
    }
    void Step() { ++steps; }
};

class AnimatorTest : public ::testing::Test {
protected:
    // The controller is registered by name for the template test, which finds it as "TestCounter";
    // animators made by Add get a separate instance from Counter().
    AnimatorTest() {
        engine::GameLoop::ResetClock();
        engine::RegisterAnimComponents();
        engine::AddAnimatorController(Counter());
    }
    // The time scale is global, so a test that leaves it at 0 would freeze the tests after it.
    ~AnimatorTest() override { engine::Time().timeScale = 1; }

    engine::Animator* Add(const std::string& name, bool unscaled) {
        engine::GameObject* o = scene.CreateObject(name);
        auto* animator = o->AddComponent<engine::Animator>();
        animator->controller = Counter();
        animator->unscaledTime = unscaled;
        animator->onEnter = {{"Count", "Step"}};
        // The listener sits on the animator's own object, where the "Step" named in onEnter is
        // looked up and where Steps() reads the count.
        o->AddComponent<Listener>();
        return animator;
    }
    void Seconds(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame: 3.5 s gives 210.5, cut to 210
        // frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) loop.Frame(engine::GameLoop::kVirtualFrame);
    }
    static int Steps(const engine::Animator* a) { return a->gameObject().GetComponent<Listener>()->steps; }

    engine::Scene scene;
    // Declared after the scene it refers to, so it is built later and destroyed first.
    engine::GameLoop loop{scene};
};

TEST_F(AnimatorTest, OnRealTimeAClipPlaysWhileTheGameIsFrozen) {
    engine::Animator* real = Add("Real", true);
    engine::Animator* scaled = Add("Scaled", false);
    loop.Frame(engine::GameLoop::kVirtualFrame);
    engine::Time().timeScale = 0;
    real->SetTrigger("Go");
    scaled->SetTrigger("Go");
    Seconds(3.5);
    EXPECT_EQ(Steps(real), 4) << "entered at the trigger and again after 1, 2 and 3 seconds";
    EXPECT_EQ(Steps(scaled), 1) << "entered at the trigger, then frozen";
    // Half way through the fourth pass; the tolerance is a little over one frame of 1/60 s.
    EXPECT_NEAR(real->normalizedTime(), 0.5f, 0.02f);
    EXPECT_EQ(scaled->normalizedTime(), 0);
    // The key at time 0 is applied on entry, even though no scaled time passes.
    EXPECT_EQ(scaled->gameObject().localScale(), glm::vec3(2));
}

TEST_F(AnimatorTest, AStateThatFollowsOnKeepsTheOvershootSoStepsDoNotDrift) {
    engine::Animator* a = Add("Real", false);
    // No loop runs in this test, so the animator is started and advanced by hand.
    a->Start();
    a->SetTrigger("Go");
    // A step of zero length takes the trigger, so Count begins at exactly 0 before the timed
    // steps.
    a->Advance(0);
    for (int i = 0; i < 8; ++i) a->Advance(0.75f);  // 6 s in steps that mostly miss the second
    // If the overshoot were dropped, each pass would take two steps (1.5 s), giving four repeats
    // in 6 s and a count of 5 instead of 7.
    EXPECT_EQ(Steps(a), 7) << "entered at the trigger and at each of the six seconds";
    EXPECT_NEAR(a->normalizedTime(), 0.0f, 1e-3f);
}

TEST_F(AnimatorTest, AnimatorsReadFromTemplatesNameTheirControllerAndEvents) {
    struct Case {
        const char* params;
        const char* error;  // empty: loads
    };
    const Case cases[] = {
        {R"({"type": "Animator", "controller": "TestCounter", "unscaledTime": true, "onEnter": [["Count", "Step"]]})", ""},
        {R"({"type": "Animator", "controller": "Nowhere"})", "controller names no registered animator controller"},
        {R"({"type": "Animator", "controller": "TestCounter", "onEnter": [["Count"]]})", "onEnter needs pairs"},
        {R"({"type": "Animator", "controller": "TestCounter", "onEnter": [["Missing", "Step"]]})",
         "onEnter names a state the controller does not have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        // A new library for each case, since every case adds a template of the same name.
        engine::TemplateLibrary library;
        const std::string error =
            library.Add(nlohmann::json::parse(std::string(R"({"name": "Dialog", "components": [)") + c.params + "]}"), "dialog.json");
        if (*c.error == 0) {
            EXPECT_EQ(error, "");
            engine::GameObject* made = scene.Instantiate(*library.Find("Dialog"));
            const auto* animator = made->GetComponent<engine::Animator>();
            ASSERT_NE(animator, nullptr);
            EXPECT_TRUE(animator->unscaledTime);
            // The pointers must match: the template refers to the registered controller itself,
            // not to a copy.
            EXPECT_EQ(animator->controller, engine::FindAnimatorController("TestCounter"));
            // Stops the test here if the list is empty, before its first element is read.
            ASSERT_EQ(animator->onEnter.size(), 1u);
            EXPECT_EQ(animator->onEnter[0].method, "Step");
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

} // namespace
