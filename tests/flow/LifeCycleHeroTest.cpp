// The life cycle with the game's own hero and chaser: the intro moves them into place for the
// length of the hero's surprised clip, then hands the run over to play; a revival restarts
// them both.
#include <gmock/gmock.h>

#include "LifeCycleFixture.h"
#include "engine/base/Time.h"
#include "engine/scene/Layers.h"
#include "flow/RunIntro.h"
#include "flow/RunLifeCycle.h"
#include "run/CharacterContent.h"
#include "run/EnemyController.h"
#include "run/HeroController.h"
#include "support/GameCharacters.h"
#include "support/ScreenBox.h"

namespace lifecycletest {
namespace {

// Adds ground, hero, chaser, panels and intro to the base fixture. The base constructor runs first
// and has already registered the game's components and loaded the state that these objects use.
class WithHero : public LifeCycleTest {
protected:
    WithHero() {
        const CharacterContent& characters = testsupport::GameCharacters();
        // The fixture is built anew for each test, so an earlier one may already have named the
        // layer; a negative result means that it has no number yet.
        if (engine::NameToLayer("MCG-Terrain") < 0) engine::SetLayerName(12, "MCG-Terrain");
        engine::GameObject* ground = scene.CreateObject("Ground");
        ground->SetLayer(engine::NameToLayer("MCG-Terrain"));
        ground->SetPosition({0, -0.5f, 0});
        // Taking the collider as a unit box, a height of 1 centred at -0.5 puts the top of the
        // ground at 0, just below the hero's starting height of 0.05.
        ground->SetLocalScale({15, 1, 200});
        ground->AddComponent<engine::BoxCollider>();
        engine::GameObject* heroObject = scene.Instantiate(*characters.heroes.front());
        heroObject->SetPosition({0, 0.05f, 0});
        Modules::mainCharacter = heroObject;
        hero = heroObject->GetComponent<HeroController>();
        chaser = scene.Instantiate(*characters.chaser)->GetComponent<EnemyController>();
        chaser->gameObject().SetPosition({0, 0, -10});
        // These globals point into this test's scene. The base destructor resets Modules in its
        // body, before the scene member is destroyed.
        Modules::panelMissions = scene.CreateObject("Missions");
        Modules::panelGameGuide = scene.CreateObject("GameGuide");
        LabelObject("TextGuide", Modules::panelGameGuide);
        // Starts hidden, so a guide that is showing later was opened by the intro.
        Modules::panelGameGuide->SetActive(false);
        intro = scene.CreateObject("MainPage")->AddComponent<RunIntro>();
        // Gives the new components one frame and physics one step before a test reads any
        // position.
        RunFrames(1);
    }
    HeroController* hero = nullptr;
    EnemyController* chaser = nullptr;
    RunIntro* intro = nullptr;
};

TEST_F(WithHero, TheIntroLastsTheSurprisedClipAndEndsWithHeroAndChaserInPlace) {
    Modules::gameGuide = "NO";
    // Read before the intro starts, since StartMainGame moves the hero at once.
    const glm::vec3 heroPlace = hero->gameObject().position();
    intro->StartMainGame();
    EXPECT_EQ(Modules::statusGame, StatusGame::start);
    EXPECT_FLOAT_EQ(hero->gameObject().position().z, -6.0f) << "the hero starts at its show point";
    ASSERT_GT(intro->timeAniStart, 0.0f);
    const double started = engine::Time().time;
    int frames = 0;
    // The limit of 600 frames, ten seconds of virtual time, turns an intro that never ends into a
    // failure of the check below.
    while (Modules::statusGame == StatusGame::start && frames < 600) {
        RunFrames(1);
        ++frames;
    }
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    // The status is only seen between frames, so the measured length may be off by up to two and a
    // half of them.
    EXPECT_NEAR(engine::Time().time - started, intro->timeAniStart, 2.5 / 60) << "the intro lasts its clip";
    EXPECT_NEAR(hero->gameObject().position().x, heroPlace.x, 1e-4f);
    // Height is left out of the comparison because physics sets it.
    EXPECT_NEAR(hero->gameObject().position().z, heroPlace.z, 1e-4f);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_FLOAT_EQ(chaser->gameObject().position().z, chaser->pointZNear);
    EXPECT_FALSE(Modules::panelMissions->activeSelf());
    // The base fixture clears the call counts, so 1 means that handing over to play made the call
    // exactly once.
    EXPECT_EQ(Calls("PageMainGame", "CreateButtonItemBuys"), 1);
    EXPECT_EQ(Calls("PageMainGame", "ShowMissionsChallenge"), 1);
    EXPECT_FALSE(Modules::panelGameGuide->activeSelf());
}

TEST_F(WithHero, TheHeroRunsIntoPlaceThenTheChaserWithoutEverHidingTheHero) {
    Modules::gameGuide = "NO";
    chaser->gameObject().SetPosition({-1.6f, 0, -3});  // beside the menu's hero, as the main page places it
    // The run camera's pose, where the menu's animation leaves it for the intro.
    engine::GameObject* eye = scene.CreateObject("Eye");
    eye->SetPosition({0, 7.2f, -10.5f});
    eye->SetRotation(glm::angleAxis(glm::radians(18.0f), glm::vec3(1, 0, 0)));
    // Projects a box around the figure, from its feet up, onto the screen of the run camera, so
    // that hiding is judged as the player would see it.
    const auto box = [&](const engine::GameObject& figure, float halfWidth, float height) {
        const glm::vec3 p = figure.position();
        return testsupport::Project(*eye, p - glm::vec3(halfWidth, 0, halfWidth), p + glm::vec3(halfWidth, height, halfWidth));
    };
    intro->StartMainGame();
    glm::vec3 lastChaser = chaser->gameObject().position();
    glm::vec3 lastHero = hero->gameObject().position();
    std::vector<float> chaserSteps, heroSteps;
    while (Modules::statusGame == StatusGame::start && heroSteps.size() < 600) {
        RunFrames(1);
        // Must come before the steps are recorded, or the final placement would be taken for a
        // step of the run.
        if (Modules::statusGame != StatusGame::start) break;  // the end puts everyone in place at once
        const glm::vec3 chaserNow = chaser->gameObject().position();
        const glm::vec3 heroNow = hero->gameObject().position();
        // The chaser's step is its full distance in space, so a sideways move counts too; the
        // hero's is signed and along z only.
        chaserSteps.push_back(glm::length(chaserNow - lastChaser));
        heroSteps.push_back(heroNow.z - lastHero.z);  // its height is the physics' (it lands)
        lastChaser = chaserNow;
        lastHero = heroNow;
        EXPECT_FALSE(box(chaser->gameObject(), 0.5f, 2.8f).Overlaps(box(hero->gameObject(), 0.45f, 2.2f)))
            << "frame " << heroSteps.size();
    }
    // 7.5 units a second each: the hero from its show point 6 units back, then the chaser.
    const std::size_t heroFrames = 6 * 60 / 7.5;
    // Six units at 7.5 a second take 48 frames. The 20 more make sure that the steps read below,
    // up to index 55, exist.
    ASSERT_GT(heroSteps.size(), heroFrames + 20);
    for (std::size_t frame = 0; frame < heroSteps.size(); ++frame) {
        // Each frame covers 7.5 / 60 = 0.125, and 48 of them make the 6 units. Frame 48 itself is
        // left unchecked for both figures, as rounding can leave a last sliver of movement there.
        if (frame < heroFrames) EXPECT_NEAR(heroSteps[frame], 7.5f / 60, 0.01f) << "frame " << frame;
        if (frame > heroFrames) EXPECT_NEAR(heroSteps[frame], 0, 1e-5f) << "frame " << frame;
        if (frame < heroFrames) EXPECT_EQ(chaserSteps[frame], 0) << "frame " << frame;
    }
    for (std::size_t frame = heroFrames + 1; frame < heroFrames + 8; ++frame)
        EXPECT_NEAR(chaserSteps[frame], 7.5f / 60, 1e-3f) << "frame " << frame;
    EXPECT_NEAR(lastChaser.x, chaser->pointX, 1e-4f) << "in its place before the run";
    EXPECT_NEAR(lastChaser.z, chaser->pointZNear, 1e-4f);
}

// One row holds the state before the intro, the stored guide flag and whether a race is on, and
// then what must hold once play begins.
struct GuideCase {
    const char* guide;
    bool race;
    const char* guideAfter;
    bool guideShown;
    bool hoverbikeAllowed;
    int banners;
};

class IntroGuide : public WithHero, public ::testing::WithParamInterface<GuideCase> {};

TEST_P(IntroGuide, ThePendingGuideBeginsUnlessARaceRuns) {
    Modules::gameGuide = GetParam().guide;
    Modules::startViewOnline = GetParam().race;
    intro->StartMainGame();
    for (int frame = 0; frame < 600 && Modules::statusGame == StatusGame::start; ++frame) RunFrames(1);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::gameGuide, GetParam().guideAfter);
    EXPECT_EQ(Modules::panelGameGuide->activeSelf(), GetParam().guideShown);
    EXPECT_EQ(Modules::allowUseHoverbike, GetParam().hoverbikeAllowed);
    EXPECT_EQ(Calls("PageMainGame", "ShowMissionsChallenge"), GetParam().banners);
    // The guide's first instruction and the chaser's distance are checked only where the guide
    // opens.
    if (GetParam().guideShown) {
        EXPECT_EQ(TextOf(Modules::panelGameGuide->Find("TextGuide")), "Swipe left");
        EXPECT_EQ(Modules::distanceEnemy, 2);
    }
}

// A pending guide opens, holds back the hoverbike and keeps its flag. A race drops the guide,
// turning YES into NO, and shows no banner. Only with neither guide nor race does the missions
// banner appear.
INSTANTIATE_TEST_SUITE_P(Cases, IntroGuide,
                         ::testing::Values(GuideCase{"YES", false, "YES", true, false, 0},
                                           GuideCase{"YES", true, "NO", false, true, 0},
                                           GuideCase{"NO", false, "NO", false, true, 1}));

TEST_F(WithHero, ARevivalDropsThePowerUpsAndRestartsHeroAndChaser) {
    Modules::useMagnet = true;
    // Stands in for the worn power-up: a child of the hero, named as the magnet, that the revival
    // has to take off.
    engine::GameObject* magnet = hero->gameObject().scene().CreateObject("Magnet", &hero->gameObject());
    Modules::totalKey = 1;
    Modules::statusGame = StatusGame::over;
    hero->statusHero = StatusHero::fallA;
    // Five recorded steps are put in so that an empty list afterwards can only come from the
    // restart.
    chaser->stepHero.assign(5, glm::vec3(0));
    ASSERT_TRUE(RunLifeCycle::HandleReborn());
    EXPECT_TRUE(magnet->IsDestroyed()) << "the worn magnet was taken off";
    EXPECT_FALSE(Modules::useMagnet);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_TRUE(hero->IsInvoking("CheckCeintBlock")) << "the hero restarted its run";
    EXPECT_TRUE(chaser->stepHero.empty()) << "the chaser restarted";
    // The intro leaves the chaser at pointZNear instead, so the two ways into a run must not share
    // one placement.
    EXPECT_FLOAT_EQ(chaser->gameObject().position().z, chaser->pointZFar) << "a revival puts the chaser far";
}

} // namespace
} // namespace lifecycletest
