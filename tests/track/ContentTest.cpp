// The track's content: complete, inside its bounds, solvable at top speed, and refused with
// one clear message when a file is malformed.
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "SegmentSolver.h"
#include "TrackFixture.h"
#include "core/Modules.h"
#include "engine/base/Content.h"
#include "engine/base/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/ObjectTemplate.h"
#include "track/BarrierInformation.h"
#include "track/BonusRoadDown.h"
#include "track/SegmentBuilder.h"
#include "track/TerrainInformation.h"

namespace tracktest {
namespace {

// Design targets the content is checked against: the hero's lane change and jump times.
constexpr float kLaneChangeSeconds = 0.2f;
// At this frame time an object covers twice the distance it would at 60 Hz, which makes it the
// harder case for anything that must not be skipped within one frame.
constexpr float kFrameSeconds = 1.0f / 30.0f;  // a slow frame: twice the 60 Hz frame

// A controller with the game's tuning, not attached to any scene.
struct Tuned : TerrainController {
    // ApplyTrackTuning answers with an error text, empty on success, so a tuning that fails to
    // load is reported in each test that creates a Tuned.
    Tuned() { EXPECT_EQ(ApplyTrackTuning(*this), ""); }
};

// In units per second. One stepSpeedMove is added on top of maxSpeedGame, so layouts are held to a
// speed slightly above the ceiling that the speed curve in the tuning test is capped at.
float TopSpeed(const TerrainController& c) { return c.numEditSpeed * (Modules::maxSpeedGame + c.stepSpeedMove); }

TEST(TrackContent, HasEnoughSegmentsAndEveryListedCodeHasATemplate) {
    const TrackContent& content = Content();
    const Tuned c;
    EXPECT_GE(content.segments.size(), 40u);
    EXPECT_GE(c.listIndexScenesNormal.size(), 3u);
    EXPECT_GE(c.listIndexScenesBonus.size(), 1u);
    // Gathered over all segment files, because a scene lists its segments by code alone.
    std::set<std::string> codes;
    for (const engine::ObjectTemplate* t : content.segments) codes.insert(SegmentCode(*t));
    for (const TrackScene& scene : content.scenes) {
        SCOPED_TRACE(scene.name);
        // More codes than segments in view, so a free pool member always exists.
        EXPECT_GT(scene.codes.size(), static_cast<std::size_t>(c.maxShowTerrainFront + 2));
        // A segment may be swapped for one named in its listTerrainRan. The replacement has to be
        // in the list of the same scene, since a code that exists only in another scene would
        // bring in a segment from there.
        const std::set<std::string> own(scene.codes.begin(), scene.codes.end());
        for (const std::string& code : scene.codes) {
            EXPECT_TRUE(codes.count(code)) << code;
            const engine::ObjectTemplate* t = content.library.Find(code);
            // The check above has already reported the unknown code, so the loop goes on to the
            // next one and does not follow a null template.
            if (!t) continue;
            for (const auto& entry : t->components) {
                if (entry.type != "TerrainInformation") continue;
                for (const auto& ran : entry.params.value("listTerrainRan", nlohmann::json::array()))
                    EXPECT_TRUE(own.count(ran.get<std::string>())) << code << " replaced by " << ran;
            }
        }
    }
}

TEST(TrackContent, SpeedTuningGivesTheIntendedRun) {
    const Tuned c;
    const float start = 0.78f;  // speedGame at the start of every run
    // Speed rises in stairs, one stepSpeedMove for each full timeChangeSpeed, and stays flat once
    // it reaches maxSpeedGame.
    const auto speedAt = [&](float seconds) {
        return std::min(start + c.stepSpeedMove * std::floor(seconds / c.timeChangeSpeed), Modules::maxSpeedGame);
    };
    // With a start of 0.78 this allows a numEditSpeed from about 18.6 to 19.9, as 14.5 / 0.78 and
    // 15.5 / 0.78 show. The two checks after it are ratios to the start: about 1.25 after three
    // minutes and about 1.56 at the ceiling.
    EXPECT_NEAR(c.numEditSpeed * start, 15.0f, 0.5f);                  // units per second at the start
    EXPECT_NEAR(speedAt(180) / start, 1.6f, 0.05f);                    // about 60 % faster after three minutes
    EXPECT_NEAR(Modules::maxSpeedGame / start, 2.0f, 0.1f);            // the ceiling, about twice the start
    // The number of steps from start to ceiling times the seconds each one takes, so the result is
    // the time in seconds until the speed stops rising.
    EXPECT_LE((Modules::maxSpeedGame - start) / c.stepSpeedMove * c.timeChangeSpeed, 6 * 60.0f);  // within six minutes
}

// Every segment built alone: pieces inside its bounds and lanes, a way through at top speed,
// and no piece or tile too short for the fastest scroll.
class EverySegment : public TrackTest {};

TEST_F(EverySegment, IsInsideItsBoundsAndSolvableAtTopSpeed) {
    const Tuned c;
    SolveRules rules;
    // The length of track that passes under the hero during one lane change. Top speed makes it
    // longest, so a way through found with it leaves the least room for changing lanes.
    rules.laneTravel = kLaneChangeSeconds * TopSpeed(c);
    // The scroll of one physics step at a speedGame of 1, since the speed factor itself is left
    // out.
    rules.scrollPerStep = c.numEditSpeed * engine::Time().fixedDeltaTime;
    rules.rangeRunObj = Modules::rangeRunObj;
    // These sets and counters live outside the loop because no single segment has to hold every
    // kind; they are checked once all segments have been added up.
    std::set<Obstacle::Pass> passes;
    std::set<TypeBarrier> kinds;
    std::set<std::string> pieces;
    long moving = 0;
    int traps = 0;
    // How far the bonus road moves in one slow frame, one speed step above its maximum. A segment
    // must be longer than this, or a single frame could carry the track past all of it.
    const float bonusFrameTravel = c.numEditSpeed * (c.maxSpeedBonus + c.speedBonusStep) * kFrameSeconds;
    for (const engine::ObjectTemplate* t : Content().segments) {
        SCOPED_TRACE(t->name);
        engine::GameObject* segment = scene.Instantiate(*t);
        const auto* info = segment->GetComponent<TerrainInformation>();
        ASSERT_NE(info, nullptr);
        SegmentLayout layout = ReadLayout(*segment, rules);
        // The length comes from the segment's own information and has to be filled in before
        // Solve, which gets the layout as a whole.
        layout.length = info->lengthTerrain;
        // Positions are measured from the middle of the segment, so a length of 70 runs from -35
        // to 35.
        const float half = layout.length * 0.5f;
        EXPECT_GT(layout.length, bonusFrameTravel);
        for (const Obstacle& o : layout.obstacles) {
            SCOPED_TRACE(o.name);
            // The near end is tested with sweepStart and not with the front of the box, because a
            // moving obstacle reaches further towards the hero than the place it stands at. The
            // small margin allows for float rounding.
            EXPECT_GE(o.sweepStart, -half - 1e-3f);
            EXPECT_LE(o.box.max.z, half + 1e-3f);
            EXPECT_GE(o.box.min.x, -kTrackHalfWidth - 1e-3f);
            EXPECT_LE(o.box.max.x, kTrackHalfWidth + 1e-3f);
        }
        for (const glm::vec3& p : layout.pickups) {
            EXPECT_LE(std::abs(p.z), half) << p.z;
            // The remainder is the distance to the nearest multiple of the lane width. Together
            // with the limit on the next line it leaves just three places for a pickup: the
            // middles of the left, centre and right lanes.
            EXPECT_NEAR(std::remainder(p.x, kLaneWidth), 0.0f, 1e-3f) << p.x;
            EXPECT_LE(std::abs(p.x), kLaneWidth + 1e-3f);
            EXPECT_GE(p.y, 0.0f);
        }
        // A trap tile under the hero drops after its dip, spring back and shortest pause; at
        // the slowest speed the hero must be off it by then.
        const BonusRoadDown timing;
        // Distance covered before the drop: the three times added up, with timeFall.x as the
        // shortest pause, multiplied by the starting speed. A tile longer than this could still be
        // under the hero when it falls.
        const float safe = (timing.timeDownStart + timing.timeDownEnd + timing.timeFall.x) * c.numEditSpeed * 0.78f;
        for (float tile : layout.trapLengths) EXPECT_LE(tile, safe);
        // Solve describes what blocks the way, and an empty text means a way through was found, so
        // a failure prints the reason.
        EXPECT_EQ(Solve(layout, rules), "");
        for (const Obstacle& o : layout.obstacles) passes.insert(o.pass);
        // An obstacle counts as moving when its sweep begins before the front of its box; for one
        // that stands still the two are equal.
        moving += std::count_if(layout.obstacles.begin(), layout.obstacles.end(),
                                [](const Obstacle& o) { return o.sweepStart < o.box.min.z; });
        traps += static_cast<int>(layout.trapLengths.size());
        // The argument includes inactive children, so barriers that start hidden are counted as
        // well.
        for (const auto* barrier : segment->GetComponentsInChildren<BarrierInformation>(true))
            kinds.insert(barrier->typeBarrier);
        // Piece names may carry a suffix after a dash, and the part before it is the kind. A name
        // without a dash is taken whole, because substr accepts npos as its length.
        if (engine::GameObject* displays = segment->Find("Displays"))
            for (const engine::GameObject* piece : displays->children())
                pieces.insert(piece->name().substr(0, piece->name().find('-')));
        // The segment is removed and a frame is run before the next one is built, so that each is
        // measured alone.
        scene.Destroy(segment);
        RunFrames(1);
    }
    // Every kind of barrier, ramps, moving trains and traps, and every kind of pickup.
    EXPECT_EQ(passes.size(), 4u);
    EXPECT_EQ(kinds.size(), 4u);
    EXPECT_GT(moving, 0);
    EXPECT_GT(traps, 0);
    for (const char* piece : {"Key", "Letter", "MissionToken", "Sneaker", "Magnet", "Jetpack", "Trampoline", "XPoint",
                              "Hoverbike", "Balloon", "Hoverboard", "MysteryBox", "RoadBonus", "BoxBonus", "TunnelIn",
                              "TunnelOut", "TunnelRoof", "Hurdle", "Cones", "Gate", "Block", "Train", "RampTrain",
                              "TrainMoving"})
        EXPECT_TRUE(pieces.count(piece)) << piece;
}

// What a scene's code list holds: every kind of power-up somewhere, and both ways out of the
// scene (the balloon to another theme, the bonus road to the sky) at positions that are never
// replaced, so every pass along the list offers them. Pieces are told by their names.
TEST(TrackContent, EveryNormalSceneReachesEveryPowerUpAndBothExits) {
    const TrackContent& content = Content();
    const Tuned c;
    const std::set<std::string> powerUps = {"Sneaker",    "Magnet",     "Jetpack",   "Trampoline", "XPoint",
                                            "Hoverboard", "MysteryBox", "Hoverbike", "Balloon",    "RoadBonus"};
    // The list holds indexes into content.scenes, so bonus scenes are left out of this check.
    for (int index : c.listIndexScenesNormal) {
        const TrackScene& scene = content.scenes[static_cast<std::size_t>(index)];
        SCOPED_TRACE(scene.name);
        std::set<std::string> pieces, sureExits;
        for (const std::string& code : scene.codes) {
            const engine::ObjectTemplate* t = content.library.Find(code);
            // A missing template ends the test here, because the lines below read its components.
            ASSERT_NE(t, nullptr) << code;
            const auto& info = *std::find_if(t->components.begin(), t->components.end(),
                                             [](const auto& e) { return e.type == "TerrainInformation"; });
            // A segment without percentRan counts as 0, which means it keeps its place in the list
            // on every pass.
            const bool neverReplaced = info.params.value("percentRan", 0) == 0;
            for (const auto& group : t->children) {
                if (group.name != "Displays") continue;
                for (const auto& piece : group.children) {
                    const std::string name = piece.name.substr(0, piece.name.find('-'));
                    pieces.insert(name);
                    // Only exits on such fixed segments are collected. A balloon on a segment that
                    // may be swapped still counts among the pieces but does not satisfy the two
                    // checks at the end.
                    if (neverReplaced) sureExits.insert(name);
                }
            }
        }
        for (const std::string& kind : powerUps) EXPECT_TRUE(pieces.count(kind)) << kind;
        EXPECT_TRUE(sureExits.count("Balloon"));
        EXPECT_TRUE(sureExits.count("RoadBonus"));
    }
}

// A segment's grade agrees with the decisions it asks for: rows of obstacles (pieces whose
// fronts lie within a few units of each other are met at once) per 100 units of track.
TEST_F(EverySegment, GradeAgreesWithItsCountOfDecisions) {
    struct Band {
        const char* grade;
        float least, below;  // decisions per 100 units
    };
    // Each band includes its lower limit and excludes its upper one, so they join without
    // overlapping: exactly 3.0 is medium. The band for rest ends at 0.01, which in practice allows
    // no obstacle row at all, and 1e9 leaves hard open upwards.
    const Band bands[] = {{"rest", 0, 0.01f}, {"easy", 0.01f, 3.0f}, {"medium", 3.0f, 4.0f}, {"hard", 4.0f, 1e9f}};
    std::map<std::string, int> graded;
    for (const engine::ObjectTemplate* t : Content().segments) {
        engine::GameObject* segment = scene.Instantiate(*t);
        const auto* info = segment->GetComponent<TerrainInformation>();
        ASSERT_NE(info, nullptr);
        // Default rules are enough, as only the fronts of the boxes are used here and nothing is
        // solved.
        const SegmentLayout layout = ReadLayout(*segment, SolveRules{});
        std::vector<float> fronts;
        for (const Obstacle& o : layout.obstacles) fronts.push_back(o.box.min.z);
        std::sort(fronts.begin(), fronts.end());
        int decisions = 0;
        // Far enough below any front that the first obstacle always opens a row. Later ones are
        // measured from the front that opened the row, not from their neighbour: fronts at 0, 2
        // and 4 make two rows, since 4 is more than 3 past 0.
        float rowStart = -1e9f;
        for (float z : fronts)
            if (z > rowStart + 3) ++decisions, rowStart = z;
        // On a segment of length 70, two rows give 2.9, which is easy, while three give 4.3, which
        // is already hard.
        const float perHundred = static_cast<float>(decisions) * 100 / info->lengthTerrain;
        // Copied into a string because info belongs to the segment that is destroyed on the next
        // line.
        const std::string grade = info->gradeTerrain;
        scene.Destroy(segment);
        RunFrames(1);
        // Segments without a grade are left out, but only after the clean-up above has run for
        // them too.
        if (grade.empty()) continue;
        ++graded[grade];
        const auto band = std::find_if(std::begin(bands), std::end(bands), [&](const Band& b) { return grade == b.grade; });
        // An unknown grade must stop the test, as band would otherwise point past the table in the
        // checks below.
        ASSERT_NE(band, std::end(bands)) << t->name;
        EXPECT_GE(perHundred, band->least) << t->name << " " << grade << " with " << decisions << " decisions";
        EXPECT_LT(perHundred, band->below) << t->name << " " << grade << " with " << decisions << " decisions";
    }
    // Looking up a grade that never occurred adds it with a count of 0, so a missing grade fails
    // here as well.
    for (const Band& b : bands) EXPECT_GE(graded[b.grade], 9) << b.grade;  // a few of each grade in every theme
}

// The solver itself on layouts with known answers.
TEST(SegmentSolver, FindsAWayOnlyWhereOneExists) {
    SolveRules rules;
    // One lane change uses up 6 units of track, a round number that lets the cases below be worked
    // out by hand.
    rules.laneTravel = 6;
    // A block two units deep around z and four wide around the middle of its lane. Its sweep
    // starts at its own front, so it stands still.
    const auto wall = [](int lane, float z, float height = 3) {
        Obstacle o;
        o.box = {{lane * kLaneWidth - 2, 0, z - 1}, {lane * kLaneWidth + 2, height, z + 1}};
        o.sweepStart = o.box.min.z;
        return o;
    };
    struct Case {
        const char* what;
        std::vector<Obstacle> obstacles;
        bool solvable;
    };
    Obstacle hurdle = wall(0, 0, 1);
    hurdle.pass = Obstacle::Pass::jump;
    // The road runs from -20 to 20. In the case that is in time, the gap reaches from -3 to 13,
    // and its 16 units cover the 12 needed for two lane changes; in the late case it ends at 3 and
    // leaves only 6. In the last case the walls begin at -19, one unit after the start, which is
    // too short for a change that takes 6.
    const std::vector<Case> cases = {
        {"open road", {}, true},
        {"one lane left open", {wall(-1, 0), wall(0, 0)}, true},
        {"every lane blocked", {wall(-1, 0), wall(0, 0), wall(1, 0)}, false},
        {"blocked but jumpable", {wall(-1, 0), hurdle, wall(1, 0)}, true},
        {"two lanes over in time", {wall(0, -4), wall(1, -4), wall(-1, 14), wall(0, 14)}, true},
        {"two lanes over too late", {wall(0, -4), wall(1, -4), wall(-1, 4), wall(0, 4)}, false},
        {"no room to reach the open lane", {wall(0, -18), wall(1, -18)}, false},
    };
    for (const Case& c : cases) {
        SegmentLayout layout;
        layout.length = 40;
        layout.obstacles = c.obstacles;
        EXPECT_EQ(Solve(layout, rules).empty(), c.solvable) << c.what;
    }
}

TEST(TrackContent, EveryMeshNamedExists) {
    engine::render::MeshLibrary meshes;
    ASSERT_EQ(meshes.LoadFolder(engine::content::Folder() / "models"), "");
    // Loaded into the same library as the folder before it, so a mesh may come from either source.
    ASSERT_EQ(meshes.LoadFile(engine::content::Folder() / "track" / "models.json"), "");
    int renderers = 0;
    // A std::function and not a plain lambda, because the body calls itself by name to go down
    // through the children.
    std::function<void(const engine::ObjectTemplate&)> visit = [&](const engine::ObjectTemplate& t) {
        for (const auto& entry : t.components)
            if (entry.type == "MeshRenderer") {
                // Counted so that the test cannot pass merely because no renderer was found.
                ++renderers;
                // Find returns an index, and a negative one means that no mesh has this name.
                EXPECT_GE(meshes.Find(entry.params.value("mesh", "")), 0) << t.name;
            }
        for (const auto& child : t.children) visit(child);
    };
    for (const engine::ObjectTemplate* t : Content().segments) visit(*t);
    EXPECT_GT(renderers, 0);
}

TEST(TrackContent, SegmentLayersNeverMeetEachOtherButStillMeetOthers) {
    // The result is not used; the call is made for its effect, before the layers are looked up by
    // name.
    Content();
    engine::physics::PhysicsWorld world;
    SeparateTrackLayers(world);
    const int terrain = engine::NameToLayer("MCG-Terrain");
    const int barrier = engine::NameToLayer("MCG-Barrier");
    const int item = engine::NameToLayer("MCG-Item");
    // Taking the smallest of the three catches any layer name that is unknown, before a negative
    // number is passed on to LayersCollide.
    ASSERT_GE(std::min({terrain, barrier, item}), 0);
    // All nine ordered pairs are tried, so a layer is also tested against itself and each pair in
    // both directions.
    for (int a : {terrain, barrier, item}) {
        for (int b : {terrain, barrier, item}) EXPECT_FALSE(world.LayersCollide(a, b)) << a << " " << b;
        EXPECT_TRUE(world.LayersCollide(a, 0));  // the hero's layer, whichever it is, still meets them
    }
}

// A copy of the content folder in which one file is changed.
class BrokenContent : public ::testing::Test {
protected:
    BrokenContent() {
        Content();  // components registered
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Ids are reused, which is why a folder left behind under this name is removed
        // first.
        root_ = std::filesystem::temp_directory_path() / fmt::format("skyline-track-{}", ::getpid());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        std::filesystem::copy(engine::content::Folder() / "track", root_ / "track",
                              std::filesystem::copy_options::recursive);
    }
    ~BrokenContent() override { std::filesystem::remove_all(root_); }
    // Changes only the first place where the text occurs, so a case has to give enough of the
    // surrounding text to hit the field it means. Text that is not found fails the test, as the
    // content would otherwise be loaded unchanged.
    void Replace(const std::string& file, const std::string& from, const std::string& to) {
        const auto path = root_ / "track" / file;
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Load reads the file.
        std::ofstream(path) << text;
    }
    // Returns the error text and also checks the agreement between the two results: content is
    // null exactly when there is an error.
    std::string Load() {
        std::string error;
        auto content = LoadTrackContent(root_ / "track", error);
        EXPECT_EQ(content == nullptr, !error.empty());
        return error;
    }
    std::filesystem::path root_;
};

TEST_F(BrokenContent, StopsWithOneMessageNamingFileAndField) {
    struct Case {
        std::string file, from, to, expectFile, expectField;
    };
    // Indexes in the expected messages count from 0, so C03, the third segment of its file,
    // appears as segments[2]. Some messages name the segment or piece instead of its position.
    const std::vector<Case> cases = {
        {"pieces.json", "[", "{[", "pieces.json", "not valid JSON"},
        {"pieces.json", "\"percentPlay\": 60", "\"percentPlay\": 160", "pieces.json", "TrainMoving.BarrierController.percentPlay"},
        {"pieces.json", "\"typeBarrier\": \"slowSpeed\"", "\"typeBarrier\": \"slow\"", "pieces.json", "BarrierInformation.typeBarrier"},
        {"scenes.json", "\"codes\": [\"C01\"", "\"codes\": [1", "scenes.json", "scenes[0].codes"},
        {"segments/downtown.json", "\"piece\": \"Hurdle\"", "\"piece\": \"Hurdel\"", "downtown.json", "piece names no piece 'Hurdel'"},
        {"segments/downtown.json", "\"code\": \"C03\", \"grade\": \"easy\", \"length\": 70", "\"code\": \"C03\", \"grade\": \"easy\", \"length\": \"long\"", "downtown.json", "segments[2].length"},
        {"segments/downtown.json", "\"code\": \"C03\", \"grade\": \"easy\"", "\"code\": \"C03\", \"grade\": \"tough\"", "downtown.json", "C03.TerrainInformation.gradeTerrain"},
        {"segments/downtown.json", "\"code\": \"C02\"", "\"code\": \"C01\"", "downtown.json", "segments[1].code 'C01' is used twice"},
        {"segments/harbour.json", "\"percentRan\": 60", "\"percentRan\": 250", "harbour.json", "H03.TerrainInformation.percentRan"},
        {"segments/skyroad.json", "\"tiles\": 8, \"traps\": [[0, 2]", "\"tiles\": 8, \"traps\": [[0, 20]", "skyroad.json", "ground.traps[0]"},
        // a misspelt field would otherwise fall back to its default without a word
        {"segments/downtown.json", "\"piece\": \"Train\", \"lane\": -1", "\"piece\": \"Train\", \"lame\": -1", "downtown.json", ".lame is not a known field"},
        {"segments/harbour.json", "{\"line\": 11", "{\"lien\": 2, \"line\": 11", "harbour.json", "coins[0].lien is not a known field"},
        {"segments/skyroad.json", "\"tiles\": 8", "\"tile\": 8", "skyroad.json", "ground.tiles is missing"},
        {"segments/canyon.json", "\"grade\"", "\"grades\"", "canyon.json", ".grades is not a known field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + ": " + c.to);
        // Each case starts from the real file, so its change is the only one in the folder.
        std::filesystem::copy(engine::content::Folder() / "track" / c.file, root_ / "track" / c.file,
                              std::filesystem::copy_options::overwrite_existing);
        Replace(c.file, c.from, c.to);
        const std::string error = Load();
        EXPECT_NE(error.find(c.expectFile), std::string::npos) << error;
        EXPECT_NE(error.find(c.expectField), std::string::npos) << error;
        // A message has to fit on one line, so a line break anywhere in it fails.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // The file is put back because the next case may change a different one, and Load reads
        // the whole folder: an error left here could be reported in its place.
        std::filesystem::copy(engine::content::Folder() / "track" / c.file, root_ / "track" / c.file,
                              std::filesystem::copy_options::overwrite_existing);
    }
    // With every file restored the same folder loads without an error, which shows that the
    // messages above came from the changes and not from the copy.
    EXPECT_EQ(Load(), "");
}

} // namespace
} // namespace tracktest
