// Physics through scene components: bodies made of child colliders, triggers and contacts
// delivered to components, queries answered with scene objects.
#include <string>
#include <vector>

#include "engine/LoopFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Physics.h"

namespace {

struct Recorder : engine::Component {
    std::vector<std::string> events;
    glm::vec3 lastNormal{0};
    void OnTriggerEnter(engine::GameObject& other) override { events.push_back("enter " + other.name()); }
    void OnTriggerExit(engine::GameObject& other) override { events.push_back("exit " + other.name()); }
    void OnCollisionEnter(const engine::Collision& c) override {
        events.push_back("hit " + c.other->name());
        if (!c.contacts.empty()) lastNormal = c.contacts[0].normal;
    }
};

class ScenePhysicsTest : public enginetest::LoopTest {
protected:
    ScenePhysicsTest() { loop.hooks().stepPhysics = [this](float dt) { bridge.Step(dt); }; }

    // A segment: one kinematic body with a floor and a coin trigger, both child objects.
    engine::GameObject* MakeSegment(float z) {
        engine::GameObject* segment = scene.CreateObject("segment");
        segment->SetPosition({0, 0, z});
        segment->AddComponentConfigured<engine::Rigidbody>([](engine::Rigidbody& b) { b.SetKinematic(true); });
        engine::GameObject* floor = scene.CreateObject("floor", segment);
        floor->SetLocalPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({15, 1, 20});
        engine::GameObject* coin = scene.CreateObject("coin", segment);
        coin->SetLocalPosition({0, 1, 0});
        coin->SetLayer(8);
        auto* trigger = coin->AddComponent<engine::SphereCollider>();
        trigger->SetTrigger(true);
        trigger->SetRadius(0.5f);
        return segment;
    }

    engine::PhysicsBridge bridge{scene};
};

TEST_F(ScenePhysicsTest, ASlidingSegmentTriggersOnceOnTheWayInAndOnceOnTheWayOut) {
    engine::GameObject* segment = MakeSegment(10);
    engine::GameObject* hero = scene.CreateObject("hero");
    hero->SetPosition({0, 1.05f, 0});  // just clear of the floor, level with the coin
    hero->AddComponentConfigured<engine::Rigidbody>([](engine::Rigidbody& b) { b.SetKinematic(true); });
    hero->AddComponent<engine::CapsuleCollider>()->SetHeight(2);
    auto* recorder = hero->AddComponent<Recorder>();
    auto* coinRecorder = segment->Find("coin")->AddComponent<Recorder>();
    for (int frame = 0; frame < 120; ++frame) {  // 15 units a second for 2 s: from z 10 to -20
        segment->Translate({0, 0, -15.0f / 60});
        RunFrames(1);
    }
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"enter coin", "exit coin"}));
    EXPECT_EQ(coinRecorder->events, (std::vector<std::string>{"enter hero", "exit hero"}));
}

TEST_F(ScenePhysicsTest, ATakenPickupStopsTriggeringAndComesBackWhenReshown) {
    engine::GameObject* segment = MakeSegment(0);
    engine::GameObject* coin = segment->Find("coin");
    engine::GameObject* hero = scene.CreateObject("hero");
    hero->SetPosition({0, 1, 0});
    hero->AddComponentConfigured<engine::Rigidbody>([](engine::Rigidbody& b) { b.SetKinematic(true); });
    hero->AddComponent<engine::SphereCollider>();
    auto* recorder = hero->AddComponent<Recorder>();
    RunFrames(3);
    coin->SetActive(false);
    RunFrames(3);
    coin->SetActive(true);
    RunFrames(3);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"enter coin", "exit coin", "enter coin"}));
    scene.Destroy(coin);  // destroyed while touching: nothing may reach the freed object
    RunFrames(3);
}

