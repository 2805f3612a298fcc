// The effects that tell the player what happens to the run, drawn over the showcase: the
// crash flash (strong at once, gone within its time), the siren light of a near chaser on the
// screen's edges (red and blue taking turns, only while the run goes on), the speed lines of
// a flight (streaks rushing past that leave the middle of the picture clear) and the crash
// glass in front of the camera.
#include "engine/base/Time.h"
#include "engine/render/Particles.h"
#include "engine/render/world/ScreenEffects.h"
#include "engine/render/world/WorldInputs.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using engine::render::WorldPhase;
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
        engine::render::ResetScreenEffects();
        engine::render::SetWorldSource([this](engine::render::WorldInputs& w) {
            w.phase = phase;
            w.chaserNear = chaserNear;
        });
    }
    void TearDown() override {
        engine::render::SetWorldSource(nullptr);
        engine::render::ResetScreenEffects();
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
    WorldPhase phase = WorldPhase::Play;
    bool chaserNear = false;
};

TEST_F(ScreenEffectsTest, ACrashFlashesTheWholePictureAndFadesWithinItsTime) {
    const engine::render::Image before = Draw(1.0);
    const glm::vec2 middle{kWidth / 2.0f, kHeight * 0.6f};
    phase = WorldPhase::Over;
    const engine::render::Image flash = Draw(1.02);
    Save(flash, "crash_flash.png");
    EXPECT_GT(MeanAround(flash, middle, 60, 60).luminance(), MeanAround(before, middle, 60, 60).luminance() + 60);
    EXPECT_GT(MeanAround(flash, {kWidth / 2.0f, 30}, 200, 20).luminance(), 220) << "the sky turns white too";

    const engine::render::Image later = Draw(1.0 + engine::render::kCrashFlashSeconds + 0.05);
    EXPECT_NEAR(MeanAround(later, middle, 60, 60).luminance(), MeanAround(before, middle, 60, 60).luminance(), 3);
    EXPECT_FALSE(renderer->lastFrame().overlay.Shown());

    // Only the end of a run that was going flashes: a page opened from the menu does not.
    phase = WorldPhase::Menu;
    Draw(2.0);
    phase = WorldPhase::Over;
    Draw(2.02);
    EXPECT_FALSE(renderer->lastFrame().overlay.Shown());
}

TEST_F(ScreenEffectsTest, ANearChaserWashesTheEdgesRedAndBlueInTurn) {
    const engine::render::Image plain = Draw(0.5);
    chaserNear = true;
    const double period = engine::render::kSirenPeriod;
    const engine::render::Image red = Draw(10 * period + period / 4);   // the red light at its height
    const engine::render::Image blue = Draw(10 * period + period * 3 / 4);
    Save(red, "siren_red.png");
    const glm::vec2 left{12, kHeight * 0.6f}, right{kWidth - 12.0f, kHeight * 0.6f}, middle{kWidth / 2.0f, kHeight * 0.6f};
    const auto redness = [](const rendertest::Rgb& c) { return c.r - c.b; };
    EXPECT_GT(redness(MeanAround(red, left, 8, 40)), redness(MeanAround(plain, left, 8, 40)) + 40);
    EXPECT_NEAR(redness(MeanAround(red, right, 8, 40)), redness(MeanAround(plain, right, 8, 40)), 4);
    EXPECT_LT(redness(MeanAround(blue, right, 8, 40)), redness(MeanAround(plain, right, 8, 40)) - 40);
    EXPECT_NEAR(MeanAround(red, middle, 30, 30).luminance(), MeanAround(plain, middle, 30, 30).luminance(), 3)
        << "the light stays on the edges";

    phase = WorldPhase::Pause;  // a paused run shows no siren
    Draw(10 * period + period / 4);
    EXPECT_FALSE(renderer->lastFrame().overlay.Shown());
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
