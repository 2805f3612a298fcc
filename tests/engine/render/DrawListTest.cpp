// The headless backend's record of a frame: what is visible, counted per layer, grouped into
// few draw calls, culled when behind the camera, hidden or turned off.
#include <gtest/gtest.h>

#include <set>

#include "engine/loop/GameLoop.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "tests/engine/render/ShowcaseScene.h"

namespace {

using engine::render::FrameRecord;
// A portrait screen: 480 / 800 gives the aspect 0.6, the same number the far-coin test hands
// straight to DrawList::Build.
constexpr engine::render::Viewport kScreen{0, 0, 480, 800};

// GoogleTest makes a new fixture object for each test, so scene changes such as moved coins or
// cameras turned off don't reach the next test. The pointers in `s` refer to objects living in
// `scene`.
class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failure here is fatal, which ends SetUp before anything is built and keeps the test
        // body from running.
        ASSERT_EQ(showcase::LoadContent(), "");
        s = showcase::Build(scene);
    }
    // Returns a reference to the renderer's own record, not a copy. Tests that draw twice copy the
    // record or keep just a number from it before drawing again.
    const FrameRecord& Draw() {
        renderer->Render(scene, kScreen);
        return renderer->lastFrame();
    }
    // Distinct meshes among the visible objects.
    static int DistinctMeshes(const FrameRecord& r) {
        std::set<int> meshes;
        for (const auto& v : r.visible) meshes.insert(v.mesh);
        return static_cast<int>(meshes.size());
    }
    engine::Scene scene;
    showcase::Showcase s;
    std::unique_ptr<engine::render::Renderer> renderer = engine::render::MakeHeadlessRenderer();
};

TEST_F(DrawListTest, RecordsWhatTheCameraSeesPerLayer) {
    const FrameRecord& r = Draw();
    ASSERT_TRUE(r.hasCamera);
    EXPECT_TRUE(r.sky);
    EXPECT_TRUE(r.IsVisible(*s.hero));
    EXPECT_TRUE(r.IsVisible(*s.lowBarrier));
    EXPECT_TRUE(r.IsVisible(*s.highBarrier));
    for (auto* coin : s.coins) EXPECT_TRUE(r.IsVisible(*coin)) << coin->position().z;
    EXPECT_EQ(r.VisibleWithMesh("coin"), static_cast<int>(s.coins.size()));
    EXPECT_EQ(r.VisibleOnLayer("Hero"), 7);  // hero, magnet, chaser, their shadows, shimmer and a sparkle
    EXPECT_GE(r.VisibleOnLayer("Obstacle"), 5);
    EXPECT_EQ(r.VisibleOnLayer("Item"), static_cast<int>(s.coins.size()) + 5);
    EXPECT_EQ(r.visibleObjects, static_cast<int>(r.visible.size()));
    // The ground segment behind the camera is culled; everything visible lies inside the bounds.
    EXPECT_GE(r.culledObjects, 1);
    EXPECT_LT(r.worldBounds.min.z, 0);
    EXPECT_GT(r.worldBounds.max.z, 150);
    // One call per mesh shown, plus the far coins' plainer mesh and the sky.
    EXPECT_EQ(r.drawCalls, DistinctMeshes(r) + 2);
}

TEST_F(DrawListTest, HiddenTurnedOffAndSkippedLayersAreNotDrawn) {
    engine::GameObject* coin = s.coins[0];
    engine::GameObject* other = s.coins[1];
    // This coin is extra to `s.coins`. If it weren't culled, the coin count below would come out
    // one too high.
    engine::GameObject* behind = showcase::Place(scene, "coin", {0, 1, -30}, showcase::kItemLayer);
    // Two ways of hiding: here the whole object is inactive, while the next coin stays active with
    // just its renderer disabled.
    coin->SetActive(false);
    other->GetComponent<engine::render::MeshRenderer>()->SetEnabled(false);
    FrameRecord r = Draw();
    EXPECT_FALSE(r.IsVisible(*coin));
    EXPECT_FALSE(r.IsVisible(*other));
    EXPECT_FALSE(r.IsVisible(*behind));
    EXPECT_EQ(r.VisibleWithMesh("coin"), static_cast<int>(s.coins.size()) - 2);

    // Clears a single layer's bit and leaves the others set, which is why the track must still
    // show afterwards.
    s.camera->GetComponent<engine::render::Camera>()->cullingMask &= ~(1u << showcase::kSceneryLayer);
    r = Draw();
    EXPECT_EQ(r.VisibleOnLayer("Scenery"), 0);
    EXPECT_EQ(r.VisibleWithMesh("building_tower"), 0);
    EXPECT_GT(r.VisibleOnLayer("Track"), 0);
}