TEST_F(ScenePhysicsTest, ADynamicHeroFallsOntoTheGroundAndRests) {
    MakeSegment(0);
    engine::GameObject* hero = scene.CreateObject("hero");
    hero->SetPosition({0, 3, 0});
    auto* body = hero->AddComponent<engine::Rigidbody>();
    body->SetFreezeRotation(true);
    hero->AddComponent<engine::CapsuleCollider>()->SetHeight(2);
    auto* recorder = hero->AddComponent<Recorder>();
    RunFrames(120);
    // On the way down it passes the coin, then lands.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"enter coin", "hit floor"})) << hero->position().y;
    EXPECT_NEAR(recorder->lastNormal.y, 1.0f, 1e-3f);  // pointing from the floor to the hero
    EXPECT_NEAR(hero->position().y, 1.0f, 0.05f);      // capsule of height 2 standing on y = 0
    EXPECT_NEAR(body->velocity().y, 0.0f, 0.05f);
}

TEST_F(ScenePhysicsTest, QueriesNameTheChildColliderAndHonourLayers) {
    engine::GameObject* segment = MakeSegment(0);
    RunFrames(1);
    auto down = bridge.Raycast({0, 5, 0}, {0, -1, 0}, 10, engine::physics::kAllLayers, true);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->collider, segment->Find("coin"));
    EXPECT_EQ(down->body, segment);
    auto solidOnly = bridge.Raycast({0, 5, 0}, {0, -1, 0}, 10, ~(1u << 8), true);
    ASSERT_TRUE(solidOnly);
    EXPECT_EQ(solidOnly->collider, segment->Find("floor"));
    EXPECT_NEAR(solidOnly->point.y, 0.0f, 1e-4f);
    EXPECT_EQ(bridge.OverlapSphere({0, 1, 0}, 0.2f, 1u << 8), (std::vector<engine::GameObject*>{segment->Find("coin")}));
    EXPECT_TRUE(bridge.OverlapSphere({0, 1, 0}, 0.2f, 1u << 3).empty());

    // Moving a child on its body moves its part: the coin follows its object.
    segment->Find("coin")->SetLocalPosition({5, 1, 0});
    RunFrames(1);
    EXPECT_TRUE(bridge.OverlapSphere({0, 1, 0}, 0.2f, 1u << 8).empty());
    EXPECT_EQ(bridge.OverlapSphere({5, 1, 0}, 0.2f, 1u << 8).size(), 1u);
}

// Moves are pushed to physics only for subtrees holding a body or a collider: the count
// follows a collider into a plain holder, across a re-parenting and out again when it goes.
TEST_F(ScenePhysicsTest, ACollidersPartFollowsEveryHolderItIsMovedUnder) {
    engine::GameObject* first = scene.CreateObject("first");
    engine::GameObject* second = scene.CreateObject("second");
    second->SetPosition({20, 0, 0});
    engine::GameObject* picture = scene.CreateObject("picture", second);  // nothing physical
    engine::GameObject* box = scene.CreateObject("box", first);
    box->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    RunFrames(1);
    const auto hitAt = [&](float x) { return bridge.OverlapSphere({x, 0, 0}, 0.2f, engine::physics::kAllLayers).size() == 1; };
    EXPECT_EQ(first->physicsBelow(), 1);
    EXPECT_EQ(second->physicsBelow(), 0);

    first->SetPosition({5, 0, 0});
    RunFrames(1);
    EXPECT_TRUE(hitAt(5)) << "a holder without physics of its own carries its collider";

    box->SetParent(picture, false);
    box->SetLocalPosition({0, 0, 0});
    RunFrames(1);
    EXPECT_EQ(first->physicsBelow(), 0);
    EXPECT_EQ(second->physicsBelow(), 1);
    EXPECT_TRUE(hitAt(20));
    second->SetPosition({30, 0, 0});
    first->SetPosition({0, 0, 0});
    RunFrames(1);
    EXPECT_TRUE(hitAt(30)) << "the new holder carries it";

    box->DestroyComponent(box->GetComponent<engine::BoxCollider>());
    RunFrames(1);
    EXPECT_EQ(second->physicsBelow(), 0);
    scene.Destroy(second);
    RunFrames(1);
    EXPECT_FALSE(hitAt(30));
}

} // namespace
