// Pictures of a model in a pose: drawn off screen on a see-through background, once per
// pose, again after the mesh library changes, in the figure's pose, and without disturbing
// the frame being drawn around them.
#include <nlohmann/json.hpp>

#include <memory>

#include "engine/render/MeshLibrary.h"
#include "engine/render/ModelPictures.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Sprites.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using engine::render::ModelPose;

// The picture a sprite shows now.
std::shared_ptr<const engine::Bitmap> Shown(const std::string& sprite) {
    const engine::Sprite* found = engine::Sprites().Find(sprite);
    return found ? found->bitmap : nullptr;
}

const std::uint8_t* Texel(const engine::Bitmap& b, int x, int y) { return b.Row(y) + x * 4; }

class ModelPictures : public ::testing::Test {
protected:
    void SetUp() override {
        if (!rendertest::Target()) GTEST_SKIP() << "no off-screen OpenGL on this machine";
        rendertest::Target()->MakeCurrent();
        ASSERT_EQ(showcase::LoadContent(), "");
        // An opaque red block and a half see-through blue pane, each 1 x 1 x 1.
        auto& meshes = engine::render::Meshes();
        if (meshes.Find("picture_block") < 0)
            ASSERT_EQ(meshes.Add({{"name", "picture_block"}, {"parts", {{{"shape", "box"}, {"size", {1, 1, 1}}, {"color", "#e02020"}}}}},
                                 "test"),
                      "");
        if (meshes.Find("picture_pane") < 0)
            ASSERT_EQ(meshes.Add({{"name", "picture_pane"},
                                  {"blend", "alpha"},
                                  {"parts", {{{"shape", "box"}, {"size", {1, 1, 1}}, {"color", "#2040e080"}}}}},
                                 "test"),
                      "");
        renderer = engine::render::MakeGlRenderer();
        ASSERT_NE(renderer, nullptr);
    }
    std::unique_ptr<engine::render::Renderer> renderer;
};

TEST_F(ModelPictures, ShowTheirModelOnASeeThroughBackground) {
    const std::string& block = engine::render::ModelPicture({"picture_block", "", 0, {20, 30, 0}, 100, 80});
    const std::string& pane = engine::render::ModelPicture({"picture_pane", "", 0, {0, 0, 0}, 64, 64});
    const std::string& missing = engine::render::ModelPicture({"no_such_model", "", 0, {0, 0, 0}, 64, 64});
    // Until a frame draws them they are there, and show nothing.
    for (const std::string* sprite : {&block, &pane, &missing}) {
        ASSERT_NE(Shown(*sprite), nullptr) << *sprite;
        EXPECT_EQ(Texel(*Shown(*sprite), 0, 0)[3], 0);
    }
    engine::render::DrawModelPictures(*renderer);

    const auto b = Shown(block);
    ASSERT_EQ(b->width, 100);
    ASSERT_EQ(b->height, 80);
    EXPECT_EQ(Texel(*b, 0, 0)[3], 0) << "corner";
    EXPECT_EQ(Texel(*b, 99, 79)[3], 0) << "corner";
    const std::uint8_t* middle = Texel(*b, 50, 40);
    EXPECT_EQ(middle[3], 255);
    EXPECT_GT(middle[0], middle[1] + 80) << "the block's own red, not the background's black or white";
    EXPECT_NEAR(middle[1], middle[2], 30);
    // The bare texel just outside the block carries the block's colour, so a picture drawn
    // smaller blends its edge with red, not with black.
    int edge = 0;
    while (edge < 100 && Texel(*b, edge, 40)[3] == 0) ++edge;
    ASSERT_GT(edge, 0);
    const std::uint8_t* outside = Texel(*b, edge - 1, 40);
    EXPECT_EQ(outside[3], 0);
    EXPECT_GT(outside[0], outside[1] + 80);

    // Half covering: half the cover, and the pane's own blue at full strength.
    const std::uint8_t* glass = Texel(*Shown(pane), 32, 32);
    EXPECT_NEAR(glass[3], 128, 40);
    EXPECT_GT(glass[2], glass[0] + 60);

    EXPECT_EQ(Shown(missing)->width, 1) << "an unknown model stays blank";
}

TEST_F(ModelPictures, AreDrawnOncePerPoseAndAgainWhenTheMeshesChange) {
    const ModelPose pose{"picture_block", "", 0, {0, 45, 0}, 40, 40};
    ModelPose turned = pose;
    turned.angles.y = 60;
    const std::string& sprite = engine::render::ModelPicture(pose);
    EXPECT_EQ(&engine::render::ModelPicture(pose), &sprite) << "one picture per pose";
    EXPECT_NE(engine::render::ModelPicture(turned), sprite);

    engine::render::DrawModelPictures(*renderer);
    const auto first = Shown(sprite);
    const int drawn = engine::render::ModelPicturesDrawn();
    engine::render::DrawModelPictures(*renderer);
    EXPECT_EQ(engine::render::ModelPicturesDrawn(), drawn) << "nothing new, nothing drawn";
    EXPECT_EQ(Shown(sprite), first);

    ASSERT_EQ(engine::render::Meshes().Add(
                  {{"name", "picture_added_" + std::to_string(drawn)}, {"parts", {{{"shape", "box"}, {"size", {1, 1, 1}}}}}}, "test"),
              "");
    engine::render::DrawModelPictures(*renderer);
    EXPECT_GT(engine::render::ModelPicturesDrawn(), drawn);
    EXPECT_NE(Shown(sprite), first);
    EXPECT_EQ(Texel(*Shown(sprite), 20, 20)[3], 255);
}

TEST_F(ModelPictures, ShowAFigureInTheClipsPose) {
    // The wave's start and its middle: the arm is elsewhere, so the pictures differ.
    const std::string& start = engine::render::ModelPicture({"hero", "Wave", 0.0f, {0, 180, 0}, 80, 100});
    const std::string& middle = engine::render::ModelPicture({"hero", "Wave", 0.5f, {0, 180, 0}, 80, 100});
    engine::render::DrawModelPictures(*renderer);
    const auto a = Shown(start), b = Shown(middle);
    ASSERT_EQ(a->width, 80);
    int covered = 0, differing = 0;
    for (std::size_t i = 3; i < a->pixels.size(); i += 4) {
        covered += a->pixels[i] > 128;
        differing += (a->pixels[i] > 128) != (b->pixels[i] > 128);
    }
    EXPECT_GT(covered, 80 * 100 / 10) << "the figure fills its picture";
    EXPECT_GT(differing, 40) << "the pose changes the picture";
}

TEST_F(ModelPictures, LeaveTheFrameBeingDrawnAsItWas) {
    engine::Scene scene;
    auto* camera = scene.CreateObject("Eye")->AddComponent<engine::render::Camera>();
    camera->clearToSky = false;
    camera->clearColor = {0, 0.8f, 0, 1};
    engine::render::ModelPicture({"picture_block", "", 0, {10, 10, 10}, 50, 50});
    engine::render::DrawModelPictures(*renderer);
    renderer->Render(scene, rendertest::Target()->viewport());
    const engine::render::Image frame = rendertest::Target()->Read();
    const rendertest::Rgb centre = rendertest::MeanAround(frame, {rendertest::kWidth / 2, rendertest::kHeight / 2}, 4, 4);
    EXPECT_NEAR(centre.g, 204, 3) << "the frame goes on in its own target, in its whole viewport";
    EXPECT_LT(centre.r, 3);
}

} // namespace
