// Frame time of the showcase scene drawn off screen at 480 x 800 (Mesa's llvmpipe with two
// threads unless LP_NUM_THREADS says otherwise): median and 99th percentile of whole frames
// (posing the figures, moving the particles, draw list, GL submission and the wait for the
// picture), and draw calls per frame. The busy variant adds 120 coins, 24 barriers and 4
// trains further down the track, and a lively moment's effects around the hero; the flight
// variant adds to that the speed lines rushing past the camera and the near chaser's siren
// light over the picture. The recording variant draws the busy scene while a video is
// recorded: each frame is read back and encoded on the worker, and the frames are paced at
// 60 a second as in the game, so the worker competes for the CPU as it would there; it adds
// the worker's encoding time per video frame and the frames it had to drop. Each variant also
// prints the CPU time of all the process's threads per frame. Also: reading
// and building the render content, as start-up does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/base/Time.h"
#include "engine/record/Recording.h"
#include "engine/render/Particles.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/window/OffscreenTarget.h"
#include "tests/engine/render/ShowcaseScene.h"

namespace {

// A busy stretch of run: coin rows in every lane, a barrier or a train every few metres.
void AddCrowd(engine::Scene& scene) {
    for (int i = 0; i < 120; ++i)
        showcase::Place(scene, "coin", {static_cast<float>(i % 3 - 1) * 5, 1, 70 + static_cast<float>(i / 3) * 2.4f},
                        showcase::kItemLayer);
    for (int i = 0; i < 24; ++i)
        showcase::Place(scene, i % 2 ? "barrier_low" : "barrier_high",
                        {static_cast<float>(i % 3 - 1) * 5, 0, 72 + static_cast<float>(i) * 4}, showcase::kObstacleLayer);
    for (int i = 0; i < 4; ++i)
        showcase::Place(scene, "train", {i % 2 ? 5.0f : -5.0f, 0, 90 + static_cast<float>(i) * 25}, showcase::kObstacleLayer);
    // The effects of a lively moment: a chain of coin sparkles, the landing dust and the
    // stumble stars, the two jetpack flames and the magnet's shimmer.
    const std::pair<const char*, glm::vec3> effects[] = {
        {"coin_sparkle", {0, 1, 4}},    {"coin_sparkle", {0, 1, 6.5f}}, {"coin_sparkle", {0, 1, 9}},
        {"landing_dust", {0, 0, 2}},    {"stumble_stars", {0, 2.4f, 0}}, {"jetpack_flame", {-0.2f, 1.1f, -0.5f}},
        {"jetpack_flame", {0.2f, 1.1f, -0.5f}}, {"magnet_shimmer", {0, 1.2f, 0}}};
    for (const auto& [kind, at] : effects) showcase::Effect(scene, kind, at, 0.25f, showcase::kHeroLayer);
}

// A flight with the chaser close: the speed lines under the camera, the siren on the edges.
void AddFlight(engine::Scene& scene, engine::GameObject& camera) {
    showcase::Effect(scene, "speed_lines", {0, 0, 18}, 0.5f, showcase::kHeroLayer, &camera);
    engine::render::SetOverlaySource([](double) {
        engine::render::ScreenOverlay siren;
        siren.edgeLeft = {1.0f, 0.16f, 0.12f, 0.3f};
        siren.edgeRight = {0.16f, 0.38f, 1.0f, 0.12f};
        return siren;
    });
}

// Everything that moves each frame besides the camera: clips, poses and particles.
void Animate(engine::Scene& scene, float seconds) {
    for (engine::GameObject* root : scene.roots()) {
        if (auto* animation = root->GetComponent<engine::Animation>()) {
            animation->Advance(seconds);
            for (auto* skin : root->GetComponentsInChildren<engine::render::SkinnedMeshRenderer>()) skin->ApplyPose(*animation);
        }
        for (auto* particles : root->GetComponentsInChildren<engine::render::ParticleSystem>()) {
            particles->Advance(seconds);
            if (!particles->IsAlive()) particles->Play();  // one-shot effects keep coming
        }
    }
}

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// Arguments: multisampling (1 or 4), busy (0 calm, 1 busy, 2 busy in a flight), recording
// (0 frames back to back, 1 recording at 60 frames a second, 2 the same pace unrecorded).
void BM_ShowcaseFrame(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "2", 0);
    auto target = engine::window::OffscreenTarget::Open(480, 800, static_cast<int>(state.range(0)));
    if (!target) return state.SkipWithError("no off-screen OpenGL");
    if (const std::string error = showcase::LoadContent(); !error.empty()) return state.SkipWithError(error.c_str());
    engine::Scene scene;
    showcase::Showcase s = showcase::Build(scene);
    if (state.range(1) >= 1) AddCrowd(scene);
    if (state.range(1) == 2) AddFlight(scene, *s.camera);
    auto renderer = engine::render::MakeGlRenderer();
    if (!renderer) return state.SkipWithError("the shaders do not build");
    const bool recording = state.range(2) == 1;
    const bool paced = state.range(2) >= 1;
    const std::filesystem::path videos = std::filesystem::temp_directory_path() / "bench-render-videos";
    std::unique_ptr<engine::record::Backend> recorder = engine::record::MakeVideoRecorder({videos, 30, false});
    if (recording) recorder->Start();

