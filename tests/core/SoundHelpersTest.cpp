// Sound effects on the pool and the coin pitch chain, heard through the in-memory mixer.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Modules.h"
#include "engine/audio/Audio.h"
#include "engine/base/Time.h"
#include "engine/scene/Scene.h"

namespace {

// Checks which sounds Modules starts, at which pitch and on which source, without an audio device.
// SetUp puts two sources in the pool, and At moves the frame clock and the memory mixer together,
// so the coin chain's timing and the end of a clip follow the same time. PlayAudioClipFree looks
// for an idle pool source and PlayAudioClipLoop uses the given object's own; the mixer's list of
// played sounds shows the outcome. Pool, volumes and pitch chain are shared state in Modules, so
// they are reset before and after each test.
class SoundHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        Modules::Reset();
        engine::Time() = engine::FrameTime{};
        engine::audio::UseMemoryMixer();
        engine::audio::ClearPlayed();
        for (const char* name : {"Source0", "Source1"})
            Modules::audioSource.push_back(scene.CreateObject(name)->AddComponent<engine::AudioSource>());
    }
    // The pool holds pointers to components of this fixture's scene, so it is emptied here, before
    // the scene is destroyed.
    void TearDown() override {
        Modules::Reset();
        engine::audio::ClearPlayed();
    }

    // Moves the clock, and the mixer with it, on to `time`.
    void At(double time) {
        // The mixer takes a difference, worked out from the old clock value, so this has to come
        // before the clock is set; afterwards it would be 0.
        engine::audio::Advance(time - engine::Time().unscaledTime);
        engine::Time().time = time;
        engine::Time().unscaledTime = time;
    }
    const std::vector<engine::PlayedSound>& Played() { return engine::audio::Played(); }

    engine::Scene scene;
    // Both last 0.1 s.
    engine::AudioClip coin{"coin", std::vector<std::int16_t>(4410, 1000), engine::audio::kSampleRate};
    engine::AudioClip button{"button", std::vector<std::int16_t>(4410, 1000), engine::audio::kSampleRate};
};

TEST_F(SoundHelpersTest, CoinsCloseTogetherRiseInPitchUpToTheCeiling) {
    struct Step {
        double at;
        bool plays;
        float pitch;
    };
    // Each coin in a chain adds 0.04 to the pitch: five steps lead from 0.75 to 0.95, and the
    // sixth would give 0.99 but is held at 0.95.
    const Step steps[] = {
        {1.00, true, 0.75f},                                            // a chain starts
        {1.05, false, 0},                                               // 0.05 s after: dropped
        {1.35, true, 0.79f}, {1.65, true, 0.83f},                       // within 0.5 s: higher
        {2.25, true, 0.75f},                                            // 0.6 s after: restarts
        {2.45, true, 0.79f}, {2.65, true, 0.83f}, {2.85, true, 0.87f},
        {3.05, true, 0.91f}, {3.25, true, 0.95f}, {3.45, true, 0.95f},  // held at the ceiling
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        At(step.at);
        // The list keeps growing over the steps, so only the change in its size tells whether this
        // step played.
        const std::size_t before = Played().size();
        Modules::PlayAudioClipFree(&coin, true);
        ASSERT_EQ(Played().size(), before + (step.plays ? 1 : 0));
        if (step.plays) {
            EXPECT_NEAR(Played().back().pitch, step.pitch, 1e-5f);
        }
    }
}

TEST_F(SoundHelpersTest, OrdinarySoundsPlayAtPitchOneOnTheFirstIdleSource) {
    At(1.0);
    Modules::PlayAudioClipFree(&button, false);
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played().back().clip, "button");
    EXPECT_EQ(Played().back().pitch, 1.0f);
    EXPECT_TRUE(Modules::audioSource[0]->isPlaying());
    // The clock has not moved, so the first source is still busy and the second one is taken.
    Modules::PlayAudioClipFree(&button, false);
    EXPECT_TRUE(Modules::audioSource[1]->isPlaying());
}

TEST_F(SoundHelpersTest, NothingPlaysWithEffectsOffOrEveryPoolSourceBusy) {
    At(1.0);
    Modules::volumeAction = 0;
    Modules::PlayAudioClipFree(&button, false);
    EXPECT_TRUE(Played().empty());

    Modules::volumeAction = 1;
    Modules::PlayAudioClipFree(&button, false);
    Modules::PlayAudioClipFree(&button, false);
    Modules::PlayAudioClipFree(&coin, true);  // both sources busy
    EXPECT_EQ(Played().size(), 2u);
    // The coin was dropped and did not take over a busy source: the first one still holds the
    // button clip.
    EXPECT_EQ(Modules::audioSource[0]->clip, &button);
    // The chain moved on although nothing played; the last coin start did not.
    EXPECT_EQ(Modules::pitchCoin, 0.75f);
    EXPECT_EQ(Modules::oldTimePlayCoin, 0.0f);
    Modules::PlayAudioClipFree(nullptr, false);
}

TEST_F(SoundHelpersTest, MusicLoopsOnTheObjectsOwnSourceAtTheMusicVolume) {
    engine::GameObject* camera = scene.CreateObject("MainCamera");
    Modules::volumeBackground = 0;
    // The camera has no source yet, so this call has to add one. Music at volume 0 still starts,
    // unlike effects, which do not play at all when switched off.
    Modules::PlayAudioClipLoop(&coin, camera);
    engine::AudioSource* music = camera->GetComponent<engine::AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->volume, 0.0f);
    EXPECT_EQ(music->clip, &coin);
    EXPECT_EQ(music->category, engine::AudioCategory::Music);
    EXPECT_TRUE(music->isPlaying());

    Modules::volumeBackground = 1;
    Modules::PlayAudioClipLoop(&button, camera);
    // The second call reuses the source the first one added; another source would let two tracks
    // play at once.
    EXPECT_EQ(camera->GetComponent<engine::AudioSource>(), music);
    EXPECT_EQ(music->volume, 1.0f);
    EXPECT_EQ(music->clip, &button);
}

} // namespace
