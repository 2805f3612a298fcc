// Oncoming obstacles that drive along the track and sound their horn, and the bonus road's
// trap pieces that dip, drop and are back in place when their segment is used again.
#include <glm/geometric.hpp>

#include "RunFixture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/base/Content.h"
#include "track/BarrierController.h"
#include "track/BonusRoadDown.h"

namespace runtest {
namespace {

class BarrierTest : public RunTest {
protected:
    BarrierTest() {
        static const std::string loaded = engine::Sounds().LoadFolder(engine::content::Folder() / "sounds");
        EXPECT_TRUE(loaded.empty()) << loaded;
        engine::audio::UseMemoryMixer();
        engine::audio::ClearPlayed();
        for (int i = 0; i < 4; ++i)
            Modules::audioSource.push_back(scene.CreateObject("Source")->AddComponent<engine::AudioSource>());
    }
    // A train 20 long at world depth z in a lane, with lights, armed for the current state.
    BarrierController* Train(engine::GameObject* segment, int lane, float z, float y = 0) {
        engine::GameObject* train = scene.CreateObject("TrainMoving", segment);
        train->SetPosition({lane * 5.0f, y, z});
        lights = scene.CreateObject("Lights", train);
        lights->SetActive(false);
        auto* controller = train->AddComponentConfigured<BarrierController>([&](BarrierController& b) {
            b.lengthBarrier = 20;
            b.speedMove = -0.2f;
            b.farMoreHide = 5;
            b.listLights = lights;
            b.audioHorn = "horn";
            b.distancePlay = 70;
        });
        controller->CallStart();
        return controller;
    }
    int Horns() const {
        int count = 0;
        for (const engine::PlayedSound& s : engine::audio::Played()) count += s.clip == "horn";
        return count;
    }
    engine::GameObject* lights = nullptr;
};

TEST_F(BarrierTest, AMovingTrainDrivesOnlyOnceNearAndHidesFarBehind) {
    engine::GameObject* road = AddSegment(-20, 400);
    StartRun();
    BarrierController* train = Train(road, 1, 150);  // front 140 ahead: beyond the running range
    const float start = train->gameObject().localPosition().z;
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(train->gameObject().localPosition().z, start);  // only the track moved it
    ASSERT_GT(RunUntil([&] { return train->gameObject().localPosition().z < start; }, 4.0), 0);
    EXPECT_LE(train->gameObject().position().z - 10, Modules::rangeRunObj + 0.5f);
    // It comes on at its own speed on top of the track's: 0.2 × speedGame per step.
    const float before = train->gameObject().localPosition().z;
    RunFrames(30);  // 25 physics steps
    EXPECT_NEAR(before - train->gameObject().localPosition().z, 25 * 0.2f * Modules::speedGame, 0.2f);
    ASSERT_GT(RunUntil([&] { return !train->gameObject().activeSelf(); }, 10.0), 0);
    EXPECT_LE(train->gameObject().position().z - 10, -20 - Modules::rangeHireBack - 5 + 0.5f);
}

// Whether the horn and lights fire, by where the hero is when the train comes within range.
struct HornCase {
    int lane;
    float y;
    bool fires;
};

TEST_F(BarrierTest, TheHornSoundsOnceForAHeroInItsLaneAndLevelOnly) {
    const HornCase cases[] = {{0, 0, true}, {1, 0, false}, {0, 7.5f, false}};
    for (const HornCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "lane " << c.lane << " y " << c.y);
        engine::audio::ClearPlayed();
        Modules::statusGame = StatusGame::play;
        BarrierController* train = Train(AddSegment(-20, 400), c.lane, 72, c.y);
        RunFrames(15);  // within distancePlay now: decided
        ASSERT_TRUE(train->statusPlay);
        EXPECT_EQ(Horns(), c.fires ? 1 : 0);
        EXPECT_EQ(lights->activeSelf(), c.fires);
        // Decided once: a hero moving into its lane later changes nothing.
        train->gameObject().SetPosition({0, 0, train->gameObject().position().z});
        RunFrames(10);
        EXPECT_EQ(Horns(), c.fires ? 1 : 0);
        train->gameObject().SetActive(false);
    }
}

class TrapTest : public BarrierTest {
protected:
    TrapTest() {
        segment = AddSegment(-20, 40);
        tile = scene.CreateObject("Lane0-3", segment);
        tile->SetLocalPosition({0, -0.5f, 4});
        tile->AddComponent<engine::BoxCollider>();
        trap = tile->AddComponentConfigured<BonusRoadDown>([&](BonusRoadDown& t) { t.parentTran = tile; });
        authored = tile->localPosition();
    }
    void Touch(engine::GameObject& by) {
        engine::Collision contact{tile, &by, &by, {}};
        trap->OnCollisionEnter(contact);
    }
    engine::GameObject* segment = nullptr;
    engine::GameObject* tile = nullptr;
    BonusRoadDown* trap = nullptr;
    glm::vec3 authored{0};
};

TEST_F(TrapTest, TouchedByTheHeroItDipsSpringsBackAndDropsAndOnlyThenIsNoGround) {
    engine::GameObject* stranger = scene.CreateObject("Crate");
    Touch(*stranger);
    EXPECT_FALSE(trap->statusRun);
    Touch(*hero->myCollider);
    ASSERT_TRUE(trap->statusRun);

    RunSeconds(0.2);
    EXPECT_NEAR(tile->localPosition().y, authored.y - 3.2f, 0.3f);
    EXPECT_FALSE(trap->GetStatusTrap());
    RunSeconds(0.45);
    EXPECT_NEAR(tile->localPosition().y, authored.y, 0.3f);
    ASSERT_GT(RunUntil([&] { return trap->GetStatusTrap(); }, 0.6), 0);
    Touch(*hero->myCollider);  // during the sequence a touch changes nothing
    RunSeconds(1.0);
    EXPECT_TRUE(trap->GetStatusTrap());
    EXPECT_LT(tile->localPosition().y, authored.y - 60);
    ASSERT_GT(RunUntil([&] { return !trap->GetStatusTrap(); }, 1.2), 0);
    EXPECT_TRUE(trap->statusRun);  // spent until enabled again
}

TEST_F(TrapTest, ADroppedPieceIsBackInPlaceWhenItsSegmentIsUsedAgain) {
    Touch(*hero->myCollider);
    RunSeconds(3.5);
    ASSERT_LT(tile->localPosition().y, authored.y - 100);
    segment->SetActive(false);  // dropped behind the hero, later placed again
    segment->SetActive(true);
    EXPECT_EQ(tile->localPosition(), authored);
    EXPECT_FALSE(trap->statusRun);
    EXPECT_FALSE(trap->GetStatusTrap());
    Touch(*hero->myCollider);  // and it works again
    EXPECT_TRUE(trap->statusRun);
}

} // namespace
} // namespace runtest
