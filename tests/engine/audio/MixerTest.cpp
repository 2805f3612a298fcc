// The memory mixer as sources drive it: pitch, length, loops, volumes, voice limits.
#include <algorithm>
#include <cmath>

#include "AudioFixture.h"

namespace {

using audiotest::MeasuredFrequency;
using audiotest::MixerTest;
using audiotest::Rms;
using audiotest::ToneClip;
using engine::AudioCategory;
namespace audio = engine::audio;

TEST_F(MixerTest, PitchResamplesTheClip) {
    struct Case {
        float pitch;
        int clipRate;
        double expectedHz;
    };
    // The coin chain's lowest and highest pitch, an octave either way, and a clip made at
    // another rate (its own rate counts, not the mixer's).
    for (const Case c : {Case{0.75f, 44100, 330}, Case{0.95f, 44100, 418}, Case{2.0f, 44100, 880},
                         Case{0.5f, 44100, 220}, Case{1.0f, 22050, 440}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " clip rate " << c.clipRate);
        auto clip = ToneClip(440, 2.0, c.clipRate);
        engine::AudioSource* source = Source(clip.get(), c.pitch);
        source->Play();
        const std::vector<float> mix = Mix(0.5);
        EXPECT_NEAR(MeasuredFrequency(mix, 0.01, 0.49), c.expectedHz, c.expectedHz * 0.002);
        source->Stop();
    }
    ASSERT_EQ(audio::Played().size(), 5u);
    EXPECT_FLOAT_EQ(audio::Played()[0].pitch, 0.75f);
    EXPECT_EQ(audio::Played()[0].clip, "tone");
}

TEST_F(MixerTest, AOneShotIsBusyForItsLengthOverPitch) {
    auto clip = ToneClip(440, 0.5);
    for (const float pitch : {0.5f, 0.75f, 1.0f, 2.0f}) {
        SCOPED_TRACE(testing::Message() << "pitch " << pitch);
        engine::AudioSource* source = Source(clip.get(), pitch);
        source->Play();
        // Game frames of 1/60 s, as the loop advances the mixer.
        double played = 0;
        while (source->isPlaying() && played < 5) {
            audio::Advance(engine::GameLoop::kVirtualFrame);
            played += engine::GameLoop::kVirtualFrame;
        }
        EXPECT_NEAR(played, 0.5 / pitch, engine::GameLoop::kVirtualFrame);
    }
}

TEST_F(MixerTest, MixingAlsoMovesVoicesOnAndSilenceFollowsTheEnd) {
    auto clip = ToneClip(440, 0.1);
    engine::AudioSource* source = Source(clip.get());
    source->Play();
    const std::vector<float> mix = Mix(0.2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_GT(Rms(mix, 0, 4000), 0.3);
    EXPECT_EQ(Rms(mix, 4500), 0.0);
}

TEST_F(MixerTest, ALoopPlaysOnSeamlesslyUntilStopped) {
    // 0.1 s of a 440 Hz cosine is 44 whole periods: looped, it is one unbroken tone. A seam
    // that read past the end as silence would drop from full level towards zero.
    auto clip = ToneClip(440, 0.1, audio::kSampleRate, 90);
    engine::AudioSource* source = Source(clip.get(), 0.75f, true);
    source->Play();
    const std::vector<float> mix = Mix(1.0);
    EXPECT_TRUE(source->isPlaying());
    float largestStep = 0;
    for (std::size_t i = 1; i < mix.size(); ++i) largestStep = std::max(largestStep, std::fabs(mix[i] - mix[i - 1]));
    const double toneStep = 0.5 * 2 * std::numbers::pi * 330 / audiotest::kRate;  // steepest step of the tone
    EXPECT_LT(largestStep, toneStep * 1.05);
    EXPECT_NEAR(MeasuredFrequency(mix, 0, 1), 330, 0.5);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Rms(Mix(0.1)), 0.0);
}

TEST_F(MixerTest, MusicAndEffectsHaveTheirOwnVolumes) {
    auto effectClip = ToneClip(440, 2.0);
    auto musicClip = ToneClip(660, 2.0);
    engine::AudioSource* effect = Source(effectClip.get(), 1, true);
    engine::AudioSource* music = Source(musicClip.get(), 1, true);
    music->category = AudioCategory::Music;
    effect->Play();
    music->Play();
    const double both = Rms(Mix(0.2));

    // Turning effects off reaches the voice already playing; the music stays.
    audio::SetVolume(AudioCategory::Effects, 0);
    const std::vector<float> musicOnly = Mix(0.2);
    EXPECT_NEAR(MeasuredFrequency(musicOnly, 0, 0.2), 660, 1);
    EXPECT_LT(Rms(musicOnly), both);

    audio::SetVolume(AudioCategory::Effects, 1);
    audio::SetVolume(AudioCategory::Music, 0.5f);
    music->volume = 0;  // a source's own volume multiplies its category's
    RunUpdate();
    EXPECT_NEAR(MeasuredFrequency(Mix(0.2), 0, 0.2), 440, 1);
    EXPECT_FLOAT_EQ(audio::Volume(AudioCategory::Music), 0.5f);
}

TEST_F(MixerTest, PitchChangesReachAPlayingVoiceAtTheNextUpdate) {
    auto clip = ToneClip(440, 2.0);
    engine::AudioSource* source = Source(clip.get(), 1, true);
    source->Play();
    EXPECT_NEAR(MeasuredFrequency(Mix(0.2), 0, 0.2), 440, 1);
    source->pitch = 1.5f;
    RunUpdate();
    EXPECT_NEAR(MeasuredFrequency(Mix(0.2), 0, 0.2), 660, 1);
}

TEST_F(MixerTest, OddValuesAreKeptInRange) {
    auto clip = ToneClip(440, 0.5);
    for (const float pitch : {0.0f, -1.0f, std::nanf(""), 1e9f}) {
        engine::AudioSource* source = Source(clip.get(), pitch);
        source->volume = std::nanf("");
        source->Play();
        const std::vector<float> mix = Mix(0.05);
        EXPECT_TRUE(std::all_of(mix.begin(), mix.end(), [](float x) { return std::isfinite(x); }));
        source->Stop();
    }
    engine::AudioSource* none = Source(nullptr);
    none->Play();
    EXPECT_FALSE(none->isPlaying());
    EXPECT_EQ(audio::Played().size(), 4u);  // a source with no clip plays nothing
}

TEST_F(MixerTest, BeyondTheVoiceLimitNewSoundsAreDropped) {
    auto clip = ToneClip(440, 1.0);
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i <= audio::kVoices; ++i) {
        sources.push_back(Source(clip.get()));
        sources.back()->Play();
    }
    for (int i = 0; i < audio::kVoices; ++i) EXPECT_TRUE(sources[i]->isPlaying()) << i;
    EXPECT_FALSE(sources.back()->isPlaying());
    // A voice that finishes is free again.
    sources.front()->Stop();
    sources.back()->Play();
    EXPECT_TRUE(sources.back()->isPlaying());
}

TEST_F(MixerTest, AClipDestroyedWhilePlayingFallsSilent) {
    auto clip = ToneClip(440, 1.0);
    engine::AudioSource* source = Source(clip.get(), 1, true);
    source->Play();
    Mix(0.05);
    clip.reset();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Rms(Mix(0.05)), 0.0);
}

TEST_F(MixerTest, DisablingTheObjectStopsItsSound) {
    auto clip = ToneClip(440, 1.0);
    engine::AudioSource* source = Source(clip.get(), 1, true);
    source->Play();
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(MixerTest, FramesOfTheGameLoopAddUpExactly) {
    // 1/60 s is 735 samples; a fraction of a sample carried between calls must not be lost.
    std::vector<float> out;
    for (int i = 0; i < 600; ++i) audio::MixInto(out, 1.0 / 70.0);
    EXPECT_NEAR(static_cast<double>(out.size()), 600 * audiotest::kRate / 70.0, 1.0);
}

} // namespace
