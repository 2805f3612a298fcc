// A placed segment gets its contents back: shown objects shown at their authored places and
// re-armed, alternatives hidden, at once or ten objects a frame.
#include <gmock/gmock.h>
#include <glm/geometric.hpp>

#include "TrackFixture.h"
#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "track/SegmentPiece.h"
#include "track/TerrainInformation.h"

namespace tracktest {
namespace {

// The tests build segments from JSON, spoil their contents with Disturb, call Restart or place
// them again through ResetTerrain, and count what came back with Shown and Hidden. Those counts
// compare each object with the origin lists that TerrainInformation keeps beside listDisplays and
// listInsteads, index by index. GetStart must therefore have run before anything is disturbed,
// since the lists are needed first. A restore counts only if both the active state and the place
// are right.
nlohmann::json Children(const std::string& prefix, int count, bool piece) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        // Each child gets its own x, and y and z are not zero, so an object sent to a neighbour's
        // place or to the parent's origin is not counted as restored.
        nlohmann::json child = {{"name", prefix + std::to_string(i)}, {"position", {i, 1, 2}}};
        if (piece) child["components"] = {{{"type", "CountingPiece"}}};
        list.push_back(child);
    }
    return list;
}

class RestoreTest : public TrackTest {
protected:
    // The JSON names the piece only by a string, so the type must be registered before a template
    // that uses it is turned into objects.
    RestoreTest() { engine::ComponentRegistry::Global().Register<CountingPiece>("CountingPiece"); }

    TerrainInformation& Make(const nlohmann::json& segment) {
        std::string error;
        auto parsed = engine::ParseTemplate(segment, "test", error);
        EXPECT_TRUE(parsed) << error;
        templates_.push_back(std::move(*parsed));
        auto* info = scene.Instantiate(templates_.back())->GetComponent<TerrainInformation>();
        // Called by hand because the tests read the lists straight away, before any frame has run.
        info->GetStart();
        return *info;
    }
    // Leaves every object as a run would: shown ones taken or knocked aside, alternatives out.
    static void Disturb(TerrainInformation& info) {
        for (engine::GameObject* o : info.listDisplays) {
            o->SetActive(false);
            // A shift of 3 is far beyond the tolerance of AtOrigin, so an object that is only
            // switched on again still does not count.
            o->SetLocalPosition(o->localPosition() + glm::vec3(3, 0, 0));
        }
        for (engine::GameObject* o : info.listInsteads) {
            o->SetActive(true);
            o->SetLocalPosition({9, 9, 9});
        }
    }
    // Back where it was authored (a standing barrier's own motion of zero still rounds a little).
    static bool AtOrigin(const glm::vec3& at, const glm::vec3& origin) { return glm::distance(at, origin) < 1e-3f; }
    static int Shown(const TerrainInformation& info) {
        int n = 0;
        for (std::size_t i = 0; i < info.listDisplays.size(); ++i)
            n += info.listDisplays[i]->activeSelf() && AtOrigin(info.listDisplays[i]->localPosition(), info.listOriginPointDisplays[i]);
        return n;
    }
    static int Hidden(const TerrainInformation& info) {
        int n = 0;
        // The place is compared exactly here, without the tolerance that Shown allows for moving
        // barriers.
        for (std::size_t i = 0; i < info.listInsteads.size(); ++i)
            n += !info.listInsteads[i]->activeSelf() && info.listInsteads[i]->localPosition() == info.listOriginPointInsteads[i];
        return n;
    }
    // A deque keeps the templates already stored at their addresses when another is added.
    std::deque<engine::ObjectTemplate> templates_;
};

TEST_F(RestoreTest, TwentyFiveShownAndFourAlternativesComeBackOverFourFrames) {
    nlohmann::json segment = SegmentJson("A", 30);
    segment["components"][0]["containDisplays"] = "Displays";
    segment["components"][0]["containInsteads"] = "Insteads";
    segment["children"] = {{{"name", "Displays"}, {"children", Children("Shown", 25, true)}},
                           {{"name", "Insteads"}, {"children", Children("Other", 4, false)}}};
    TerrainInformation& info = Make(segment);
    ASSERT_EQ(info.listDisplays.size(), 25u);
    ASSERT_EQ(info.listInsteads.size(), 4u);
    RunFrames(1);  // the segment's components start
    Disturb(info);
    info.Restart(true);
    std::vector<std::pair<int, int>> frames;  // (hidden alternatives, shown objects) after each frame
    std::vector<bool> busy;
    for (int frame = 0; frame < 4; ++frame) {
        RunFrames(1);
        frames.push_back({Hidden(info), Shown(info)});
        busy.push_back(info.startReset);
    }
    // The first frame deals with the four alternatives and five shown objects, and the next two
    // with ten each: 5, 15, 25. startReset is still true after the third frame, although
    // everything is back, and clears only in the fourth. Code that waits for it therefore sees the
    // end one frame late.
    EXPECT_THAT(frames, ::testing::ElementsAre(std::pair{4, 5}, std::pair{4, 15}, std::pair{4, 25}, std::pair{4, 25}));
    EXPECT_THAT(busy, ::testing::ElementsAre(true, true, true, false));
    // One start in all for each piece: neither the frame that started the components nor the
    // spreading over frames may add another.
    for (engine::GameObject* o : info.listDisplays) EXPECT_EQ(o->GetComponent<CountingPiece>()->starts, 1);

    Disturb(info);
    info.Restart(false);  // at once
    // No frame runs between Restart(false) and these checks, so the whole restore has to happen
    // inside the call.
    EXPECT_EQ(Hidden(info), 4);
    EXPECT_EQ(Shown(info), 25);
    EXPECT_FALSE(info.startReset);
}

