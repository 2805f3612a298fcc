// Off-screen pictures of the showcase scene: the picture has its sky, ground and hero where
// they belong, hazards and rewards stay apart in greyscale, and the same scene gives the
// same picture.
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/loop/GameLoop.h"
#include "engine/render/Looks.h"
#include "engine/widgets/UiRenderer.h"
#include "engine/widgets/Widgets.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using rendertest::kHeight;
using rendertest::kWidth;
using rendertest::MeanAround;
using rendertest::PixelOf;

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!rendertest::Target()) GTEST_SKIP() << "no off-screen OpenGL on this machine";
        rendertest::Target()->MakeCurrent();
        ASSERT_EQ(showcase::LoadContent(), "");
        scene_ = showcase::Build(scene);
        renderer = engine::render::MakeGlRenderer();
        ASSERT_NE(renderer, nullptr);
    }
    engine::render::Image Draw() {
        renderer->Render(scene, rendertest::Target()->viewport());
        return rendertest::Target()->Read();
    }
    void Save(const engine::render::Image& image, const std::string& name) {
        ASSERT_TRUE(rendertest::SavePicture(image, name));
    }
    engine::Scene scene;
    showcase::Showcase scene_;
    std::unique_ptr<engine::render::Renderer> renderer;
};

TEST_F(ScreenshotTest, SkyGroundAndHeroHaveTheirColours) {
    const engine::render::Image image = Draw();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    Save(image, "showcase.png");

    const auto& view = renderer->lastFrame();
    ASSERT_TRUE(view.hasCamera);
    // Sky: the top rows are a light blue.
    const rendertest::Rgb sky = MeanAround(image, {kWidth / 2.0f, 20}, 200, 15);
    EXPECT_GT(sky.b, sky.r + 30);
    EXPECT_GT(sky.b, 170);
    // Hero: his orange hoodie (beside the backpack) in the lower part of the picture.
    const glm::vec2 torso = PixelOf(renderer->lastView(), {0.52f, 1.3f, 0});
    EXPECT_GT(torso.y, kHeight * 0.55f) << "the hero stands in the lower part of the picture";
    const rendertest::Rgb hero = MeanAround(image, torso, 4, 4);
    EXPECT_GT(hero.r, 200);
    EXPECT_GT(hero.r, hero.b + 100);
    // Ground: a calm mid grey between the hero and the first barrier.
    const rendertest::Rgb ground = MeanAround(image, PixelOf(renderer->lastView(), {2.5f + 1.2f, 0, 4}), 3, 3);
    EXPECT_NEAR(ground.r, ground.b, 30);
    EXPECT_GT(ground.luminance(), 70);
    EXPECT_LT(ground.luminance(), 190);
}

} // namespace

namespace {

// The rectangle a world box covers in the picture: its centre and half sizes in pixels.
struct PixelBox {
    glm::vec2 centre;
    int halfWidth, halfHeight;
};
PixelBox BoxOf(const engine::render::View& view, glm::vec3 lo, glm::vec3 hi) {
    glm::vec2 a{1e9f}, b{-1e9f};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec2 p = PixelOf(view, {corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z});
        a = glm::min(a, p);
        b = glm::max(b, p);
    }
    return {(a + b) * 0.5f, static_cast<int>((b.x - a.x) * 0.4f), static_cast<int>((b.y - a.y) * 0.4f)};
}

// In greyscale the striped barriers and the gold coins must stay apart: the barrier's board
// carries a strong light/dark pattern and its mean brightness differs from the coin's.
// Thresholds, in levels of 0..255 luminance: mean difference at least 40, and the board's
// spread at least 3 times the coin's.
TEST_F(ScreenshotTest, BarriersAndCoinsStayApartInGreyscale) {
    const engine::render::Image image = Draw();
    const auto& view = renderer->lastView();
    const glm::vec3 barrier = scene_.lowBarrier->position();
    const PixelBox board = BoxOf(view, barrier + glm::vec3(-1.9f, 0.55f, -0.2f), barrier + glm::vec3(1.9f, 1.05f, 0.1f));
    const glm::vec3 coin = scene_.coins.front()->position();
    const PixelBox face = BoxOf(view, coin - glm::vec3(0.3f, 0.3f, 0), coin + glm::vec3(0.3f, 0.3f, 0));
    ASSERT_GE(board.halfWidth, 10);
    ASSERT_GE(face.halfWidth, 3);

    const float boardMean = MeanAround(image, board.centre, board.halfWidth, board.halfHeight).luminance();
    const float coinMean = MeanAround(image, face.centre, face.halfWidth, face.halfHeight).luminance();
    const float boardSpread = rendertest::LuminanceSpread(image, board.centre, board.halfWidth, board.halfHeight);
    const float coinSpread = rendertest::LuminanceSpread(image, face.centre, face.halfWidth, face.halfHeight);
    engine::log::Info("greyscale: board mean {:.0f} spread {:.0f}, coin mean {:.0f} spread {:.0f}", boardMean, boardSpread,
                      coinMean, coinSpread);
    EXPECT_GE(std::abs(boardMean - coinMean), 40);
    EXPECT_GE(boardSpread, 3 * coinSpread);
}