TEST_F(DrawListTest, ABusyFrameStaysWithinAFewDrawCalls) {
    const int before = Draw().drawCalls;
    // The coins fill three lanes at x = -5, 0 and 5, with z running from 5 to about 140, so they
    // lie on both sides of the distance where the plainer mesh takes over.
    for (int i = 0; i < 900; ++i)
        showcase::Place(scene, "coin", {static_cast<float>(i % 3 - 1) * 5, 1, 5 + static_cast<float>(i) * 0.15f},
                        showcase::kItemLayer);
    // Odd and even indices alternate between the two barrier meshes, from z = 20 to about 151.
    for (int i = 0; i < 120; ++i)
        showcase::Place(scene, i % 2 ? "barrier_low" : "barrier_high", {static_cast<float>(i % 3 - 1) * 5, 0, 20 + i * 1.1f},
                        showcase::kObstacleLayer);
    const FrameRecord& r = Draw();
    EXPECT_GT(r.visibleObjects, 1000);
    // 1020 more objects may not add one call: each has to join a batch that the first frame
    // already needed.
    EXPECT_EQ(r.drawCalls, before);
    EXPECT_LE(r.drawCalls, 150);
}

// Beyond the model's distance its far version is drawn in its place; the record still names the
// model, whichever mesh stands for it. Without a far version a model is drawn as it is at any depth.
TEST_F(DrawListTest, AFarCoinIsDrawnWithItsPlainerMesh) {
    const auto& library = engine::render::Meshes();
    const int coin = library.Find("coin"), farCoin = library.Find(engine::render::FarName("coin"));
    ASSERT_GE(farCoin, 0);
    const float beyond = library.Get(coin).farBeyond;
    ASSERT_GT(beyond, 0);
    // A scene of its own: the camera at the origin looking along +z, and one object at a time.
    engine::Scene own;
    engine::GameObject* eye = own.CreateObject("Eye");
    eye->AddComponent<engine::render::Camera>();
    struct Case {
        const char* mesh;
        float depth;
        int drawn;
    };
    // The coin is tried half a unit on either side of its switching distance. The key stands for a
    // model with no far version, so even at 120 its own mesh is expected.
    const Case cases[] = {
        {"coin", 3, coin},           {"coin", beyond - 0.5f, coin}, {"coin", beyond + 0.5f, farCoin},
        {"coin", 120, farCoin},      {"key", 120, library.Find("key")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mesh << " at " << c.depth);
        engine::GameObject* item = showcase::Place(own, c.mesh, {0, 0, c.depth}, showcase::kItemLayer);
        engine::render::DrawList list;
        list.Build(own, 0.6f);
        ASSERT_EQ(list.batches().size(), 1u);
        EXPECT_EQ(list.batches()[0].mesh, c.drawn);
        EXPECT_EQ(list.record().VisibleWithMesh(c.mesh), 1);
        // Clears the object away before the next case, since each list must hold exactly one
        // batch.
        own.Destroy(item);
        own.EndFrame();
    }
}

TEST_F(DrawListTest, TheDeepestCameraWinsAndNoCameraDrawsNothing) {
    engine::GameObject* top = scene.CreateObject("TopCamera");
    top->SetPosition({0, 200, 40});
    top->SetEulerAngles({90, 0, 0});  // looking straight down
    auto* camera = top->AddComponent<engine::render::Camera>();
    camera->depth = 1;
    // With the sky turned off on this camera, `r.sky` tells which of the two cameras drew the
    // frame.
    camera->clearToSky = false;
    // The camera hangs 200 above the track, so the far plane has to lie beyond that for the ground
    // to be seen.
    camera->farClip = 500;
    FrameRecord r = Draw();
    EXPECT_FALSE(r.sky);
    EXPECT_TRUE(r.IsVisible(*s.highBarrier));
    // Nothing is added for the sky or for a second coin mesh: from this height the coins are some
    // 200 away, past their switching distance, so they all use the plainer mesh.
    EXPECT_EQ(r.drawCalls, DistinctMeshes(r));

    top->SetActive(false);
    s.camera->SetActive(false);
    r = Draw();
    EXPECT_FALSE(r.hasCamera);
    EXPECT_EQ(r.drawCalls, 0);
    EXPECT_TRUE(r.visible.empty());
}

