#pragma once
// Shared pieces of the audio tests: made-up clips, a pitch meter, and a scene whose sources
// play through the memory mixer.
#include "support/LogCapture.h"
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/base/Time.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace audiotest {

inline constexpr double kRate = engine::audio::kSampleRate;

// A sine (or, with phase 90 degrees, a cosine) of `hz` lasting `seconds`, at half scale.
inline std::unique_ptr<engine::AudioClip> ToneClip(double hz, double seconds, int rate = engine::audio::kSampleRate,
                                                   double phaseDegrees = 0, std::string name = "tone") {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(std::lround(seconds * rate)));
    const double phase = phaseDegrees * std::numbers::pi / 180;
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(
            std::lround(16384 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate + phase)));
    return std::make_unique<engine::AudioClip>(std::move(name), std::move(samples), rate);
}

// Frequency from the upward zero crossings in [from, to) seconds, each crossing placed by
// linear interpolation; 0 when fewer than two crossings.
template <typename Sample>
double MeasuredFrequency(const std::vector<Sample>& s, double from, double to, double rate = kRate) {
    const auto first = static_cast<std::size_t>(from * rate);
    const auto last = std::min(s.size(), static_cast<std::size_t>(to * rate));
    double firstCrossing = -1, lastCrossing = -1;
    int crossings = 0;
    for (std::size_t i = first + 1; i < last; ++i) {
        const double a = s[i - 1], b = s[i];
        if (a < 0 && b >= 0) {
            const double at = static_cast<double>(i - 1) + a / (a - b);
            if (crossings++ == 0) firstCrossing = at;
            lastCrossing = at;
        }
    }
    if (crossings < 2) return 0;
    return (crossings - 1) * rate / (lastCrossing - firstCrossing);
}

inline double Rms(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

using testsupport::LogCapture;

// A fresh memory mixer at full volumes, an empty play log, and a scene for sources.
class MixerTest : public ::testing::Test {
protected:
    MixerTest() {
        engine::GameLoop::ResetClock();
        engine::audio::UseMemoryMixer();
        engine::audio::SetVolume(engine::AudioCategory::Effects, 1);
        engine::audio::SetVolume(engine::AudioCategory::Music, 1);
        engine::audio::ClearPlayed();
    }
    ~MixerTest() override { engine::audio::Shutdown(); }

    engine::AudioSource* Source(engine::AudioClip* clip, float pitch = 1, bool loop = false) {
        auto* source = scene.CreateObject("speaker")->AddComponent<engine::AudioSource>();
        source->clip = clip;
        source->pitch = pitch;
        source->loop = loop;
        return source;
    }
    // The sources' per-frame step, where changed fields reach their voices.
    void RunUpdate() {
        scene.RunStarts();
        scene.RunUpdate();
    }
    std::vector<float> Mix(double seconds) {
        std::vector<float> out;
        engine::audio::MixInto(out, seconds);
        return out;
    }

    engine::Scene scene;
};

} // namespace audiotest
