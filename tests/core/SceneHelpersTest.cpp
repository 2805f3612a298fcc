// Helpers on scene objects: descendants by name, layers, and item models on a character.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/ItemAddHero.h"
#include "core/Modules.h"
#include "engine/scene/Layers.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Scene.h"

namespace {

// A character: Body / Spine / Hand, and Body / Foot, under a scaled root.
class SceneHelpersTest : public ::testing::Test {
protected:
    // Registers the component types first, because item templates refer to ItemAddHero by its name
    // as text. Spine is created before Foot, and that order of children decides which branch a
    // depth-first search enters first.
    void SetUp() override {
        RegisterCoreComponents();
        hero = scene.CreateObject("Hero");
        hero->SetPosition({5, 0, 0});
        body = scene.CreateObject("Body", hero);
        spine = scene.CreateObject("Spine", body);
        hand = scene.CreateObject("Hand", spine);
        hand->SetLocalPosition({0, 1.5f, 0});
        foot = scene.CreateObject("Foot", body);
    }
    // The layer table is the process's: the layer named here goes back to unnamed.
    void TearDown() override { engine::SetLayerName(kTestLayer, ""); }
    static constexpr int kTestLayer = 30;

    // An item template whose records are (body, bone) pairs, each at local point (0, 0.5, 0),
    // turned 90 degrees about y, scale (2, 3, 4).
    static engine::ObjectTemplate ItemTemplate(std::vector<std::pair<std::string, std::string>> records) {
        // Five parallel lists: the entries at the same index form one record, so the loop has to
        // add to every list each time. They start as explicit arrays so that a template without
        // records holds empty lists and not nulls.
        nlohmann::json params = {{"codeBody", nlohmann::json::array()}, {"nameBoneAdd", nlohmann::json::array()},
                                 {"localPoint", nlohmann::json::array()}, {"localAngle", nlohmann::json::array()},
                                 {"localScale", nlohmann::json::array()}};
        for (const auto& [codeBody, bone] : records) {
            params["codeBody"].push_back(codeBody);
            params["nameBoneAdd"].push_back(bone);
            // nlohmann::json turns a braced list of three numbers into a JSON array, so each
            // record adds one nested [x, y, z] entry.
            params["localPoint"].push_back({0, 0.5, 0});
            params["localAngle"].push_back({0, 90, 0});
            params["localScale"].push_back({2, 3, 4});
        }
        engine::ObjectTemplate item;
        item.name = "MagnetModel";
        item.components.push_back({"ItemAddHero", params});
        return item;
    }

