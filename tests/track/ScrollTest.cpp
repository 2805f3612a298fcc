// Scrolling: contiguous segments, each dropped at its distance behind the hero, the speed
// schedule, the score, the end-of-run slide and the first-run guide.
#include <cmath>
#include <set>

#include "TrackFixture.h"
#include "core/Modules.h"
#include "engine/base/Time.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Physics.h"
#include "engine/widgets/Widgets.h"
#include "track/BarrierInformation.h"
#include "track/TerrainInformation.h"

namespace tracktest {
namespace {

// Adds two measurements to the shared track fixture. The hero stays near z 0 while the segments
// travel towards negative z, so a segment's z tells how far it has passed him.
class ScrollTest : public TrackTest {
protected:
    float Z(const TerrainInformation* s) const { return s->gameObject().position().z; }
    // The distance the track moves in the frame just run.
    float FrameTravel() const {
        // Uses the speed and deltaTime as they stand now, so call it after RunFrames and before
        // anything changes the speed.
        return controller->numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse * engine::Time().deltaTime;
    }
};

// Runs 36000 frames and checks every one, because a gap, a duplicate or a late drop could last for
// a single frame.
TEST_F(ScrollTest, TenMinutesAtRisingSpeedStayContiguousAndDropEachSegmentBehindTheHero) {
    BuildRealTrack();
    Play();
    controller->ResetTerrain();
    // Taken right after the reset, because the raise times are compared with multiples of
    // timeChangeSpeed counted from there.
    const double resetAt = engine::Time().time;
    const float start = Modules::speedGame;
    double expectedScore = 0;
    std::vector<std::pair<double, float>> raises;  // (time, new speedGame)
    // A copy, not a reference: the controller changes its own list during the frame, and the two
    // are compared afterwards to find what was dropped.
    std::vector<TerrainInformation*> before = controller->listShowTerrain;
    int drops = 0;
    for (int frame = 0; frame < 10 * 60 * 60; ++frame) {
        if (frame > 0 && frame % (100 * 60) == 0) {
            controller->SetNewScene(-1);  // a balloon flight's scene change now and then
            // Read again after the scene change, so that segments it replaced are not taken for
            // drops and held to the drop distance.
            before = controller->listShowTerrain;
        }
        const float speed = Modules::speedGame;
        RunFrames(1);
        if (Modules::speedGame != speed) raises.push_back({engine::Time().time - resetAt, Modules::speedGame});
        const float d = FrameTravel();
        // Summed in double so that thousands of small additions do not blur the expected value
        // itself.
        expectedScore += static_cast<double>(d) * controller->pointBySpeed * Modules::xPointPlayer;

        const auto& shown = controller->listShowTerrain;
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(controller->maxShowTerrainFront)) << frame;
        std::set<const TerrainInformation*> distinct(shown.begin(), shown.end());
        ASSERT_EQ(distinct.size(), shown.size()) << "a segment twice in view at frame " << frame;
        // The spacing of two neighbours is half of each length: segments of 30 and 40 must have
        // their centres 35 apart.
        for (std::size_t i = 0; i + 1 < shown.size(); ++i)
            ASSERT_NEAR(Z(shown[i + 1]) - Z(shown[i]), 0.5f * (shown[i]->lengthTerrain + shown[i + 1]->lengthTerrain),
                        2e-3f)
                << "gap or overlap at frame " << frame;
        for (const TerrainInformation* gone : before) {
            if (distinct.count(gone)) continue;
            ++drops;
            // Half the length brings the far end level with the hero, and destanShowMore is the
            // extra distance after that. A length of 5 with an extra 15 gives -17.5.
            const float dropAt = -0.5f * gone->lengthTerrain - controller->destanShowMore;
            ASSERT_FALSE(gone->gameObject().activeSelf());
            ASSERT_LE(Z(gone), dropAt + 1e-3f);
            // A drop is noticed only once a frame, so the centre may overshoot the line by up to
            // that frame's travel d. Lower than that means the drop came a frame late.
            ASSERT_GT(Z(gone), dropAt - d - 1e-3f);
        }
        before = shown;
    }
    EXPECT_GT(drops, 100);
    EXPECT_NEAR(Modules::scorePlayer, expectedScore, expectedScore * 1e-6);

