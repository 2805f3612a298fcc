// Light over the showcase and the effects of a flight, as the renderer draws them: an
// overlay's flash over the whole picture, its glows on the screen's edges only, the speed
// lines of a flight (streaks rushing past that leave the middle of the picture clear) and the
// crash glass in front of the camera. (When the game shows which light is its own business.)
#include "engine/base/Time.h"
#include "engine/render/Particles.h"
#include "engine/render/ScreenOverlay.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using engine::render::ScreenOverlay;
using rendertest::kHeight;
using rendertest::kWidth;
using rendertest::MeanAround;

class ScreenEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!rendertest::Target()) GTEST_SKIP() << "no off-screen OpenGL on this machine";
        rendertest::Target()->MakeCurrent();
        ASSERT_EQ(showcase::LoadContent(), "");
        showcase_ = showcase::Build(scene);
        renderer = engine::render::MakeGlRenderer();
        ASSERT_NE(renderer, nullptr);
        engine::render::SetOverlaySource([this](double now) {
            asked.push_back(now);
            return overlay;
        });
    }
    void TearDown() override {
        engine::render::SetOverlaySource(nullptr);
        engine::Time() = {};
    }
    // The picture at `now` seconds of unscaled time.
    engine::render::Image Draw(double now) {
        engine::Time().unscaledTime = now;
        renderer->Render(scene, rendertest::Target()->viewport());
        return rendertest::Target()->Read();
    }
    void Save(const engine::render::Image& image, const std::string& name) {
        ASSERT_TRUE(rendertest::SavePicture(image, name));
    }

    engine::Scene scene;
    showcase::Showcase showcase_;
    std::unique_ptr<engine::render::Renderer> renderer;
    ScreenOverlay overlay;
    std::vector<double> asked;  // the times the renderer asked for the overlay
};

TEST_F(ScreenEffectsTest, AFlashLightsTheWholePictureAndCostsOneCall) {
    const engine::render::Image before = Draw(1.0);
    const int calls = renderer->lastFrame().drawCalls;
    EXPECT_FALSE(renderer->lastFrame().overlay.Shown());
    overlay.flash = {1.0f, 0.97f, 0.9f, 0.85f};
    const engine::render::Image flash = Draw(1.02);
    Save(flash, "crash_flash.png");
    EXPECT_EQ(asked, (std::vector{1.0, 1.02}));
    EXPECT_TRUE(renderer->lastFrame().overlay.Shown());
    EXPECT_EQ(renderer->lastFrame().drawCalls, calls + 1);
    const glm::vec2 middle{kWidth / 2.0f, kHeight * 0.6f};
    EXPECT_GT(MeanAround(flash, middle, 60, 60).luminance(), MeanAround(before, middle, 60, 60).luminance() + 60);
    EXPECT_GT(MeanAround(flash, {kWidth / 2.0f, 30}, 200, 20).luminance(), 220) << "the sky turns white too";

    engine::render::SetOverlaySource(nullptr);  // no source: nothing over the picture
    const engine::render::Image after = Draw(1.5);
    EXPECT_NEAR(MeanAround(after, middle, 60, 60).luminance(), MeanAround(before, middle, 60, 60).luminance(), 3);
    EXPECT_FALSE(renderer->lastFrame().overlay.Shown());
}

TEST_F(ScreenEffectsTest, EdgeGlowsStayOnTheirEdges) {
    const engine::render::Image plain = Draw(0.5);
    overlay.edgeLeft = {1.0f, 0.16f, 0.12f, 0.42f};
    const engine::render::Image red = Draw(0.6);
    Save(red, "siren_red.png");
    overlay.edgeLeft.a = 0;
    overlay.edgeRight = {0.16f, 0.38f, 1.0f, 0.42f};
    const engine::render::Image blue = Draw(0.7);
    const glm::vec2 left{12, kHeight * 0.6f}, right{kWidth - 12.0f, kHeight * 0.6f}, middle{kWidth / 2.0f, kHeight * 0.6f};
    const auto redness = [](const rendertest::Rgb& c) { return c.r - c.b; };
    EXPECT_GT(redness(MeanAround(red, left, 8, 40)), redness(MeanAround(plain, left, 8, 40)) + 40);
    EXPECT_NEAR(redness(MeanAround(red, right, 8, 40)), redness(MeanAround(plain, right, 8, 40)), 4);
    EXPECT_LT(redness(MeanAround(blue, right, 8, 40)), redness(MeanAround(plain, right, 8, 40)) - 40);
    EXPECT_NEAR(redness(MeanAround(blue, left, 8, 40)), redness(MeanAround(plain, left, 8, 40)), 4);
    EXPECT_NEAR(MeanAround(red, middle, 30, 30).luminance(), MeanAround(plain, middle, 30, 30).luminance(), 3)
        << "the light stays on the edges";
}

TEST_F(ScreenEffectsTest, SpeedLinesRushPastAroundTheMiddleAndCrashGlassSitsInFront) {
    // Under the camera, ahead of it, the way a flight shows them.
    engine::GameObject* lines = showcase::Effect(scene, "speed_lines", {0, 0, 18}, 0.6f, showcase::kHeroLayer, showcase_.camera);
    engine::GameObject* glass = showcase::Place(scene, "crash_glass", {0.35f, 0.25f, 1.6f}, showcase::kHeroLayer,
                                                glm::vec3(0), showcase_.camera);
    glass->SetActive(false);
    const engine::render::Image flight = Draw(0.2);
    Save(flight, "speed_lines.png");
    const auto& frame = renderer->lastFrame();
    EXPECT_GT(frame.particles, 20);

    // Every streak stays away from the middle of the picture, where the hero runs.
    const engine::render::View& view = renderer->lastView();
    std::vector<engine::render::Instance> instances;
    std::vector<glm::vec3> centres;
    lines->GetComponent<engine::render::ParticleSystem>()->AppendInstances(glm::quat(1, 0, 0, 0), instances, centres);
    ASSERT_FALSE(centres.empty());
    for (const glm::vec3& c : centres) {
        const glm::vec4 eye = view.view * glm::vec4(c, 1);
        EXPECT_GT(glm::length(glm::vec2(eye)), 2.5f) << "a streak passes through the middle";
    }

    glass->SetActive(true);
    const engine::render::Image cracked = Draw(0.2);
    Save(cracked, "crash_glass.png");
    const glm::vec2 crack = rendertest::PixelOf(view, glass->position());
    EXPECT_GT(MeanAround(cracked, crack, 40, 40).luminance(), MeanAround(flight, crack, 40, 40).luminance() + 8)
        << "the glass does not show in front of the camera";
}

} // namespace
