// Scene loading, clip playback and animator states, as the game drives them.
#include <memory>

#include "engine/LoopFixture.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"

namespace {

using enginetest::LoopTest;

// Scenes are numbered from 0 in the order they are added: Gate 0, Loading 1, MainGame 2. Loading
// one replaces the objects of the scene before, except those marked to be kept.
TEST_F(LoopTest, ScenesLoadByIndexAndNameAndKeepWhatIsKeptAcrossScenes) {
    engine::SceneLoader loader(scene);
    loader.Add("Gate", [](engine::Scene& s) { s.CreateObject("gate"); });
    loader.Add("Loading", [](engine::Scene& s) { s.CreateObject("bar"); });
    loader.Add("MainGame", [](engine::Scene& s) { s.CreateObject("hero"); });
    ASSERT_TRUE(loader.Load(0));
    engine::GameObject* pool = scene.CreateObject("pool");
    scene.KeepAcrossScenes(pool);
    // An unknown name or an index past the last scene is reported by the return value, and the
    // loop goes on as before.
    EXPECT_FALSE(loader.Load("NoSuchScene"));
    EXPECT_FALSE(loader.Load(7));

    ASSERT_TRUE(loader.Load("Loading"));
    RunFrames(1);
    EXPECT_EQ(scene.FindRoot("gate"), nullptr);
    EXPECT_NE(scene.FindRoot("bar"), nullptr);
    EXPECT_EQ(scene.FindRoot("pool"), pool);

    // Asynchronous: progress rises frame by frame, holds below 1 until activation is allowed.
    auto load = loader.LoadAsync("MainGame", 4);
    ASSERT_NE(load, nullptr);
    // Must be set before the pumping starts, or the load could finish inside the loop.
    load->allowSceneActivation = false;
    float last = 0;
    for (int i = 0; i < 6; ++i) {
        loader.Pump();
        // Equal values are allowed because progress stands still once it reaches its holding point
        // of 0.9.
        EXPECT_GE(load->progress, last);
        last = load->progress;
    }
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    load->allowSceneActivation = true;
    // The scene had been held back only by the flag, so a single pump completes the load.
    loader.Pump();
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(loader.activeName(), "MainGame");
    EXPECT_EQ(loader.activeIndex(), 2);
}

// Makes a clip with no keys; playing, ending and looping depend on the name, length and loop flag
// alone.
std::shared_ptr<engine::AnimationClip> Clip(const char* name, float length, bool loop) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->loop = loop;
    return clip;
}

TEST_F(LoopTest, ClipsPlayByNameWithTheirSpeedAndEndUnlessLooping) {
    auto* animation = scene.CreateObject("hero")->AddComponent<engine::Animation>();
    animation->AddClip(Clip("run", 0.5f, true));
    animation->AddClip(Clip("jump", 0.7f, false));
    EXPECT_FALSE(animation->Play("fly"));  // unknown clip: nothing changes
    ASSERT_TRUE(animation->Play("jump"));
    // Speed belongs to the playing state, not the clip: at speed 2 the 0.7 s clip is over after
    // 0.35 s, while ClipLength still answers 0.7.
    animation->State("jump")->speed = 2;
    EXPECT_FLOAT_EQ(animation->ClipLength("jump"), 0.7f);
    RunFrames(22);  // 0.37 s at speed 2 passes the clip's end
    EXPECT_FALSE(animation->IsPlaying("jump"));

    animation->CrossFade("run", 0.2f);
    // About two seconds, far beyond both the 0.2 s fade and the 0.5 s clip, so "run" can still be
    // playing only because it loops.
    RunFrames(120);
    EXPECT_TRUE(animation->IsPlaying("run"));
    EXPECT_EQ(animation->current(), "run");
    // The time wraps at the clip's length instead of growing on.
    EXPECT_LT(animation->State("run")->time, 0.5f);
}

TEST_F(LoopTest, AnimatorTriggersMoveBetweenStatesAndStatesPlayTheirKeys) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->initial = "Hidden";
    // The second value is the state's length and the text before the keys names the state that
    // follows when it runs out; empty means it stays. Each key gives a time first and a scale and
    // opacity last.
    controller->states = {
        {"Hidden", 0, false, "", {{0, std::nullopt, std::nullopt, glm::vec3(0), 0.0f}}},
        {"Open", 0.2f, false, "Shown", {{0, std::nullopt, std::nullopt, glm::vec3(0.5f), 0.0f},
                                        {0.2f, std::nullopt, std::nullopt, glm::vec3(1), 1.0f}}},
        {"Shown", 0, false, "", {{0, std::nullopt, std::nullopt, glm::vec3(1), 1.0f}}},
        {"Close", 0.2f, false, "Hidden", {{0, std::nullopt, std::nullopt, glm::vec3(1), 1.0f},
                                          {0.2f, std::nullopt, std::nullopt, glm::vec3(0.5f), 0.0f}}},
    };
    // An empty source state matches whatever state is current, so TriOpen works from Hidden, while
    // TriClose needs Shown.
    controller->transitions = {{"", "TriOpen", "Open"}, {"Shown", "TriClose", "Close"}};
    engine::GameObject* dialog = scene.CreateObject("dialog");
    auto* animator = dialog->AddComponent<engine::Animator>();
    animator->controller = controller;
    RunFrames(1);
    EXPECT_TRUE(animator->IsInState("Hidden"));

    animator->SetTrigger("TriClose");  // no transition from Hidden: it waits
    animator->SetTrigger("TriOpen");
    // Halfway through the 0.2 s of Open: opacity is 0.5, and scale is halfway from 0.5 to 1, so
    // 0.75.
    animator->Advance(0.1f);
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_NEAR(animator->opacity(), 0.5f, 1e-4f);
    EXPECT_NEAR(dialog->localScale().x, 0.75f, 1e-4f);
    // This brings Open to 0.25 s, past its 0.2 s, so it moves on to Shown without a trigger.
    animator->Advance(0.15f);
    EXPECT_TRUE(animator->IsInState("Shown"));
    animator->Advance(0.01f);  // the waiting close trigger fires now
    EXPECT_TRUE(animator->IsInState("Close"));
    // Play goes to a state by name, needing neither trigger nor transition, and answers false for
    // a name the controller lacks.
    EXPECT_FALSE(animator->Play("Nope"));
    EXPECT_TRUE(animator->Play("Shown"));
}

} // namespace