TEST_F(ScreenshotTest, TheSameSceneGivesTheSamePicture) {
    const engine::render::Image first = Draw();
    const engine::render::Image again = Draw();
    EXPECT_TRUE(first.rgba == again.rgba);

    // A second scene built the same way, drawn by a new renderer.
    engine::Scene other;
    showcase::Build(other);
    auto otherRenderer = engine::render::MakeGlRenderer();
    otherRenderer->Render(other, rendertest::Target()->viewport());
    EXPECT_TRUE(rendertest::Target()->Read().rgba == first.rgba);

    // And the picture is not one flat colour.
    EXPECT_GT(rendertest::LuminanceSpread(first, {kWidth / 2.0f, kHeight / 2.0f}, kWidth / 2, kHeight / 2), 20);
}

} // namespace

namespace {

// Each scene theme gives the picture its own sky and light. Looking up, the colour at the top
// of the picture is nearer to its own look's sky than to any other look's.
TEST_F(ScreenshotTest, EverySceneThemeShowsItsOwnSky) {
    const auto& looks = engine::render::Looks().all();
    ASSERT_GE(looks.size(), 4u);
    for (const auto& [name, look] : looks) {
        showcase::ApplyTheme(name.c_str());
        scene_.camera->SetEulerAngles({17, 0, 0});
        Save(Draw(), "theme-" + name + ".png");
        scene_.camera->SetEulerAngles({-35, 0, 0});
        const engine::render::Image image = Draw();
        const rendertest::Rgb top = MeanAround(image, {kWidth / 2.0f, 6}, 40, 4);
        const glm::vec3 seen{top.r / 255, top.g / 255, top.b / 255};
        std::string nearest;
        float best = 1e9f;
        for (const auto& [other, otherLook] : looks)
            if (const float d = glm::distance(seen, otherLook.skyTop); d < best) best = d, nearest = other;
        EXPECT_EQ(nearest, name);
    }
}

// A jetpack flight high over the track: the hero flies in his flight pose with the flame
// under the pack, coins in the air around him.
TEST_F(ScreenshotTest, AFlightShowsTheHeroAndTheFlame) {
    showcase::ApplyTheme("SkyRoad");
    engine::GameObject* hero = scene_.hero->parent();
    hero->SetPosition({0, 7, 0});
    auto* animation = hero->GetComponent<engine::Animation>();
    auto fly = std::make_shared<engine::AnimationClip>();
    fly->name = "FlyRocket";
    fly->length = 1.2f;
    fly->loop = true;
    animation->AddClip(fly);
    animation->CrossFade("FlyRocket", 0.01f);
    animation->Advance(0.3f);
    scene_.hero->GetComponent<engine::render::SkinnedMeshRenderer>()->ApplyPose(*animation);
    engine::GameObject* pack = showcase::Place(scene, "item_jetpack", {0, 0.15f, -0.45f}, showcase::kHeroLayer, glm::vec3(0),
                                               scene_.hero->FindDescendant("Spine"));
    for (float x : {-0.2f, 0.2f}) showcase::Effect(scene, "jetpack_flame", {x, -0.55f, 0}, 0.5f, showcase::kHeroLayer, pack);
    for (int i = 0; i < 8; ++i)
        showcase::Place(scene, "coin", {0, 7.6f, 5 + 2.6f * static_cast<float>(i)}, showcase::kItemLayer);
    scene_.camera->SetPosition({0, 12.5f, -8});
    const engine::render::Image image = Draw();
    Save(image, "flight.png");
    const auto& r = renderer->lastFrame();
    EXPECT_TRUE(r.IsVisible(*pack));
    EXPECT_GE(r.VisibleWithMesh("particle_flame"), 2);
    // The flame glows bright under the pack.
    const glm::vec2 flame = PixelOf(renderer->lastView(), pack->TransformPoint({0.2f, -0.75f, 0}));
    EXPECT_GT(MeanAround(image, flame, 2, 2).luminance(), 170);
}

// The interface is drawn over the 3D picture, as the window and screenshots draw every frame:
// a band across the top shows in its own colour, every frame, and the world below it stays.
TEST_F(ScreenshotTest, TheInterfaceDrawsOverThePicture) {
    engine::device::SetScreen({kWidth, kHeight});
    engine::GameObject* root = scene.CreateObject("Interface");
    root->AddComponent<engine::Canvas>();
    engine::GameObject* band = scene.CreateObject("Band", root);
    auto* rect = band->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->SetOffsets({0, -100}, {0, 0});
    band->AddComponent<engine::Image>()->color = {0.9f, 0.1f, 0.6f, 1};
    scene.RunStarts();
    auto ui = engine::MakeGlUiRenderer();
    ASSERT_NE(ui, nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        renderer->Render(scene, rendertest::Target()->viewport());
        engine::UiDrawList list;
        engine::BuildInterface(scene, list);
        ui->Draw(list, rendertest::Target()->viewport());
        const engine::render::Image image = rendertest::Target()->Read();
        const rendertest::Rgb top = MeanAround(image, {kWidth / 2.0f, 50}, 200, 40);
        EXPECT_NEAR(top.r, 230, 3) << "frame " << frame;
        EXPECT_NEAR(top.b, 153, 3) << "frame " << frame;
        const rendertest::Rgb below = MeanAround(image, {kWidth / 2.0f, 130}, 30, 10);
        EXPECT_GT(below.b, below.r + 30) << "the sky under the band, frame " << frame;
    }
}

} // namespace
