// Figures of one fixed physics step of a running track: eight segments in view sliding towards
// the hero, each one body of 40 solid boxes and 30 pickup spheres, with the hero's capsule and
// its three ground probes; and, for comparison, the same solids as 300 separate bodies.
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine::physics;

constexpr float kStep = 0.02f;
constexpr float kSpeed = 15;
constexpr int kSegments = 8;
constexpr float kSegmentLength = 20;
constexpr int kTerrain = 1;
constexpr int kPickup = 2;
constexpr int kHero = 3;
constexpr glm::vec3 kHeroHome{0, 0.9f, 2};

// The solids of one segment, relative to its origin: floor tiles in three lanes, then barriers
// in the side lanes (the hero runs in the middle one, through the pickups).
std::vector<PartDesc> SegmentSolids() {
    std::vector<PartDesc> parts;
    for (int lane = 0; lane < 3; ++lane) {
        for (int tile = 0; tile < 8; ++tile) {
            parts.push_back({.shape = Shape::Box({0.75f, 0.1f, 1.25f}),
                             .position = {1.5f * (lane - 1), -0.1f, 2.5f * tile + 1.25f},
                             .layer = kTerrain});
        }
    }
    for (int barrier = 0; barrier < 16; ++barrier) {
        parts.push_back({.shape = Shape::Box({0.6f, 0.5f, 0.2f}),
                         .position = {barrier % 2 ? 1.5f : -1.5f, 0.5f, 1.25f * barrier + 0.6f},
                         .layer = kTerrain});
    }
    return parts;
}

struct Track {
    PhysicsWorld world;
    std::vector<BodyId> solids;  // bodies that slide every step
    std::vector<float> z;        // their current offsets along the track
    BodyId hero;
    long events = 0;

    Track() {
        world.SetLayersCollide(kTerrain, kTerrain, false);
        world.SetLayersCollide(kTerrain, kPickup, false);
        world.SetLayersCollide(kPickup, kPickup, false);
        hero = world.AddBody({.kind = BodyKind::dynamic, .position = kHeroHome, .friction = 0, .freezeRotation = true});
        world.AddPart(hero, {.shape = Shape::Capsule(0.35f, 1.6f), .layer = kHero});
    }

    void AddSlider(float offset) {
        solids.push_back(world.AddBody({.kind = BodyKind::kinematic, .position = {0, 0, offset}}));
        z.push_back(offset);
    }

    // One step as the game runs it: slide the track, probe the ground, step, read the events.
    void Step() {
        const float span = static_cast<float>(kSegments) * kSegmentLength;
        for (std::size_t i = 0; i < solids.size(); ++i) {
            z[i] -= kSpeed * kStep;
            if (z[i] < -kSegmentLength) z[i] += span;
            world.SetPosition(solids[i], {0, 0, z[i]});
        }
        glm::vec3 heroAt = world.Position(hero);
        for (float x : {-0.3f, 0.0f, 0.3f}) {
            const auto ground = world.RayCast(heroAt + glm::vec3(x, 0, 0), {0, -1, 0}, 3, {1u << kTerrain, false});
            benchmark::DoNotOptimize(ground);
        }
        world.SetPosition(hero, {kHeroHome.x, heroAt.y, kHeroHome.z});  // the hero holds its place on the track
        world.Step(kStep);
        events += static_cast<long>(world.Events().size());
    }
};

void Run(benchmark::State& state, Track& track) {
    for (int warmUp = 0; warmUp < 200; ++warmUp) track.Step();
    track.events = 0;
    for (auto _ : state) track.Step();
    state.counters["events/step"] = benchmark::Counter(static_cast<double>(track.events) / state.iterations());
}

void BM_StepCompoundSegments(benchmark::State& state) {
    Track track;
    const std::vector<PartDesc> solids = SegmentSolids();
    for (int s = 0; s < kSegments; ++s) {
        track.AddSlider(s * kSegmentLength);
        for (const PartDesc& part : solids) track.world.AddPart(track.solids.back(), part);
        for (int coin = 0; coin < 30; ++coin) {
            track.world.AddPart(track.solids.back(), {.shape = Shape::Sphere(0.4f),
                                                      .position = {1.5f * (coin % 3 - 1), 1, 0.66f * coin},
                                                      .layer = kPickup,
                                                      .trigger = true});
        }
    }
    Run(state, track);
}
BENCHMARK(BM_StepCompoundSegments);

void BM_StepSeparateKinematicBoxes(benchmark::State& state) {
    Track track;
    const std::vector<PartDesc> solids = SegmentSolids();
    for (int box = 0; box < 300; ++box) {
        PartDesc part = solids[box % solids.size()];
        const float offset = static_cast<float>(box / solids.size()) * kSegmentLength + part.position.z;
        track.AddSlider(offset);
        part.position.z = 0;
        track.world.AddPart(track.solids.back(), part);
    }
    Run(state, track);
}
BENCHMARK(BM_StepSeparateKinematicBoxes);

} // namespace

BENCHMARK_MAIN();
