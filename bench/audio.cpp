// Cost of sound at start-up and per frame: synthesizing every clip of content/sounds, and
// mixing one game frame (1/60 s) of the memory mixer with a handful of voices.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

// The source tree's content folder, found from this file's own path.
const std::filesystem::path kSounds = std::filesystem::path(__FILE__).parent_path().parent_path() / "content" / "sounds";

// The library is constructed inside the timed loop, so every iteration loads the whole folder into
// a new one, and destroying it is timed too.
void BM_SynthesizeAllSounds(benchmark::State& state) {
    std::size_t clips = 0, samples = 0;
    for (auto _ : state) {
        engine::SoundLibrary library;
        if (const std::string error = library.LoadFolder(kSounds); !error.empty()) {
            // Returning leaves the timed loop at once, as the benchmark library requires after an
            // error, and no counters are set.
            state.SkipWithError(error.c_str());
            return;
        }
        clips = library.clips().size();
        // Restarted each iteration, so the counter describes one load rather than the sum over all
        // of them.
        samples = 0;
        for (const auto& [name, clip] : library.clips()) samples += clip->samples().size();
    }
    state.counters["clips"] = static_cast<double>(clips);
    state.counters["seconds_of_sound"] = static_cast<double>(samples) / engine::audio::kSampleRate;
}
BENCHMARK(BM_SynthesizeAllSounds)->Unit(benchmark::kMillisecond);

void BM_MixOneFrame(benchmark::State& state) {
    engine::audio::UseMemoryMixer();
    std::vector<std::int16_t> tone(engine::audio::kSampleRate);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<std::int16_t>(8000 * std::sin(2 * std::numbers::pi * 440 * static_cast<double>(i) / 44100));
    // Declared before the scene, so it is destroyed after the sources that were given its address.
    engine::AudioClip clip("tone", tone, engine::audio::kSampleRate);
    engine::Scene scene;
    for (int i = 0; i < state.range(0); ++i) {
        auto* source = scene.CreateObject("speaker")->AddComponent<engine::AudioSource>();
        source->clip = &clip;
        // Each voice gets its own pitch: 8 voices span 0.75 to 1.03, 32 voices 0.75 to 1.99.
        source->pitch = 0.75f + 0.04f * static_cast<float>(i);
        // The clip lasts one second, about 60 frames at pitch 1; without looping, voices would run
        // out while frames are still being timed.
        source->loop = true;
        source->Play();
    }
    std::vector<float> out;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so later frames can reuse the storage.
        out.clear();
        engine::audio::MixInto(out, 1.0 / 60.0);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = static_cast<double>(state.range(0));
    engine::audio::Shutdown();
}
BENCHMARK(BM_MixOneFrame)->Arg(8)->Arg(32);

} // namespace

BENCHMARK_MAIN();
