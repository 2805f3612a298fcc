// The segment pool: one segment per physics step, in code-list order per scene, with the
// loading bar's progress, and codes without a template reported once and passed over.
#include <gmock/gmock.h>

#include "TrackFixture.h"
#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "track/TerrainInformation.h"

namespace tracktest {
namespace {

// These tests drive the pool from two sides. The first calls CallStart and then FixedUpdate by
// hand, so that each call is exactly one step and progress can be read after it. The second lets
// BuildTrack fill the pool and then checks that the controller lays out an unbroken view from a
// list with gaps in it.
class PoolTest : public TrackTest {};

TEST_F(PoolTest, BuildsOneSegmentPerPhysicsStepInCodeOrder) {
    poolObject = scene.CreateObject("PoolTerrains");
    pool = poolObject->AddComponent<CreatePoolTerrains>();
    std::vector<engine::ObjectTemplate> templates;
    for (const char* code : {"A", "B"}) {
        std::string error;
        templates.push_back(*engine::ParseTemplate(SegmentJson(code, 10), "test", error));
    }
    // Pointers are taken only once the vector is full, because a later push_back could move the
    // templates and leave them dangling.
    for (auto& t : templates) pool->listTypeTerrain.push_back(&t);
    pool->listSceneTerrain = {ListCodeTerrain{{"A", "B", "A"}}, ListCodeTerrain{{}}, ListCodeTerrain{{"B"}}};
    pool->CallStart();
    // Three codes, none and one make 4, so each step adds a quarter. The empty middle scene uses
    // up no step, and the two steps past the end leave progress at 1.
    EXPECT_EQ(pool->totalObject, 4);
    EXPECT_EQ(pool->GetPercent(), 0.0f);
    std::vector<float> progress;
    for (int step = 0; step < 6; ++step) {
        pool->FixedUpdate();
        progress.push_back(pool->GetPercent());
    }
    EXPECT_THAT(progress, ::testing::ElementsAre(0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f));
    ASSERT_EQ(pool->listUseTerrain.size(), 3u);
    const auto& first = pool->listUseTerrain[0].listTerrain;
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0]->codeTerrain, "A");
    EXPECT_EQ(first[1]->codeTerrain, "B");
    EXPECT_EQ(first[2]->codeTerrain, "A");
    EXPECT_NE(first[0], first[2]);  // a code listed twice gets two objects
    EXPECT_TRUE(pool->listUseTerrain[1].listTerrain.empty());
    EXPECT_EQ(pool->listUseTerrain[2].listTerrain.size(), 1u);
    for (const auto& scenePool : pool->listUseTerrain)
        for (const TerrainInformation* segment : scenePool.listTerrain) EXPECT_FALSE(segment->gameObject().activeSelf());
}

TEST_F(PoolTest, AnEmptyPoolIsCompleteAndAMissingCodeIsSkipped) {
    poolObject = scene.CreateObject("PoolTerrains");
    pool = poolObject->AddComponent<CreatePoolTerrains>();
    pool->CallStart();
    // With nothing to build there is no total to divide by, and the answer has to be complete, or
    // loading would never end.
    EXPECT_EQ(pool->GetPercent(), 1.0f);

    BuildTrack({SegmentJson("A", 10), SegmentJson("B", 10)}, {{"A", "Missing", "B", "Missing", "A", "B"}});
    const auto& built = pool->listUseTerrain[0].listTerrain;
    ASSERT_EQ(built.size(), 6u);
    // The gap stays in the list as null, so an index into the pool still matches the same index in
    // the code list.
    EXPECT_EQ(built[1], nullptr);
    Play();
    SetShowFront(3);
    controller->ResetTerrain();
    // Positions 1 and 3 are gaps, so a view of three takes positions 0, 2 and 4.
    EXPECT_EQ(CodesInView(), (std::vector<std::string>{"A", "B", "A"}));
    for (int frame = 0; frame < 600; ++frame) {
        RunFrames(1);
        for (const std::string& code : CodesInView()) ASSERT_NE(code, "Missing");
        ASSERT_EQ(controller->listShowTerrain.size(), 3u);
    }
}

} // namespace
} // namespace tracktest
