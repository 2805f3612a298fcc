// Cost of the game loop itself: one frame of a scene whose components do nothing.
#include <benchmark/benchmark.h>

#include "engine/loop/GameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

// Overrides every per-frame entry point with an empty body: the scene must call them all.
struct Idle : engine::Component {
    void Update() override {}
    void FixedUpdate() override {}
    void LateUpdate() override {}
};

// Overrides nothing: the scene need not call it at all.
struct Inert : engine::Component {};

template <typename C>
void BM_FrameWithIdleComponents(benchmark::State& state) {
    engine::GameLoop::ResetClock();
    engine::Scene scene;
    engine::GameLoop loop(scene);
    for (int i = 0; i < state.range(0); ++i) scene.CreateObject("idle")->AddComponent<C>();
    for (auto _ : state) loop.Frame(engine::GameLoop::kVirtualFrame);
    state.counters["components"] = static_cast<double>(state.range(0));
}

BENCHMARK_TEMPLATE(BM_FrameWithIdleComponents, Idle)->Arg(200);
BENCHMARK_TEMPLATE(BM_FrameWithIdleComponents, Inert)->Arg(200);

} // namespace

BENCHMARK_MAIN();