TEST_F(RestoreTest, GroupsGiveTheirChildrenAndTheDecorationFollowsTheEffectLevel) {
    nlohmann::json segment = SegmentJson("A", 30);
    auto& entry = segment["components"][0];
    entry["coinDisplays"] = "Coins";
    entry["listObjectChilds"] = {"Group", "Single"};
    entry["objectTwoSide"] = "TwoSide";
    segment["children"] = {{{"name", "Coins"},
                            {"children", {{{"name", "Line0"}, {"children", Children("Coin", 3, false)}},
                                          {{"name", "Line1"}, {"children", Children("Coin", 2, false)}}}}},
                           {{"name", "Group"}, {"children", Children("Part", 2, true)}},
                           {{"name", "Single"}, {"components", {{{"type", "CountingPiece"}}}},
                            {"children", Children("Inner", 2, false)}},
                           {{"name", "TwoSide"}}};
    TerrainInformation& info = Make(segment);
    std::vector<std::string> names;
    for (const engine::GameObject* o : info.listDisplays) names.push_back(o->name());
    // Coins are taken from two levels down, so the lines themselves are not listed and the second
    // line's Coin0 and Coin1 follow the first line's three. Group gives its two parts in its
    // place, while Single, which carries a piece itself, goes in whole and its Inner children stay
    // out.
    EXPECT_THAT(names, ::testing::ElementsAre("Coin0", "Coin1", "Coin2", "Coin0", "Coin1", "Part0", "Part1", "Single"));
    // The closing 0 after 2 shows that a hidden decoration comes back. The level is read at each
    // Restart.
    for (int level : {0, 1, 2, 0}) {
        Modules::reducedEffect = level;
        info.Restart(false);
        EXPECT_EQ(info.objectTwoSide->activeSelf(), level != 2) << level;
    }
}

// Real segments placed a second time, after a run took coins and knocked barriers aside.
TEST_F(RestoreTest, SegmentsPlacedAgainShowEveryPickupAndBarrierRestored) {
    BuildRealTrack();
    Play();
    controller->ResetTerrain();
    // Gives the restore begun by the first placement time to finish, so that it does not undo part
    // of Disturb.
    RunFrames(20);
    // A copy, because the second ResetTerrain fills the controller's list anew and the two are
    // compared afterwards.
    const std::vector<TerrainInformation*> placed = controller->listShowTerrain;
    int objects = 0;
    for (TerrainInformation* info : placed) {
        Disturb(*info);
        objects += static_cast<int>(info->listDisplays.size());
    }
    // Guards against an empty pass: with hardly any objects the counts below would match without
    // proving much.
    ASSERT_GT(objects, 40);
    Modules::listCodeTerrain.clear();
    // Joins the codes in view with semicolons, the form ResetTerrain takes a saved layout in.
    // Without it, chance could choose other segments, and the disturbed ones might not be placed
    // again.
    for (const std::string& code : CodesInView()) Modules::listCodeTerrain += (Modules::listCodeTerrain.empty() ? "" : ";") + code;
    controller->ResetTerrain();  // the same positions again: the first at once, the rest spread out
    ASSERT_EQ(controller->listShowTerrain, placed);
    // Checked before any frame runs, since the first segment is restored within ResetTerrain
    // itself.
    EXPECT_EQ(Shown(*placed.front()), static_cast<int>(placed.front()->listDisplays.size()));
    RunFrames(10);
    for (const TerrainInformation* info : placed) {
        SCOPED_TRACE(info->codeTerrain);
        EXPECT_FALSE(info->startReset);
        EXPECT_EQ(Shown(*info), static_cast<int>(info->listDisplays.size()));
        EXPECT_EQ(Hidden(*info), static_cast<int>(info->listInsteads.size()));
    }
}

} // namespace
} // namespace tracktest