    std::vector<double> frameMs;
    const std::clock_t cpuStart = std::clock();
    float sky = 0;
    auto frameStart = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (paced) std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
        const auto start = std::chrono::steady_clock::now();
        frameStart = start;
        // The camera sways a little so no frame is a copy of the last.
        sky += 0.5f;
        engine::render::Settings().skyRotation = sky;
        s.camera->SetPosition({0.2f * std::sin(sky), 6.2f, -8.5f});
        Animate(scene, 1.0f / 60);
        engine::Time().unscaledTime += 1.0 / 60;  // the siren's light takes turns with the frames
        renderer->Render(scene, target->viewport());
        if (recording) recorder->FrameDrawn(target->Resolve(), target->viewport(), engine::Time().unscaledTime);
        target->Finish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        frameMs.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["median_ms"] = Percentile(frameMs, 0.5);
    // Every thread's CPU time, the driver's rasterising threads too: the work a frame takes,
    // whatever else the machine is doing.
    state.counters["cpu_ms"] = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC /
                               static_cast<double>(std::max<std::size_t>(frameMs.size(), 1));
    state.counters["p99_ms"] = Percentile(frameMs, 0.99);
    if (recording) {
        recorder->Stop();
        const engine::record::EncoderFigures figures = engine::record::LastEncoderFigures();
        state.counters["encode_ms_per_frame"] = figures.framesWritten ? 1000 * figures.encodeSeconds / figures.framesWritten : 0;
        state.counters["video_frames"] = static_cast<double>(figures.framesWritten);
        state.counters["dropped"] = static_cast<double>(figures.framesDropped);
        std::filesystem::remove_all(videos);
    }
    state.counters["draw_calls"] = renderer->lastFrame().drawCalls;
    state.counters["objects"] = renderer->lastFrame().visibleObjects;
    state.SetLabel(std::string(target->backend()) + ", LP_NUM_THREADS=" + std::getenv("LP_NUM_THREADS"));
    engine::render::SetOverlaySource(nullptr);
}
BENCHMARK(BM_ShowcaseFrame)
    ->ArgNames({"samples", "busy", "record"})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 2, 0})
    ->Args({4, 0, 0})
    ->Args({4, 1, 0})
    ->Args({1, 1, 2})
    ->Args({1, 1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

// The headless backend's work per frame: culling and grouping the busy scene.
void BM_HeadlessDrawList(benchmark::State& state) {
    if (const std::string error = showcase::LoadContent(); !error.empty()) return state.SkipWithError(error.c_str());
    engine::Scene scene;
    showcase::Build(scene);
    AddCrowd(scene);
    auto renderer = engine::render::MakeHeadlessRenderer();
    for (auto _ : state) {
        renderer->Render(scene, {0, 0, 480, 800});
        benchmark::DoNotOptimize(renderer->lastFrame().drawCalls);
    }
    state.counters["objects"] = renderer->lastFrame().visibleObjects;
}
BENCHMARK(BM_HeadlessDrawList)->Unit(benchmark::kMicrosecond);

// Start-up's share: models, figures, clips, particle kinds and looks read and built.
void BM_LoadRenderContent(benchmark::State& state) {
    for (auto _ : state)
        if (const std::string error = showcase::LoadContent(); !error.empty()) return state.SkipWithError(error.c_str());
    state.counters["meshes"] = engine::render::Meshes().size();
}
BENCHMARK(BM_LoadRenderContent)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
