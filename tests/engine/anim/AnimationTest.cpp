// Clip playback: which clips play, and move on, as they are started, faded, replaced and run out.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/scene/Scene.h"

namespace {

// Runs short scripts of play, cross-fade, stop and advance calls against an Animation component
// and checks which clips are left playing. Each case gets its own scene and figure with the same
// three clips, so no state passes between cases. After the script the playing names are compared
// with the expected list, and one further small advance shows that stopped clips keep their time.
std::shared_ptr<const engine::AnimationClip> Clip(const std::string& name, float length, bool loop) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->loop = loop;
    return clip;
}

// The names of the playing clips, in name order.
std::vector<std::string> Playing(const engine::Animation& animation) {
    std::vector<std::string> names;
    for (const auto& [name, state] : animation.states())
        if (state.playing) names.push_back(name);
    return names;
}

TEST(AnimationTest, OnlyThePlayingClipsMoveOnAndCountAsPlaying) {
    using engine::Animation;
    struct Case {
        const char* what;
        std::function<void(Animation&)> steps;
        // Compared as a whole vector, so names must stand in the order the states are walked: jump
        // before run.
        std::vector<std::string> playing;
    };
    // The times are chosen against the clip lengths. In the faded-out case 0.1 + 0.15 = 0.25 s
    // passes the 0.2 s fade, so run is gone, while jump is still short of its 0.5 s end.
    const Case cases[] = {
        {"a clip played once ends at its length", [](Animation& a) { a.Play("jump"), a.Advance(0.6f); }, {}},
        {"a looping clip goes on", [](Animation& a) { a.Play("run"), a.Advance(3); }, {"run"}},
        {"both play while a cross-fade runs",
         [](Animation& a) { a.Play("run"), a.CrossFade("jump", 0.2f), a.Advance(0.1f); }, {"jump", "run"}},
        {"the clip faded out stops when its weight is gone",
         [](Animation& a) { a.Play("run"), a.CrossFade("jump", 0.2f), a.Advance(0.1f), a.Advance(0.15f); }, {"jump"}},
        {"a cross-fade to the clip that plays keeps it",
         [](Animation& a) { a.Play("run"), a.CrossFade("run", 0.2f), a.Advance(0.5f); }, {"run"}},
        {"play stops the others", [](Animation& a) { a.Play("run"), a.CrossFade("jump", 0.2f), a.Play("roll"); }, {"roll"}},
        {"stop stops them all", [](Animation& a) { a.Play("run"), a.CrossFade("jump", 0.2f), a.Stop(); }, {}},
        {"a clip added again under its name starts stopped",
         [](Animation& a) { a.Play("run"), a.AddClip(Clip("run", 1, true)); }, {}},
        {"a clip started again after it ended plays",
         [](Animation& a) { a.Play("roll"), a.Advance(0.5f), a.CrossFade("roll", 0.1f), a.Advance(0.1f); }, {"roll"}},
    };
    for (const Case& c : cases) {
        engine::Scene scene;
        auto* animation = scene.CreateObject("figure")->AddComponent<Animation>();
        animation->AddClip(Clip("run", 1, true));
        animation->AddClip(Clip("jump", 0.5f, false));
        animation->AddClip(Clip("roll", 0.4f, false));
        c.steps(*animation);
        EXPECT_EQ(Playing(*animation), c.playing) << c.what;
        EXPECT_EQ(animation->isPlaying(), !c.playing.empty()) << c.what;
        // A stopped clip stays where it stopped.
        std::vector<float> times;
        // Times are matched by position below, which works because advancing adds and removes no
        // clips.
        for (const auto& [name, state] : animation->states()) times.push_back(state.time);
        animation->Advance(0.05f);
        std::size_t i = 0;
        for (const auto& [name, state] : animation->states()) {
            // The expected list is checked too, because a clip that ran out during this extra step
            // did move and must not be compared.
            if (!state.playing && std::find(c.playing.begin(), c.playing.end(), name) == c.playing.end()) {
                EXPECT_EQ(state.time, times[i]) << c.what << ": " << name;
            }
            ++i;
        }
    }
}

} // namespace
