/*
 * Checks the 2D physics world through its handles: boxes that come to rest on each other, bodies
 * that are removed or pushed, and input it must refuse. PanelColumn builds three panels on a fixed
 * floor and lets them settle, so its tests start from a column at rest.
 */
#include "engine/physics/Physics2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine::physics {
namespace {

constexpr float kStep2D = 0.02f;

// A column of panels resting on a floor, lowest first.
struct PanelColumn : testing::Test {
    PhysicsWorld2D world;
    // The top of the floor lies at y 0, where ExpectResting starts measuring. The world must be
    // declared before it, as this initializer already uses it.
    Body2DId floor = world.AddBox({.position = {0, -0.5f}, .halfExtents = {5, 0.5f}, .dynamic = false});
    std::vector<Body2DId> panels;

    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            // Centres at 0.5, 1.55 and 2.6 leave gaps of 0.05 between panels one unit high, so the
            // column has to fall into place.
            panels.push_back(world.AddBox({.position = {0, 0.5f + 1.05f * i}, .halfExtents = {1, 0.5f}, .fixedRotation = true}));
        }
        Settle();
    }
    void Settle() {
        // 150 steps of 0.02 s are three simulated seconds.
        for (int step = 0; step < 150; ++step) world.Step(kStep2D);
    }
    // Each panel sits on the one below (the first on the floor), with at most Box2D's contact skin between.
    void ExpectResting(const std::vector<Body2DId>& column) {
        float below = 0;
        for (Body2DId panel : column) {
            const glm::vec2 p = world.Position(panel);
            EXPECT_GE(p.y - 0.5f - below, 0);
            EXPECT_LT(p.y - 0.5f - below, 0.03f);
            EXPECT_NEAR(p.x, 0, 1e-4f);
            EXPECT_NEAR(world.LinearVelocity(panel).y, 0, 1e-3f);
            below = p.y + 0.5f;
        }
    }
};

TEST_F(PanelColumn, StacksRestOnEachOther) {
    ExpectResting(panels);
    for (Body2DId panel : panels) EXPECT_EQ(world.Angle(panel), 0);
}

TEST_F(PanelColumn, RemovingTheLowestLetsTheOthersDropIntoTheGap) {
    world.RemoveBody(panels[0]);
    EXPECT_FALSE(world.Exists(panels[0]));
    Settle();
    ExpectResting({panels[1], panels[2]});
    EXPECT_EQ(world.Position(panels[0]), glm::vec2(0)) << "a removed body reads as zero";
}

TEST_F(PanelColumn, ForcesAndVelocitiesMoveAPanel) {
    world.SetGravity({0, 0});
    // With neither gravity nor floor, nothing but the velocity and the force set here moves these
    // panels.
    world.RemoveBody(floor);
    world.SetLinearVelocity(panels[2], {0, 2});
    world.Step(kStep2D);
    EXPECT_NEAR(world.LinearVelocity(panels[2]).y, 2, 1e-4f);
    const glm::vec2 before = world.Position(panels[0]);
    world.ApplyForce(panels[0], {0, -200});  // mass 2: -100 units/s^2 for one step
    world.Step(kStep2D);
    // -100 units/s^2 over 0.02 s gives -2.
    EXPECT_NEAR(world.LinearVelocity(panels[0]).y, -2, 1e-3f);
    EXPECT_LT(world.Position(panels[0]).y, before.y);
}

TEST(Physics2D, BadBoxesAndHandlesAreRefused) {
    PhysicsWorld2D world;
    EXPECT_FALSE(world.AddBox({.halfExtents = {0, 1}}).valid());
    EXPECT_FALSE(world.AddBox({.position = {NAN, 0}}).valid());
    // A handle that names no body must be accepted and ignored, and so must a step of no length.
    world.RemoveBody(Body2DId{});
    world.Step(0);
    // No box was added, so this handle matches nothing and reads as zero.
    EXPECT_EQ(world.Angle(Body2DId{3, 1}), 0);
}

} // namespace
} // namespace engine::physics
