// The light over the picture follows the game: a run that crashes flashes white, strong at
// once and gone within its time, and only a run that was going does; a near chaser's siren
// washes the edges red and blue in turn, only while the run goes on. With reduced motion
// there is no flash and the siren glows steadily.
#include <gtest/gtest.h>

#include "core/Modules.h"
#include "track/world/ScreenEffects.h"

namespace {

class ScreenEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Modules::Reset();
        screen_effects::Reset();
        Modules::distanceEnemy = 2;  // far
    }
    void TearDown() override {
        Modules::Reset();
        screen_effects::Reset();
    }
    static engine::render::ScreenOverlay At(StatusGame status, double now) {
        Modules::statusGame = status;
        return screen_effects::Follow(now);
    }
};

TEST_F(ScreenEffectsTest, ACrashFlashesAndFadesWithinItsTime) {
    EXPECT_FALSE(At(StatusGame::play, 1.0).Shown());
    const engine::render::ScreenOverlay flash = At(StatusGame::over, 1.0);
    EXPECT_GT(flash.flash.a, 0.8f);
    EXPECT_EQ(flash.edgeLeft.a + flash.edgeRight.a, 0);
    const float half = At(StatusGame::over, 1.0 + screen_effects::kCrashFlashSeconds / 2).flash.a;
    EXPECT_NEAR(half, flash.flash.a / 4, 1e-4f) << "it fades with the square of the time left";
    EXPECT_FALSE(At(StatusGame::over, 1.0 + screen_effects::kCrashFlashSeconds + 0.01).Shown());

    // A flight that ends in a crash flashes too.
    At(StatusGame::flyScene, 3.0);
    EXPECT_TRUE(At(StatusGame::over, 3.02).Shown());

    // Only the end of a run that was going flashes: a page opened from the menu does not.
    At(StatusGame::menu, 5.0);
    EXPECT_FALSE(At(StatusGame::over, 5.02).Shown());
}

TEST_F(ScreenEffectsTest, ANearChaserWashesTheEdgesRedAndBlueInTurn) {
    const double period = screen_effects::kSirenPeriod;
    EXPECT_FALSE(At(StatusGame::play, 10 * period + period / 4).Shown()) << "a far chaser shows no siren";
    Modules::distanceEnemy = 1;
    const engine::render::ScreenOverlay red = At(StatusGame::play, 10 * period + period / 4);
    EXPECT_NEAR(red.edgeLeft.a, 0.42f, 1e-3f);
    EXPECT_GT(red.edgeLeft.r, red.edgeLeft.b);
    EXPECT_EQ(red.edgeRight.a, 0);
    EXPECT_EQ(red.flash.a, 0);
    const engine::render::ScreenOverlay blue = At(StatusGame::flyScene, 10 * period + period * 3 / 4);
    EXPECT_NEAR(blue.edgeRight.a, 0.42f, 1e-3f);
    EXPECT_GT(blue.edgeRight.b, blue.edgeRight.r);
    EXPECT_EQ(blue.edgeLeft.a, 0);

    for (const StatusGame status : {StatusGame::pause, StatusGame::menu, StatusGame::bonusEffect})
        EXPECT_FALSE(At(status, 10 * period + period / 4).Shown()) << StatusGameName(status);
}

TEST_F(ScreenEffectsTest, ReducedMotionDropsTheFlashAndStillsTheSiren) {
    Modules::reducedMotion = 1;
    At(StatusGame::play, 1.0);
    EXPECT_EQ(At(StatusGame::over, 1.0).flash.a, 0);
    Modules::distanceEnemy = 1;
    const double period = screen_effects::kSirenPeriod;
    const engine::render::ScreenOverlay a = At(StatusGame::play, 10 * period + period / 4);
    const engine::render::ScreenOverlay b = At(StatusGame::play, 10 * period + period * 3 / 4);
    EXPECT_GT(a.edgeLeft.a, 0);
    EXPECT_EQ(a.edgeLeft.a, b.edgeLeft.a);
    EXPECT_EQ(a.edgeRight.a, b.edgeRight.a);
    EXPECT_EQ(a.edgeLeft.a, a.edgeRight.a);
}

} // namespace
