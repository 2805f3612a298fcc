/*
 * Puts hero, chaser, camera and physics into one scene and steps them frame by frame on the loop's
 * virtual clock. The constructor resets the global game state, places the characters and runs a
 * first frame. A test then picks a track with UseGameTrack or UseSegments, which fill the segment
 * pool and create the track controller, and only after that calls StartRun, which uses that
 * controller. Parsed content is loaded once and shared between fixtures, while Modules and the
 * input queue are globals that the destructor resets.
 */
#include "AutopilotFixture.h"

#include <fstream>

#include "core/StatusGame.h"
#include "engine/anim/Animator.h"
#include "engine/base/Content.h"
#include "engine/base/Random.h"
#include "engine/device/Device.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registration.h"
#include "engine/sdk/ServiceCalls.h"
#include "run/CameraController.h"
#include "run/CharacterContent.h"
#include "run/EnemyController.h"
#include "support/FreshGame.h"
#include "track/SegmentBuilder.h"
#include "track/TrackContent.h"
#include "track/TrackRegistration.h"
#include "ui/SwipeInput.h"

namespace autopilottest {
namespace {

struct Content {
    std::unique_ptr<TrackContent> track;
    std::unique_ptr<CharacterContent> characters;
    PieceLibrary pieces;
};

// The static is filled on the first call and reused by later fixtures. Component types are
// registered before the content is read. A failed EXPECT only records the error, so the check
// after the static throws on each call, and no fixture goes on with a null track or null
// characters.
const Content& Loaded() {
    static const std::unique_ptr<Content> content = [] {
        engine::content::SetFolder(SKYLINE_CONTENT_DIR);
        engine::RegisterEngineComponents();
        engine::render::RegisterRenderComponents();
        RegisterTrackComponents();
        auto c = std::make_unique<Content>();
        std::string error;
        c->track = LoadTrackContent(engine::content::Folder() / "track", error);
        EXPECT_TRUE(c->track) << error;
        c->characters = LoadCharacterContent(engine::content::Folder() / "characters" / "characters.json", error);
        EXPECT_TRUE(c->characters) << error;
        std::ifstream in(engine::content::Folder() / "track" / "pieces.json");
        for (const nlohmann::json& piece : nlohmann::json::parse(in)) c->pieces.emplace(piece["name"], piece);
        return c;
    }();
    if (!content->track || !content->characters) throw std::runtime_error("the game's content does not load");
    return *content;
}

} // namespace

nlohmann::json Segment(const std::string& code, float length, nlohmann::json pieces) {
    return {{"code", code}, {"length", length}, {"pieces", std::move(pieces)}};
}

AutopilotRun::AutopilotRun(bool touchSurface) {
    const Content& content = Loaded();
    engine::content::ReloadTuning();
    store = engine::OpenMemoryStore();
    testsupport::FreshGameState(*store);
    Modules::gameGuide = "NO";
    SeparateTrackLayers(bridge.world());

    // Both hooks capture this, which holds because the loop is a member and lives no longer than
    // the fixture.
    loop.hooks().stepPhysics = [this](float dt) { bridge.Step(dt); };
    loop.hooks().beforeFrame = [this] {
        // The pilot acts before the queue is copied, so the entry pushed for a frame already holds
        // the gestures made in it. A frame without input still pushes an empty entry, which keeps
        // the index in events equal to the frame number. pilotOn is read on each frame, so a test
        // can switch it off after construction.
        if (pilotOn) pilot.Frame();
        events.push_back(engine::input::Events());
    };

    engine::GameObject* heroObject = scene.Instantiate(*content.characters->heroes.front());
    heroObject->SetPosition({0, 0.05f, 0});
    hero = heroObject->GetComponent<HeroController>();
    Modules::mainCharacter = heroObject;
    chaser = scene.Instantiate(*content.characters->chaser)->GetComponent<EnemyController>();
    Modules::mesSaveMeBox = scene.CreateObject("SaveMeBox");
    Modules::mesSaveMeBox->SetActive(false);

    engine::GameObject* camera = scene.CreateObject("MainCamera");
    camera->SetTag("MainCamera");
    auto* animator = camera->AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    // Just enough of a controller for the camera: it starts in CameraMenu, and the TriPlay trigger
    // that StartRun sets leads to CameraMenuRun.
    controller->initial = "CameraMenu";
    controller->states = {{"CameraMenu", 0, false, "", {}}, {"CameraMenuRun", 0, false, "", {}}};
    controller->transitions = {{"", "TriPlay", "CameraMenuRun"}};
    animator->controller = controller;
    camera->AddComponentConfigured<CameraController>([](CameraController& c) {
        c.timeFollow = 0.25f;
        c.originPoint = {0, 6.5f, -10};
        c.originAngle = {18, 0, 0};
    });
    if (touchSurface) scene.CreateObject("TouchSurface")->AddComponent<SwipeInput>();
    RunSeconds(1.0 / 60);
}

AutopilotRun::~AutopilotRun() {
    // The destructor body runs before the members are destroyed, so the globals are reset while
    // the scene and store they refer to still exist.
    Modules::Reset();
    engine::input::Reset();
}

void AutopilotRun::BuildPool(CreatePoolTerrains& pool) {
    pool.CallStart();
    // The pool fills over many frames, so the loop runs until it reports 1.0. The cap turns a pool
    // that stops filling into a failed assertion instead of an endless test.
    for (int frame = 0; frame < 100000 && pool.GetPercent() < 1.0f; ++frame) loop.Frame(engine::GameLoop::kVirtualFrame);
    ASSERT_EQ(pool.GetPercent(), 1.0f);
    Modules::poolTerrains = &pool.gameObject();
    track = scene.FindWithTag("MainCamera")->AddComponent<TerrainController>();
}

void AutopilotRun::UseGameTrack() {
    auto* pool = scene.CreateObject("PoolTerrains")->AddComponent<CreatePoolTerrains>();
    UseTrackContent(*pool, *Loaded().track);
    BuildPool(*pool);
}

// Turns each description into a template by building it from the piece library, dropping
// components that are not registered, and parsing the result. The codes are collected in the same
// order and become the pool's one scene.
void AutopilotRun::UseSegments(const std::vector<nlohmann::json>& descriptions) {
    auto* pool = scene.CreateObject("PoolTerrains")->AddComponent<CreatePoolTerrains>();
    std::vector<std::string> codes;
    for (const nlohmann::json& description : descriptions) {
        std::string error;
        auto built = BuildSegmentTemplate(description, Loaded().pieces, SceneLook{}, "test segment", error);
        ASSERT_TRUE(built) << error;
        DropComponentsNotYetRegistered(*built);
        auto parsed = engine::ParseTemplate(*built, "test segment", error);
        ASSERT_TRUE(parsed) << error;
        templates_.push_back(std::move(*parsed));
        // The pool keeps a raw pointer. templates_ is a deque, so later push_back calls leave the
        // addresses of earlier elements valid, which a vector would not.
        pool->listTypeTerrain.push_back(&templates_.back());
        codes.push_back(description["code"]);
    }
    pool->listSceneTerrain.push_back(ListCodeTerrain{codes});
    BuildPool(*pool);
    // These lists belong to the track controller, which exists only once BuildPool has run. Index
    // 0 is the single scene added above, and with no bonus scenes listed the run stays on the
    // described segments.
    track->listIndexScenesNormal = {0};
    track->listIndexScenesBonus.clear();
}

void AutopilotRun::StartRun() {
    Modules::statusGame = StatusGame::play;
    track->ResetTerrain();
    hero->gameObject().SetPosition({0, 0.05f, 0});  // it may have fallen while the pool was built
    hero->ReStart();
    chaser->ReStart(false);
    scene.FindWithTag("MainCamera")->GetComponent<engine::Animator>()->SetTrigger("TriPlay");
    // Cleared last, so events[0] belongs to the first frame of the run and not to the frames spent
    // filling the pool.
    events.clear();
}

void AutopilotRun::RunSeconds(double seconds) {
    // Rounds to the nearest frame: 1.0 / 60 gives 1.5, cut to 1 frame, and 40 seconds gives 2400.
    // Without the 0.5, a product just under a whole number would lose a frame.
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) loop.Frame(engine::GameLoop::kVirtualFrame);
}

} // namespace autopilottest