TEST_F(DrawListTest, AnUnknownMeshIsSkipped) {
    engine::GameObject* odd = showcase::Place(scene, "coin", {0, 1, 5}, showcase::kItemLayer);
    // The name is changed on a renderer already in the scene, so the lookup has to fail while
    // drawing, without losing the rest of the frame.
    odd->GetComponent<engine::render::MeshRenderer>()->mesh = "no_such_mesh";
    const FrameRecord& r = Draw();
    EXPECT_FALSE(r.IsVisible(*odd));
    EXPECT_TRUE(r.IsVisible(*s.hero));
}

TEST_F(DrawListTest, FollowsTheSceneFrameByFrameInTheGameLoop) {
    // The clock is static, shared by all loops, so it is reset before this one starts.
    engine::GameLoop::ResetClock();
    engine::GameLoop loop(scene);
    std::vector<int> coinsSeen;
    // Runs once per Frame call, hence exactly two entries after two frames.
    loop.hooks().render = [&] { coinsSeen.push_back(Draw().VisibleWithMesh("coin")); };
    loop.Frame(engine::GameLoop::kVirtualFrame);
    s.coins[0]->SetPosition({0, 1, -40});  // passed behind the camera
    loop.Frame(engine::GameLoop::kVirtualFrame);
    ASSERT_EQ(coinsSeen.size(), 2u);
    EXPECT_EQ(coinsSeen[1], coinsSeen[0] - 1);
}

TEST(RenderTemplates, MeshRendererAndCameraComeFromContent) {
    ASSERT_EQ(showcase::LoadContent(), "");
    // Registered before the templates below name these component types.
    engine::render::RegisterRenderComponents();
    engine::TemplateLibrary templates;
    ASSERT_EQ(templates.Add(nlohmann::json::parse(R"({"name": "Coin", "position": [0, 1, 8],
        "components": [{"type": "MeshRenderer", "mesh": "coin", "color": [1, 0.8, 0.1, 1]}]})"), "coin.json"), "");
    ASSERT_EQ(templates.Add(nlohmann::json::parse(R"({"name": "Eye", "position": [0, 3, -6],
        "components": [{"type": "Camera", "fieldOfView": 50, "far": 120}]})"), "eye.json"), "");
    engine::Scene scene;
    engine::GameObject* coin = scene.Instantiate(*templates.Find("Coin"));
    // The camera sits 14 units behind the coin and 2 above it, so the coin is about 8 degrees
    // below the line of sight, well within the 50 degree view.
    scene.Instantiate(*templates.Find("Eye"));
    auto* renderer = coin->GetComponent<engine::render::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->color, glm::vec4(1, 0.8f, 0.1f, 1));
    auto headless = engine::render::MakeHeadlessRenderer();
    headless->Render(scene, kScreen);
    EXPECT_TRUE(headless->lastFrame().IsVisible(*coin));

    struct Bad {
        const char* json;
        // Part of the expected message, mostly the path object.component.field.
        const char* mentions;
    };
    const Bad cases[] = {
        {R"({"name": "A", "components": [{"type": "MeshRenderer"}]})", "A.MeshRenderer.mesh is missing"},
        {R"({"name": "A", "components": [{"type": "MeshRenderer", "mesh": "coin", "color": [1, 1]}]})",
         "A.MeshRenderer.color is not three or four numbers"},
        {R"({"name": "A", "components": [{"type": "Camera", "fieldOfView": 200}]})", "A.Camera.fieldOfView"},
        {R"({"name": "A", "components": [{"type": "Camera", "near": 5, "far": 2}]})", "A.Camera.far"},
        {R"({"name": "A", "components": [{"type": "Camera", "layers": ["Nowhere"]}]})", "A.Camera.layers"},
    };
    for (const Bad& bad : cases) {
        const std::string error = templates.Add(nlohmann::json::parse(bad.json), "bad.json");
        // If a bad template were accepted, the error would be empty, the text wouldn't be found in
        // it, and the case would fail.
        EXPECT_NE(error.find(bad.mentions), std::string::npos) << error;
    }
}

} // namespace
