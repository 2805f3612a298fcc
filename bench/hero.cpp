// Cost of the hero, the chaser and the run camera during a run with 8 segments in view (each
// one body of three ground lanes, two side walls and four barriers, sliding at the world
// speed, track layers not pairing with each other): their per-frame updates, the chaser's per-step recording, the hero's reading of a
// contact, and a whole physics step with and without the hero's body in it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/Modules.h"
#include "core/LayerNames.h"
#include "engine/anim/Animator.h"
#include "engine/base/Content.h"
#include "engine/base/Time.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Scene.h"
#include "run/CameraController.h"
#include "run/CharacterContent.h"
#include "run/EnemyController.h"
#include "run/HeroController.h"
#include "track/BarrierInformation.h"

namespace {

constexpr int kSegments = 8;
constexpr float kLength = 40;

const CharacterContent& Characters() {
    static const std::unique_ptr<CharacterContent> content = [] {
        engine::RegisterEngineComponents();
        std::string error;
        auto loaded = LoadCharacterContent(engine::content::Folder() / "characters" / "characters.json", error);
        if (!loaded) throw std::runtime_error(error);
        return loaded;
    }();
    return *content;
}

void Box(engine::Scene& scene, engine::GameObject* parent, int layer, glm::vec3 centre, glm::vec3 size,
         bool barrier) {
    engine::GameObject* box = scene.CreateObject("Part", parent);
    box->SetLayer(layer);
    box->SetLocalPosition(centre);
    box->SetLocalScale(size);
    box->AddComponent<engine::BoxCollider>();
    if (barrier) box->AddComponent<BarrierInformation>();
}

// The track slides at about 15 units a second and wraps round behind the hero.
struct Slide : engine::Component {
    std::vector<engine::GameObject*> segments;
    void LateUpdate() override {
        const float d = 15.0f * engine::Time().deltaTime;
        for (engine::GameObject* s : segments) {
            glm::vec3 p = s->position();
            p.z -= d;
            if (p.z < -kLength) p.z += kSegments * kLength;
            s->SetPosition(p);
        }
    }
};

struct Run {
    engine::Scene scene;
    engine::GameLoop loop{scene};
    engine::PhysicsBridge bridge{scene};
    HeroController* hero = nullptr;
    EnemyController* chaser = nullptr;
    CameraController* camera = nullptr;

    explicit Run(bool withHero) {
        engine::GameLoop::ResetClock();
        Modules::Reset();
        Modules::gameGuide = "NO";
        const CharacterContent& characters = Characters();
        if (engine::NameToLayer(layer_names::kTerrain) < 0) engine::SetLayerName(12, std::string(layer_names::kTerrain));
        if (engine::NameToLayer(layer_names::kBarrier) < 0) engine::SetLayerName(13, std::string(layer_names::kBarrier));
        const int terrain = engine::NameToLayer(layer_names::kTerrain), barrier = engine::NameToLayer(layer_names::kBarrier);
        loop.hooks().stepPhysics = [this](float dt) { bridge.Step(dt); };
        // Segments lie end to end: their parts must not pair with each other, only with the hero.
        for (auto [a, b] : {std::pair{terrain, terrain}, {terrain, barrier}, {barrier, barrier}})
            bridge.world().SetLayersCollide(a, b, false);

        auto* slide = scene.CreateObject("Track")->AddComponent<Slide>();
        for (int i = 0; i < kSegments; ++i) {
            engine::GameObject* s = scene.CreateObject("Segment");
            s->SetPosition({0, 0, i * kLength});
            s->AddComponentConfigured<engine::Rigidbody>([](engine::Rigidbody& b) { b.SetKinematic(true); });
            for (int lane = -1; lane <= 1; ++lane) Box(scene, s, terrain, {lane * 5.0f, -0.5f, 0}, {5, 1, kLength}, false);
            for (float side : {-8.0f, 8.0f}) Box(scene, s, barrier, {side, 1.25f, 0}, {1, 2.5f, kLength}, true);
            // Barriers in the outer lanes, so the hero in the middle runs on for ever.
            for (int b = 0; b < 4; ++b)
                Box(scene, s, barrier, {b % 2 ? 5.0f : -5.0f, 0.6f, -15.0f + b * 10}, {4.1f, 1.2f, 0.6f}, true);
            slide->segments.push_back(s);
        }
        if (!withHero) return;
        engine::GameObject* heroObject = scene.Instantiate(*characters.heroes.front());
        Modules::mainCharacter = heroObject;
        hero = heroObject->GetComponent<HeroController>();
        chaser = scene.Instantiate(*characters.chaser)->GetComponent<EnemyController>();
        engine::GameObject* cameraObject = scene.CreateObject("MainCamera");
        cameraObject->SetTag("MainCamera");
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->initial = "CameraMenuRun";
        controller->states = {{"CameraMenuRun", 0, false, "", {}}};
        cameraObject->AddComponent<engine::Animator>()->controller = controller;
        camera = cameraObject->AddComponent<CameraController>();
        loop.Frame(engine::GameLoop::kVirtualFrame);
        Modules::statusGame = StatusGame::play;
        hero->ReStart();
        chaser->ReStart(false);
        Frames(120);  // settled: running, the camera following, the chaser recording
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Frame(engine::GameLoop::kVirtualFrame);
    }
};

void BM_HeroChaserCameraFrameUpdate(benchmark::State& state) {
    Run run(true);
    engine::Time().deltaTime = static_cast<float>(engine::GameLoop::kVirtualFrame);
    for (auto _ : state) {
        run.hero->Update();
        run.chaser->Update();
        run.camera->Update();
    }
    benchmark::DoNotOptimize(run.camera->gameObject().position());
}
BENCHMARK(BM_HeroChaserCameraFrameUpdate);

void BM_ChaserStepRecording(benchmark::State& state) {
    Run run(true);
    engine::Time().deltaTime = engine::GameLoop::kFixedStep;
    for (auto _ : state) run.chaser->FixedUpdate();
    benchmark::DoNotOptimize(run.chaser->pointNewEnemy);
}
BENCHMARK(BM_ChaserStepRecording);

// A landing on a new ground part: classification and dispatch (a few per second in a run).
void BM_HeroReadsAContact(benchmark::State& state) {
    Run run(true);
    engine::GameObject* ground = run.scene.Find("Segment")->children().front();
    const engine::ContactPoint point{run.hero->gameObject().position(), {0, 1, 0}};
    const engine::Collision contact{run.hero->myCollider, ground, ground->parent(), std::span(&point, 1)};
    for (auto _ : state) run.hero->OnCollisionEnter(contact);
}
BENCHMARK(BM_HeroReadsAContact);

// One physics step of the whole scene, with the hero's dynamic body among the segments and
// without: the difference is what the hero and the chaser add to a step.
void BM_PhysicsStep(benchmark::State& state) {
    Run run(state.range(0) != 0);
    for (auto _ : state) {
        run.scene.RunFixedUpdate();
        run.bridge.Step(engine::GameLoop::kFixedStep);
    }
    state.SetLabel(state.range(0) ? "with hero, chaser" : "track only");
}
BENCHMARK(BM_PhysicsStep)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