    // One raise of stepSpeedMove every timeChangeSpeed seconds, until the ceiling.
    ASSERT_GT(raises.size(), 10u);
    float previous = start;
    // Raise i is due at (i + 1) * timeChangeSpeed, within one frame. The last raise is left out of
    // the step check because the ceiling may cut it short.
    for (std::size_t i = 0; i < raises.size(); ++i) {
        EXPECT_NEAR(raises[i].first, controller->timeChangeSpeed * static_cast<double>(i + 1), 1.0 / 60) << i;
        if (i + 1 < raises.size()) {
            EXPECT_NEAR(raises[i].second - previous, controller->stepSpeedMove, 1e-5f) << i;
        }
        previous = raises[i].second;
    }
    EXPECT_EQ(Modules::speedGame, Modules::maxSpeedGame);
}

// A barrier the hero has passed would sweep across the bottom of the picture, under the HUD:
// it is drawn while any of it is nearer than hideBarriersBehind behind the hero, never after.
TEST_F(ScrollTest, PassedBarriersAreNotDrawnOnceWhollyBehindTheHero) {
    BuildRealTrack();
    Play();
    controller->ResetTerrain();
    int hidden = 0, shown = 0;
    // Forty seconds of play over the real content, long enough for barriers to pass the hero.
    for (int frame = 0; frame < 40 * 60; ++frame) {
        RunFrames(1);
        const float slack = FrameTravel();  // the colliders' bounds are a physics step old
        for (const TerrainInformation* segment : controller->listShowTerrain)
            for (const engine::GameObject* piece : segment->listDisplays) {
                if (!piece->activeInHierarchy() || !piece->GetComponentInChildren<BarrierInformation>()) continue;
                // Starts far behind so that the first collider replaces it. The nearest front of
                // all the piece's colliders decides for all its meshes together.
                float front = -1e9f;
                for (const auto* part : piece->GetComponentsInChildren<engine::Collider>()) front = std::max(front, part->bounds().max.z);
                for (const auto* mesh : piece->GetComponentsInChildren<engine::render::MeshRenderer>()) {
                    // Within one frame's travel of the limit either answer is accepted, since the
                    // bounds read here may lag behind the position the controller used.
                    if (std::abs(front + controller->hideBarriersBehind) <= slack) continue;
                    const bool behind = front < -controller->hideBarriersBehind;
                    ASSERT_EQ(mesh->enabled(), !behind) << piece->name() << " front at " << front;
                    (behind ? hidden : shown) += 1;
                }
            }
    }
    // Both counters must have moved, otherwise the loop could pass without having met one of the
    // two cases.
    EXPECT_GT(hidden, 0);
    EXPECT_GT(shown, 0);
}

TEST_F(ScrollTest, FourShortSegmentsRecycleTheFirstWhenItsCentreReachesMinus17Point5) {
    BuildTrack({SegmentJson("A", 5)}, {{"A", "A", "A", "A", "A", "A"}});
    SetShowFront(4);
    controller->numEditSpeed = 0.5f;  // a small step a frame, so the drop point is seen closely
    Play();
    controller->ResetTerrain();
    // All the segments share one code, so the recycling is recognised by the object's address and
    // not by its code.
    TerrainInformation* first = controller->listShowTerrain.front();
    EXPECT_EQ(Z(first), 0.0f);
    float last = 0;
    while (controller->listShowTerrain.front() == first) {
        last = Z(first);
        RunFrames(1);
    }
    // The position one frame earlier was still short of the line, so together with the next two
    // checks this pins the drop to the first frame that reached it.
    EXPECT_GT(last, -17.5f);
    EXPECT_LE(Z(first), -17.5f);
    EXPECT_GT(Z(first), -17.5f - FrameTravel() - 1e-4f);
}

TEST_F(ScrollTest, TheScoreLabelIsPaddedToSevenDigitsAndNeverCut) {
    BuildTrack({SegmentJson("A", 30)}, {{"A", "A", "A", "A", "A", "A"}});
    engine::GameObject* label = scene.CreateObject("TextScorePlay");
    label->AddComponent<engine::Label>();
    Modules::textScorePlay = label;
    Play();
    controller->ResetTerrain();
    // One frame's travel earns too little to change the whole number shown, here and after each
    // score set below.
    RunFrames(1);
    EXPECT_EQ(label->GetComponent<engine::Label>()->text, "0000000");
    Modules::scorePlayer = 1234;
    RunFrames(1);
    EXPECT_EQ(label->GetComponent<engine::Label>()->text, "0001234");
    // Nine digits, so no padding applies. Floats of this size are 8 apart, and 123456792 is the
    // multiple of 8 nearest to 123456789.
    Modules::scorePlayer = 123456789;
    RunFrames(1);
    EXPECT_EQ(label->GetComponent<engine::Label>()->text, "123456792");  // the float's own nearest value
}

TEST_F(ScrollTest, TheGuideScoresNothingAndLoopsOverTheFirstPositions) {
    BuildRealTrack();
    Play();
    // Must follow Play, which sets the guide to "NO".
    Modules::gameGuide = "YES";
    controller->ResetTerrain();
    std::set<int> positions;
    const TerrainInformation* last = controller->listShowTerrain.back();
    for (int frame = 0; frame < 90 * 60; ++frame) {
        RunFrames(1);
        // A new segment at the back means a code was just used, and runCodeTerrain already points
        // to the next one, hence the minus one. Segments placed by the reset itself are not
        // recorded.
        if (controller->listShowTerrain.back() != last) positions.insert(controller->runCodeTerrain - 1);
        last = controller->listShowTerrain.back();
    }
    EXPECT_EQ(Modules::scorePlayer, 0.0f);
    EXPECT_EQ(positions, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(ScrollTest, TheEndOfRunSlideMovesThirteenStepsOfAQuarter) {
    BuildTrack({SegmentJson("A", 30)}, {{"A", "A", "A", "A", "A", "A"}});
    Play();
    controller->ResetTerrain();
    RunFrames(10);
    Modules::statusGame = StatusGame::over;
    const float from = FirstZ();
    int frames = 0;
    // The limit of 100 frames ends the loop if the effect flag is never raised, and the count
    // below then fails.
    while (!Modules::runGameOverEffect && frames < 100) {
        RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 13);
    // Thirteen quarters make 3.25, towards positive z, the opposite of the scrolling in play.
    EXPECT_FLOAT_EQ(FirstZ() - from, 13 * 0.25f);
    RunFrames(10);  // once per end of run
    EXPECT_FLOAT_EQ(FirstZ() - from, 13 * 0.25f);
}

TEST_F(ScrollTest, NothingMovesOutsidePlayOrWhileTheBonusBackgroundShows) {
    BuildTrack({SegmentJson("A", 30)}, {{"A", "A", "A", "A", "A", "A"}});
    controller->ResetTerrain();
    // The reset places the segments whatever the status, so there is a position to compare with
    // before play begins.
    const float from = FirstZ();
    for (StatusGame status : {StatusGame::menu, StatusGame::start, StatusGame::pause, StatusGame::flyScene,
                              StatusGame::stop}) {
        Modules::statusGame = status;
        RunFrames(5);
        EXPECT_EQ(FirstZ(), from) << static_cast<int>(status);
    }
    engine::GameObject* background = scene.CreateObject("BGEffectBonus");
    Modules::panelBGEffectBonus = background;
    Modules::statusGame = StatusGame::bonusEffect;
    RunFrames(5);
    EXPECT_EQ(FirstZ(), from);
    // The background object is still active here, so this flag alone lets the track move again
    // during the bonus effect.
    Modules::runAffterDownBonus = true;
    RunFrames(5);
    EXPECT_LT(FirstZ(), from);
}

} // namespace
} // namespace tracktest
