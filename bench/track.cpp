// Figures of the track: building the whole segment pool from the game's content, and the
// track's cost per frame with eight segments in view (scrolling, recycling, spread-out
// restores), without and with the physics step that pushes the moved segment bodies.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/Modules.h"
#include "engine/base/Content.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/loop/GameLoop.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Scene.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"
#include "track/TrackContent.h"

namespace {

const TrackContent& Content() {
    static const std::unique_ptr<TrackContent> content = [] {
        spdlog::set_level(spdlog::level::warn);
        engine::RegisterEngineComponents();
        engine::render::RegisterRenderComponents();
        std::string error;
        auto loaded = LoadTrackContent(engine::content::Folder() / "track", error);
        if (!loaded) engine::log::Fatal(error);
        return loaded;
    }();
    return *content;
}

// The pool built in one go (the loading screen spreads the same work over physics steps).
CreatePoolTerrains* BuildPool(engine::Scene& scene) {
    engine::GameObject* object = scene.CreateObject("PoolTerrains");
    auto* pool = object->AddComponent<CreatePoolTerrains>();
    UseTrackContent(*pool, Content());
    pool->CallStart();
    while (pool->runTime < pool->totalObject) pool->FixedUpdate();
    Modules::poolTerrains = object;
    return pool;
}

void BM_PoolBuildAllTemplates(benchmark::State& state) {
    const TrackContent& content = Content();
    int segments = 0;
    for (auto _ : state) {
        state.PauseTiming();  // only the build is timed, not making and tearing down the scene
        auto scene = std::make_unique<engine::Scene>();
        auto bridge = std::make_unique<engine::PhysicsBridge>(*scene);
        SeparateTrackLayers(bridge->world());
        state.ResumeTiming();
        segments = BuildPool(*scene)->totalObject;
        state.PauseTiming();
        bridge.reset();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["segments"] = segments;
    state.counters["templates"] = static_cast<double>(content.segments.size());
}
BENCHMARK(BM_PoolBuildAllTemplates)->Unit(benchmark::kMillisecond);

// A run in play with eight segments in view, on the game loop's virtual clock.
struct Run {
    engine::Scene scene;
    engine::PhysicsBridge bridge{scene};
    engine::GameLoop loop{scene};
    TerrainController* controller = nullptr;

    explicit Run(bool physics) {
        Content();
        engine::GameLoop::ResetClock();
        engine::GameRandom().Seed(3);
        Modules::Reset();
        Modules::gameGuide = "NO";
        SeparateTrackLayers(bridge.world());
        if (physics) loop.hooks().stepPhysics = [this](float dt) { bridge.Step(dt); };
        BuildPool(scene);
        controller = scene.CreateObject("MainCamera")->AddComponent<TerrainController>();
        controller->maxShowTerrainFront = controller->originMaxShowFront = 8;
        Modules::statusGame = StatusGame::play;
        Modules::speedGame = Modules::maxSpeedGame;  // top speed: the most recycling
        controller->ResetTerrain();
        for (int i = 0; i < 120; ++i) loop.Frame(engine::GameLoop::kVirtualFrame);
    }
};

// The track's own per-frame work: segments' restores (Update) and the controller (LateUpdate).
void BM_TrackFrame8Segments(benchmark::State& state) {
    Run run(false);
    engine::Time().deltaTime = static_cast<float>(engine::GameLoop::kVirtualFrame);
    for (auto _ : state) {
        run.scene.RunUpdate();
        run.scene.RunLateUpdate();
        run.scene.EndFrame();
    }
    state.counters["inView"] = static_cast<double>(run.controller->listShowTerrain.size());
}
BENCHMARK(BM_TrackFrame8Segments)->Unit(benchmark::kMicrosecond);

// A whole frame of the loop: physics step(s) pushing the eight moved segment bodies, then
// the track's frame.
void BM_TrackFrame8SegmentsWithPhysics(benchmark::State& state) {
    Run run(true);
    for (auto _ : state) run.loop.Frame(engine::GameLoop::kVirtualFrame);
    state.counters["inView"] = static_cast<double>(run.controller->listShowTerrain.size());
}
BENCHMARK(BM_TrackFrame8SegmentsWithPhysics)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
