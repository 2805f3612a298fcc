/*
 * Gives each track test a repeatable start and builds the track it runs on. The constructor resets
 * the state shared by the whole program, then one of the two build methods fills a pool and adds
 * the controller. Until then controller is null, so SetShowFront, CodesInView and FirstZ must come
 * after a build.
 */
#include "TrackFixture.h"

#include "core/Modules.h"
#include "engine/base/Content.h"
#include "engine/base/Random.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registration.h"
#include "track/TerrainInformation.h"
#include "track/TrackRegistration.h"

namespace tracktest {

namespace {
void RegisterEverything() {
    // A function's static is initialised once, so registration happens a single time however many
    // tests call this.
    static const bool done = [] {
        engine::content::SetFolder(SKYLINE_CONTENT_DIR);
        engine::RegisterEngineComponents();
        engine::render::RegisterRenderComponents();
        RegisterTrackComponents();
        return true;
    }();
    (void)done;
}
} // namespace

const TrackContent& Content() {
    RegisterEverything();
    static std::string error;
    static const std::unique_ptr<TrackContent> content =
        LoadTrackContent(engine::content::Folder() / "track", error);
    // The static error text outlives the load, so each later caller fails with the same reason and
    // still gets a valid, empty content.
    if (!content) ADD_FAILURE() << error;
    static const TrackContent empty;
    return content ? *content : empty;
}

nlohmann::json SegmentJson(const std::string& code, float length, std::vector<std::string> ran, int percent,
                           bool supportMenu) {
    // The JSON library reads a braced list of string-led pairs as an object; the extra braces
    // around the component make an array of one.
    return {{"name", code},
            {"components",
             {{{"type", "TerrainInformation"},
               {"codeTerrain", code},
               {"lengthTerrain", length},
               {"listTerrainRan", ran},
               {"percentRan", percent},
               {"supportMenu", supportMenu}}}}};
}

// Registration comes first because it sets the content folder. The fixed seed makes random choices
// repeat from test to test.
TrackTest::TrackTest() {
    RegisterEverything();
    engine::content::ReloadTuning();
    engine::GameLoop::ResetClock();
    engine::GameRandom().Seed(7);
    Modules::Reset();
    Modules::gameGuide = "NO";
}

void TrackTest::BuildPool() {
    pool->CallStart();
    // The pool fills while frames run; the cap stops a pool that never completes from hanging the
    // test.
    for (int frame = 0; frame < 100000 && pool->GetPercent() < 1.0f; ++frame) RunFrames(1);
    ASSERT_EQ(pool->GetPercent(), 1.0f);
    Modules::poolTerrains = poolObject;
    engine::GameObject* camera = scene.CreateObject("MainCamera");
    camera->SetTag("MainCamera");
    controller = camera->AddComponent<TerrainController>();
}

void TrackTest::BuildRealTrack() {
    poolObject = scene.CreateObject("PoolTerrains");
    pool = poolObject->AddComponent<CreatePoolTerrains>();
    UseTrackContent(*pool, Content());
    BuildPool();
}

void TrackTest::BuildTrack(const std::vector<nlohmann::json>& segments,
                           const std::vector<std::vector<std::string>>& scenes) {
    poolObject = scene.CreateObject("PoolTerrains");
    pool = poolObject->AddComponent<CreatePoolTerrains>();
    for (const nlohmann::json& segment : segments) {
        std::string error;
        auto parsed = engine::ParseTemplate(segment, "test segment", error);
        ASSERT_TRUE(parsed) << error;
        // The pool keeps pointers to these templates. A deque does not move its elements on
        // push_back, whereas a growing vector would.
        ownTemplates_.push_back(std::move(*parsed));
        pool->listTypeTerrain.push_back(&ownTemplates_.back());
    }
    for (const auto& codes : scenes) pool->listSceneTerrain.push_back(ListCodeTerrain{codes});
    BuildPool();
    // Replaces the controller's scene choice with the given lists: three scenes give 0, 1, 2, and
    // no bonus scenes.
    controller->listIndexScenesNormal.clear();
    for (std::size_t s = 0; s < scenes.size(); ++s) controller->listIndexScenesNormal.push_back(static_cast<int>(s));
    controller->listIndexScenesBonus.clear();
}

void TrackTest::SetShowFront(int count) {
    // The originals are set too, since the controller has already taken its copy on waking.
    controller->maxShowTerrainFront = controller->originMaxShowFront = count;
    controller->maxShowTerrainBack = controller->originMaxShowBack = count;
}

void TrackTest::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) loop.Frame(engine::GameLoop::kVirtualFrame);
}

void TrackTest::Play() {
    Modules::statusGame = StatusGame::play;
    Modules::gameGuide = "NO";
}

std::vector<std::string> TrackTest::CodesInView() const {
    std::vector<std::string> codes;
    for (const TerrainInformation* segment : controller->listShowTerrain) codes.push_back(segment->codeTerrain);
    return codes;
}

float TrackTest::FirstZ() const {
    return controller->listShowTerrain.empty() ? 0.0f : controller->listShowTerrain.front()->gameObject().position().z;
}

} // namespace tracktest
