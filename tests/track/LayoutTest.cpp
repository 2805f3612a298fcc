// Choosing and placing segments: replacements by chance and from a saved layout, never a
// segment twice in view, scene changes, the bonus scene, and the saved position.
#include <cmath>
#include <set>

#include "TrackFixture.h"
#include "core/GameHooks.h"
#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/ServiceCalls.h"
#include "track/TerrainInformation.h"

namespace tracktest {
namespace {

class LayoutTest : public TrackTest {
protected:
    // Runs frames and calls `placed(position, code)` for every segment placed.
    template <typename Placed>
    void WatchPlacements(int frames, Placed placed) {
        const TerrainInformation* last = controller->listShowTerrain.back();
        for (int frame = 0; frame < frames; ++frame) {
            RunFrames(1);
            const TerrainInformation* now = controller->listShowTerrain.back();
            if (now != last) placed(controller->runCodeTerrain - 1, now->codeTerrain);
            last = now;
        }
    }
    void ExpectNoSegmentTwiceInView() const {
        const auto& shown = controller->listShowTerrain;
        EXPECT_EQ(std::set<const TerrainInformation*>(shown.begin(), shown.end()).size(), shown.size());
    }
    // Ten positions S0..S9 that R replaces with `percent`, then six of R's own; placed about
    // one a frame.
    void BuildReplacedTrack(int percent, float distanceFullRan) {
        std::vector<nlohmann::json> segments = {SegmentJson("R", 5)};
        std::vector<std::string> codes;
        for (int i = 0; i < 10; ++i) {
            codes.push_back("S" + std::to_string(i));
            segments.push_back(SegmentJson(codes.back(), 5, {"R"}, percent));
        }
        for (int i = 0; i < 6; ++i) codes.push_back("R");
        BuildTrack(segments, {codes});
        SetShowFront(4);
        controller->numEditSpeed = 300;
        controller->distanceFullRan = distanceFullRan;
    }
};

TEST_F(LayoutTest, ReplacementsComeAsOftenAsPercentRanSays) {
    BuildReplacedTrack(30, 0);
    Play();
    controller->ResetTerrain();
    int tried = 0, replaced = 0;
    WatchPlacements(8000, [&](int position, const std::string& code) {
        if (position < 0 || position >= 10) return;
        ++tried;
        replaced += code == "R";
        ExpectNoSegmentTwiceInView();
    });
    ASSERT_GT(tried, 2000);
    EXPECT_NEAR(static_cast<double>(replaced) / tried, 0.30, 0.03);
}

// Early in a run replacements are rare; they reach percentRan once the run has gone
// distanceFullRan, and a new run starts rare again.
TEST_F(LayoutTest, ReplacementsGrowWithTheRunsDistance) {
    BuildReplacedTrack(60, 12000);
    Play();
    for (int run = 0; run < 2; ++run) {
        controller->ResetTerrain();
        std::vector<int> tried(4), replaced(4);  // by quarter of the ramp, and beyond it
        WatchPlacements(8000, [&](int position, const std::string& code) {
            if (position < 0 || position >= 10) return;
            const auto part = static_cast<std::size_t>(std::min(3.0, controller->distanceRun / 4000));
            ++tried[part];
            replaced[part] += code == "R";
        });
        SCOPED_TRACE(run);
        ASSERT_GT(tried[0], 200);
        ASSERT_GT(tried[3], 200);
        const auto share = [&](std::size_t part) { return static_cast<double>(replaced[part]) / tried[part]; };
        EXPECT_NEAR(share(0), 0.10, 0.04);  // a sixth of the way on average
        EXPECT_NEAR(share(1), 0.30, 0.05);
        EXPECT_NEAR(share(3), 0.60, 0.05);
    }
}

TEST_F(LayoutTest, ASavedCodeTextIsConsumedOneCodePerSegmentThenChanceResumes) {
    std::vector<nlohmann::json> segments = {SegmentJson("X", 10), SegmentJson("Y", 10), SegmentJson("E", 10),
                                            SegmentJson("F", 10)};
    for (const char* code : {"A", "B", "C", "D"}) segments.push_back(SegmentJson(code, 10, {"X", "Y"}, 100));
    BuildTrack(segments, {{"A", "B", "C", "D", "E", "F", "X", "Y", "X", "Y"}});
    SetShowFront(4);
    controller->distanceFullRan = 0;
    Play();
    Modules::listCodeTerrain = "X;B;Y";
    controller->ResetTerrain();
    const std::vector<std::string> codes = CodesInView();
    ASSERT_EQ(codes.size(), 4u);
    EXPECT_EQ(codes[0], "X");  // a replacement of A
    EXPECT_EQ(codes[1], "B");  // not a replacement: the position's own segment
    EXPECT_EQ(codes[2], "Y");
    EXPECT_TRUE(codes[3] == "X" || codes[3] == "Y");  // drawn again (percentRan 100)
    EXPECT_EQ(controller->listCodeTerrain, "");
}

// A replacement taken near the end of a short list is still in view when the list comes round
// to its own position: another member must stand in, or the track would show a hole.
TEST_F(LayoutTest, ASegmentStillInViewIsNeverPlacedAgain) {
    BuildTrack({SegmentJson("A", 10), SegmentJson("B", 10), SegmentJson("C", 10), SegmentJson("D", 10),
                SegmentJson("E", 10), SegmentJson("F", 10, {"A"}, 100)},
               {{"A", "B", "C", "D", "E", "F"}});
    SetShowFront(4);
    Play();
    controller->ResetTerrain();
    for (int frame = 0; frame < 60 * 60; ++frame) {
        RunFrames(1);
        const auto& shown = controller->listShowTerrain;
        ASSERT_EQ(shown.size(), 4u);
        ASSERT_EQ(std::set<const TerrainInformation*>(shown.begin(), shown.end()).size(), 4u) << frame;
        for (std::size_t i = 0; i + 1 < shown.size(); ++i)
            ASSERT_NEAR(shown[i + 1]->gameObject().position().z - shown[i]->gameObject().position().z, 10.0f, 1e-3f);
    }
}

TEST_F(LayoutTest, ANewSceneIsNeverTheCurrentOneAndWithNoOtherTheSceneStays) {
    BuildTrack({SegmentJson("A", 10)}, {{"A", "A", "A", "A", "A", "A"}, {"A", "A", "A", "A", "A", "A"},
                                        {"A", "A", "A", "A", "A", "A"}});
    Play();
    for (int i = 0; i < 50; ++i) {
        const int before = controller->indexScenesNow;
        controller->SetNewScene(-1);
        EXPECT_NE(controller->indexScenesNow, before);
        EXPECT_EQ(controller->listShowTerrain.size(), static_cast<std::size_t>(controller->maxShowTerrainFront));
    }
    controller->listIndexScenesNormal = {1};
    controller->indexScenesNow = 1;
    controller->SetNewScene(-1);
    EXPECT_EQ(controller->indexScenesNow, 1);
    controller->SetNewScene(2);
    EXPECT_EQ(controller->indexScenesNow, 2);

    // No bonus scene: the bonus road is skipped and the run goes on unchanged.
    Modules::speedGame = 1.1f;
    controller->SetBonusScene();
    EXPECT_EQ(controller->runFront, 1);
    EXPECT_EQ(controller->indexScenesNow, 2);
    EXPECT_EQ(Modules::speedGame, 1.1f);
    EXPECT_EQ(controller->listShowTerrain.size(), static_cast<std::size_t>(controller->maxShowTerrainFront));
}

TEST_F(LayoutTest, ABonusSceneRunsBackwardsTurnsRoundAndGivesBackTheSceneAndSpeed) {
    BuildRealTrack();
    Play();
    Modules::indexTypeTerrain = 1;
    controller->ResetTerrain();
    RunSeconds(5);
    Modules::speedGame = 1.1f;
    Modules::statusGame = StatusGame::bonusEffect;
    engine::services::ResetCallCounts();
    static int banners;  // outlives the test: the hook keeps the counter
    banners = 0;
    Hooks().showMessageBonusRoad.Fill([] { ++banners; });
    controller->SetBonusScene();
    const int bonus = controller->listIndexScenesBonus.front();
    EXPECT_EQ(controller->indexScenesNow, bonus);
    EXPECT_EQ(controller->runFront, -1);
    EXPECT_EQ(Modules::speedGame, 0.0f);
    EXPECT_EQ(controller->listShowTerrain.size(), static_cast<std::size_t>(controller->originMaxShowBack + 1));
    const float score = Modules::scorePlayer;
    const float firstZ = FirstZ();
    for (int frame = 0; frame < 20 * 60 && controller->runFront == -1; ++frame) RunFrames(1);
    ASSERT_EQ(controller->runFront, 1) << "the bonus road never turned round";
    EXPECT_GT(controller->listShowTerrain.back()->gameObject().position().z, firstZ);  // it rushed away, then turned
    EXPECT_EQ(Modules::scorePlayer, score);  // no score while laid out backwards
    EXPECT_EQ(Modules::speedGame, 1.1f);
    EXPECT_TRUE(Modules::startBonusRoad);
    EXPECT_EQ(banners, 1) << "the turn shows the bonus road's banner";
    EXPECT_EQ(CodesInView().front(), controller->SceneCodes(bonus)->front());

    // On the road to its end: no segment after the last code.
    Modules::useBonus = true;
    for (int frame = 0; frame < 30 * 60 && controller->listShowTerrain.size() == 5u; ++frame) RunFrames(1);
    ASSERT_EQ(controller->listShowTerrain.size(), 4u);
    EXPECT_EQ(CodesInView().back(), controller->SceneCodes(bonus)->back());
    for (int frame = 0; frame < 10 * 60; ++frame) {
        const std::size_t before = controller->listShowTerrain.size();
        RunFrames(1);
        ASSERT_LE(controller->listShowTerrain.size(), before);
    }

    // The hero drops back: the scene left for the bonus comes back.
    Modules::useBonus = false;
    Modules::statusGame = StatusGame::play;
    controller->SetNewScene(-1);
    EXPECT_EQ(controller->indexScenesNow, 1);
    EXPECT_EQ(controller->oldIndexScenesNow, -1);
    EXPECT_EQ(controller->listShowTerrain.size(), static_cast<std::size_t>(controller->originMaxShowFront));
    const float before = Modules::scorePlayer;
    RunSeconds(1);
    EXPECT_GT(Modules::scorePlayer, before);
}

TEST_F(LayoutTest, TheSavedLayoutReplaysExactlyInTheNextRun) {
    BuildRealTrack();
    Play();
    Modules::indexTypeTerrain = 2;
    controller->ResetTerrain();
    // Run until the view holds a replacement and may be kept behind the menu.
    std::vector<std::string> saved;
    float savedZ = 0;
    for (int frame = 0; frame < 60 * 60 * 5 && saved.empty(); ++frame) {
        RunFrames(1);
        const auto& codes = *controller->SceneCodes(controller->indexScenesNow);
        const int firstPosition = controller->runCodeTerrain - controller->maxShowTerrainFront;
        bool replaced = false;
        for (int i = 0; i < controller->maxShowTerrainFront; ++i) {
            const int position = (firstPosition + i + static_cast<int>(codes.size())) % static_cast<int>(codes.size());
            replaced |= CodesInView()[static_cast<std::size_t>(i)] != codes[static_cast<std::size_t>(position)];
        }
        if (!replaced) continue;
        const glm::vec4 point = controller->GetPointRunTerrain();
        if (point.z == 0.0f) continue;  // not kept: the next run would start elsewhere
        saved = CodesInView();
        savedZ = FirstZ();
        EXPECT_EQ(point.z, savedZ);
        EXPECT_EQ(point.x, 2.0f);
    }
    ASSERT_FALSE(saved.empty()) << "no kept layout with a replacement in five minutes";
    Modules::statusGame = StatusGame::over;
    UpdateIndexRunTerrain();
    EXPECT_EQ(Modules::listCodeTerrain.size(), saved.size() * 4 - 1);  // four codes of three letters

    Modules::ResetRunFields();
    Play();
    controller->ResetTerrain();
    EXPECT_EQ(CodesInView(), saved);
    EXPECT_FLOAT_EQ(FirstZ(), savedZ);
    EXPECT_EQ(controller->indexScenesNow, 2);
}

TEST_F(LayoutTest, ASavedPositionOutsideTheTrackDataStartsAfresh) {
    BuildRealTrack();
    Play();
    Modules::indexTypeTerrain = 40;
    Modules::indexRunTerrain = -3;
    controller->ResetTerrain();
    EXPECT_EQ(controller->indexScenesNow, controller->listIndexScenesNormal.front());
    EXPECT_EQ(controller->listShowTerrain.size(), static_cast<std::size_t>(controller->maxShowTerrainFront));
    EXPECT_EQ(FirstZ(), 0.0f);
}

} // namespace
} // namespace tracktest
