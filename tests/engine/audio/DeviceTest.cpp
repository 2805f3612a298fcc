// The OpenAL side: no device means a silent game that says so once; with a device (here
// OpenAL Soft's loopback device, which renders into memory) sources play at their pitch.
#include "AudioFixture.h"
#include "engine/audio/AudioBackend.h"

namespace {

using audiotest::LogCapture;
using audiotest::MeasuredFrequency;
using audiotest::MixerTest;
using audiotest::ToneClip;
namespace audio = engine::audio;

TEST_F(MixerTest, WithNoDeviceTheGameRunsSilentAndSaysSoOnce) {
    auto clip = ToneClip(440, 0.5);
    LogCapture log;
    audio::UseDevice("skyline-no-such-device");
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < 3; ++i) {
        sources.push_back(Source(clip.get(), 1.0f + 0.1f * i));
        sources.back()->Play();
    }
    audio::Advance(0.1);
    RunUpdate();
    std::vector<float> mix;
    audio::MixInto(mix, 0.1);

    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("silent"), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find("skyline-no-such-device"), std::string::npos) << log.Lines()[0];
    for (engine::AudioSource* s : sources) EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(mix.empty());
    // The plays are still on record, so headless checks work on a silent machine too.
    ASSERT_EQ(audio::Played().size(), 3u);
    EXPECT_FLOAT_EQ(audio::Played()[2].pitch, 1.2f);
}

// The OpenAL backend driven directly, rendering through the loopback device.
class OpenAlLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        backend = audio::OpenAlLoopback({1, 1});
        if (!backend) GTEST_SKIP() << "this OpenAL has no loopback device";
    }
    std::vector<float> Render(double seconds) {
        std::vector<float> out(static_cast<std::size_t>(seconds * audiotest::kRate), 0.0f);
        backend->Render(out.data(), out.size());
        return out;
    }
    std::unique_ptr<audio::Backend> backend;
};

TEST_F(OpenAlLoopback, SourcesPlayAtTheirPitchForTheirLength) {
    auto clip = ToneClip(440, 0.5);
    ASSERT_TRUE(backend->Start(1, *clip, {0.75f, 1, false, engine::AudioCategory::Effects}));
    EXPECT_TRUE(backend->IsPlaying(1));
    const std::vector<float> first = Render(0.6);
    EXPECT_NEAR(MeasuredFrequency(first, 0.02, 0.58), 330, 1);
    EXPECT_TRUE(backend->IsPlaying(1));  // 0.5 s at pitch 0.75 lasts 0.667 s
    Render(0.1);
    EXPECT_FALSE(backend->IsPlaying(1));

    // Changes reach a playing voice; the clip's buffer goes with the clip.
    ASSERT_TRUE(backend->Start(2, *clip, {1, 1, true, engine::AudioCategory::Music}));
    backend->Change(2, {2, 1, true, engine::AudioCategory::Music});
    EXPECT_NEAR(MeasuredFrequency(Render(0.3), 0.02, 0.28), 880, 2);
    backend->SetCategoryVolumes({1, 0});
    Render(0.05);  // OpenAL glides gain changes over a few milliseconds
    EXPECT_LT(audiotest::Rms(Render(0.1)), 1e-5);
    backend->ForgetClip(*clip);
    EXPECT_FALSE(backend->IsPlaying(2));
}

TEST_F(OpenAlLoopback, EverySourceBusyDropsTheNewSound) {
    auto clip = ToneClip(440, 1.0);
    for (audio::VoiceId id = 1; id <= audio::kVoices; ++id) ASSERT_TRUE(backend->Start(id, *clip, {}));
    EXPECT_FALSE(backend->Start(100, *clip, {}));
    backend->Stop(1);
    EXPECT_TRUE(backend->Start(101, *clip, {}));
    EXPECT_FALSE(backend->IsPlaying(1));
}

} // namespace