    engine::Scene scene;
    // Raw pointers to objects in the scene above, set anew by SetUp for each test and never
    // deleted here.
    engine::GameObject *hero, *body, *spine, *hand, *foot;
};

TEST_F(SceneHelpersTest, FirstDescendantInDepthFirstOrderWins) {
    engine::GameObject* deepBone = scene.CreateObject("Bone", spine);
    scene.CreateObject("Bone", hero);  // nearer the root, but under a later child
    // The search goes down Body and Spine before it looks at the hero's next child, so it meets
    // the deeper Bone first. A breadth-first search would return the other one.
    EXPECT_EQ(Modules::GetChildGameObject(hero, "Bone"), deepBone);
    EXPECT_EQ(Modules::GetChildGameObject(hero, "Hand"), hand);
    EXPECT_EQ(Modules::GetChildGameObject(hero, "Hero"), nullptr);  // the object itself is not compared
    EXPECT_EQ(Modules::GetChildGameObject(hero, "Tail"), nullptr);
    EXPECT_EQ(Modules::GetChildGameObject(nullptr, "Hand"), nullptr);
}

TEST_F(SceneHelpersTest, SetLayerReachesChildrenOnlyWhenAsked) {
    // The later checks need the name to resolve to a layer, so the test stops here if it cannot be
    // set.
    ASSERT_TRUE(engine::SetLayerName(kTestLayer, "TestLayer"));
    Modules::SetLayer(body, "TestLayer", false);
    EXPECT_EQ(body->layer(), kTestLayer);
    EXPECT_EQ(hand->layer(), 0);
    Modules::SetLayer(body, "TestLayer", true);
    // Hand is two levels below Body, so the call has to reach all descendants and not just direct
    // children.
    EXPECT_EQ(hand->layer(), kTestLayer);
    EXPECT_EQ(foot->layer(), kTestLayer);
    // The change goes downwards only: the parent of the starting object keeps its layer.
    EXPECT_EQ(hero->layer(), 0);
    Modules::SetLayer(body, "NoSuchLayer", true);  // logged, nothing changes
    EXPECT_EQ(hand->layer(), kTestLayer);
}

TEST_F(SceneHelpersTest, ItemIsAttachedToTheBoneOfTheMatchingRecord) {
    // The record for 001 comes second, so a lookup that took the first record would attach to Foot
    // and fail.
    const engine::ObjectTemplate item = ItemTemplate({{"002", "Foot"}, {"001", "Hand"}});
    engine::GameObject* magnet = Modules::SetModelUseItem(hero, "001", &item, "Magnet", true);
    ASSERT_NE(magnet, nullptr);
    EXPECT_EQ(magnet->name(), "Magnet");
    EXPECT_EQ(magnet->parent(), hand);
    // The record's values are local to the bone, so the hero's offset of 5 and the hand's of 1.5
    // do not appear in them.
    EXPECT_NEAR(magnet->localPosition().y, 0.5f, 1e-5f);
    EXPECT_NEAR(magnet->localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(magnet->localScale(), glm::vec3(2, 3, 4));
    EXPECT_NE(magnet->GetComponent<ItemAddHero>(), nullptr);

    engine::GameObject* unscaled = Modules::SetModelUseItem(hero, "002", &item, "Skis", false);
    ASSERT_NE(unscaled, nullptr);
    EXPECT_EQ(unscaled->parent(), foot);
    // With the last argument false the record's scale (2, 3, 4) is not applied and the model stays
    // at 1.
    EXPECT_EQ(unscaled->localScale(), glm::vec3(1, 1, 1));
}

TEST_F(SceneHelpersTest, NothingIsAttachedWithoutARecordOrItsBone) {
    // The first record for the body names a bone the hero lacks; the later one is not tried.
    const engine::ObjectTemplate missingBone = ItemTemplate({{"001", "Tail"}, {"001", "Hand"}});
    EXPECT_EQ(Modules::SetModelUseItem(hero, "001", &missingBone, "Magnet", true), nullptr);
    const engine::ObjectTemplate otherBody = ItemTemplate({{"003", "Hand"}});
    EXPECT_EQ(Modules::SetModelUseItem(hero, "001", &otherBody, "Magnet", true), nullptr);
    // This template has no ItemAddHero component, so there are no records to search.
    engine::ObjectTemplate plain;
    plain.name = "Plain";
    EXPECT_EQ(Modules::SetModelUseItem(hero, "001", &plain, "Magnet", true), nullptr);
    EXPECT_EQ(Modules::SetModelUseItem(hero, "001", nullptr, "Magnet", true), nullptr);
    // The null results alone do not show that the hero is unchanged; this makes sure no model was
    // left on it under that name.
    EXPECT_EQ(Modules::GetChildGameObject(hero, "Magnet"), nullptr);
}

TEST_F(SceneHelpersTest, ItemsAreHiddenAndRemovedByName) {
    const engine::ObjectTemplate item = ItemTemplate({{"001", "Hand"}});
    engine::GameObject* magnet = Modules::SetModelUseItem(hero, "001", &item, "Magnet", true);
    EXPECT_EQ(Modules::HideModelUseItem(hero, "Magnet"), magnet);
    EXPECT_FALSE(magnet->activeSelf());
    Modules::RemoveModelUseItem(hero, "Magnet");
    // The old pointer is still read after the removal, so a removed object has to stay readable at
    // least until here, marked as destroyed. The lookup by name below already skips it.
    EXPECT_TRUE(magnet->IsDestroyed());
    EXPECT_EQ(Modules::HideModelUseItem(hero, "Magnet"), nullptr);
    Modules::RemoveModelUseItem(hero, "Magnet");  // nothing left to remove
}

TEST(ItemAddHeroTest, RecordListsOfDifferentLengthsAreRejected) {
    // codeBody has two entries and the other lists one, so the record for 002 would have no bone
    // or placement.
    const nlohmann::json values = {{"codeBody", {"001", "002"}}, {"nameBoneAdd", {"Hand"}},
                                   {"localPoint", {{0, 0, 0}}}, {"localAngle", {{0, 0, 0}}},
                                   {"localScale", {{1, 1, 1}}}};
    engine::Params params(values, "items/magnet.json:Magnet.ItemAddHero");
    ItemAddHero attachment;
    attachment.Configure(params);
    // Configure reports the mismatch through params and does not throw, so a caller has to look at
    // ok() afterwards. The error names the list at fault.
    EXPECT_FALSE(params.ok());
    EXPECT_NE(params.error().find("codeBody"), std::string::npos);
}

} // namespace
