/*
 * Sets up a complete run in memory and advances it frame by frame for the tests. The constructor
 * prepares the global game state and layers first, then the loop's hooks, and only then creates
 * the track, hero, chaser and camera. A test adds segments, calls StartRun and steps frames; in
 * each frame the hooks feed the input script and step physics, and TestTrack slides the segments
 * past a hero who should stay near z 0. Modules is shared global state, so the destructor resets
 * it.
 */
#include "RunFixture.h"

#include <algorithm>
#include <cmath>

#include "core/StatusGame.h"
#include "engine/anim/Animator.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Registration.h"
#include "engine/sdk/ServiceCalls.h"
#include "support/FreshGame.h"
#include "ui/SwipeInput.h"

namespace runtest {
namespace {

constexpr float kLane = 5.0f;

// The number is used only when the name has no layer yet, so a second fixture in the same process
// keeps the layers of the first.
int Layer(const char* name, int number) {
    if (engine::NameToLayer(name) < 0) engine::SetLayerName(number, name);
    return engine::NameToLayer(name);
}

// The centre is in the parent's space and the size is carried by the local scale, so parents must
// stay unscaled for sizes to be world units.
engine::GameObject* Box(engine::Scene& scene, engine::GameObject* parent, const char* name, int layer,
                        const glm::vec3& centre, const glm::vec3& size) {
    engine::GameObject* box = scene.CreateObject(name, parent);
    box->SetLayer(layer);
    box->SetLocalPosition(centre);
    box->SetLocalScale(size);
    box->AddComponent<engine::BoxCollider>();
    return box;
}

} // namespace

void TestTrack::LateUpdate() {
    const StatusGame status = Modules::statusGame;
    if (status != StatusGame::play && status != StatusGame::bonusEffect) return;
    // At about 15 units a second, a frame of 1/60 s moves each segment by 0.25.
    const float d = 19.2f * Modules::speedGame * Modules::speedAddMoreUse * engine::Time().deltaTime;
    for (engine::GameObject* segment : segments) segment->Translate({0, 0, -d});
}

RunTest::RunTest() {
    store = engine::OpenMemoryStore();
    testsupport::FreshGameState(*store);
    Modules::gameGuide = "NO";
    Layer("MCG-Terrain", 12);
    Layer("MCG-Barrier", 13);
    const CharacterContent& characters = GameCharacters();

    loop.hooks().stepPhysics = [this](float dt) { bridge.Step(dt); };
    loop.hooks().beforeFrame = [this] {
        // Without UseScript there is no player, and the test drives the hero or the touch surface
        // by direct calls.
        if (!script_) return;
        const double now = engine::Time().unscaledTime;
        script_->ObserveState(StatusGameName(Modules::statusGame), now);
        script_->Pump(now, {480, 800});
    };

    track = scene.CreateObject("Track")->AddComponent<TestTrack>();
    saveMeBox = scene.CreateObject("SaveMeBox");
    saveMeBox->SetActive(false);
    Modules::mesSaveMeBox = saveMeBox;

    heroObject = scene.Instantiate(*characters.heroes.front());
    // The ground boxes have their tops at y 0, so the hero starts just above them.
    heroObject->SetPosition({0, 0.05f, 0});
    hero = heroObject->GetComponent<HeroController>();
    // Set before the chaser and camera are created, so the hero is already there for their
    // start-up code.
    Modules::mainCharacter = heroObject;
    chaser = scene.Instantiate(*characters.chaser)->GetComponent<EnemyController>();

    engine::GameObject* cameraObject = scene.CreateObject("MainCamera");
    cameraObject->SetTag("MainCamera");
    auto* animator = cameraObject->AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->initial = "CameraMenu";
    controller->states = {{"CameraMenu", 0, false, "", {}}, {"CameraMenuRun", 0, false, "", {}}};
    // StartRun fires this trigger; the empty source state leaves the transition tied to no single
    // state.
    controller->transitions = {{"", "TriPlay", "CameraMenuRun"}};
    animator->controller = controller;
    camera = cameraObject->AddComponentConfigured<CameraController>([](CameraController& c) {
        c.timeFollow = 0.25f;
        c.originPoint = {0, 6.5f, -10};
        c.originAngle = {18, 0, 0};
    });
    RunFrames(1);
}

RunTest::~RunTest() {
    // This body runs before the members are destroyed, so the globals let go of the hero and the
    // box while the scene still exists.
    Modules::Reset();
    engine::input::Reset();
}

engine::GameObject* RunTest::AddSegment(float start, float length, const std::vector<Obstacle>& obstacles,
                                        bool ground) {
    const int terrain = engine::NameToLayer("MCG-Terrain");
    const int barrierLayer = engine::NameToLayer("MCG-Barrier");
    engine::GameObject* segment = scene.CreateObject("Segment");
    // A segment's origin is its middle: start -20 and length 40 put it at z 0, covering -20 to 20.
    segment->SetPosition({0, 0, start + length * 0.5f});
    segment->AddComponentConfigured<engine::Rigidbody>([](engine::Rigidbody& b) { b.SetKinematic(true); });
    // Lane centres at -5, 0 and 5, each 5 wide, cover x from -7.5 to 7.5 without a seam.
    if (ground)
        for (int lane = -1; lane <= 1; ++lane)
            Box(scene, segment, "Lane", terrain, {lane * kLane, -0.5f, 0}, {kLane, 1, length});
    // Walls 1 thick at x -8 and 8 have their inner faces at 7.5, flush with the outer lanes. They
    // are built over a gap too.
    for (float side : {-1.0f, 1.0f}) {
        engine::GameObject* wall = Box(scene, segment, side < 0 ? "WallLeft" : "WallRight", barrierLayer,
                                       {side * 8.0f, 1.25f, 0}, {1, 2.5f, length});
        wall->AddComponentConfigured<BarrierInformation>([side](BarrierInformation& b) {
            b.supportSkis = true;
            b.neverDestroy = true;
            (side < 0 ? b.isWallLeft : b.isWallRight) = true;
        });
    }
    for (const Obstacle& o : obstacles) {
        engine::GameObject* holder = scene.CreateObject("Obstacle", segment);
        // The obstacle's z counts from the segment's start, the local position from its middle: z
        // 30 in a length of 40 becomes 10.
        holder->SetLocalPosition({o.lane * kLane, 0, o.z - length * 0.5f});
        engine::GameObject* body =
            Box(scene, holder, "Body", barrierLayer, {0, o.bottom + o.size.y * 0.5f, 0}, o.size);
        body->AddComponentConfigured<BarrierInformation>([&o](BarrierInformation& b) {
            b.typeBarrier = o.typeBarrier;
            b.typeFalling = o.typeFalling;
        });
    }
    track->segments.push_back(segment);
    return segment;
}

void RunTest::OpenRoad(const std::vector<Obstacle>& first) {
    AddSegment(-20, 40, first);
    // Starts at 20, 60 and 100 join end to end, so the road reaches z 140.
    for (int i = 1; i < 4; ++i) AddSegment(-20 + i * 40.0f, 40);
}

void RunTest::StartRun() {
    Modules::statusGame = StatusGame::play;
    hero->ReStart();
    chaser->ReStart(false);
    camera->gameObject().GetComponent<engine::Animator>()->SetTrigger("TriPlay");
    maxAbsZ = 0;
}

void RunTest::UseScript(const std::string& text) {
    auto parsed = engine::input::ParseScript(text);
    // A failed assertion leaves only this function, so after a parse error there is neither a
    // player nor a touch surface.
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    script_ = std::make_unique<engine::input::ScriptPlayer>(std::move(parsed.lines));
    scene.CreateObject("TouchSurface")->AddComponent<SwipeInput>();
}

// RunSeconds and RunUntil also advance through here, so maxAbsZ takes in every frame they run.
void RunTest::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        loop.Frame(engine::GameLoop::kVirtualFrame);
        maxAbsZ = std::max(maxAbsZ, std::abs(heroObject->position().z));
    }
}

} // namespace runtest
