// The end of a race on the main page: the strip plays the win or lose effect and sound, then
// the banner, the result stage (the player's hero in its win or lose pose before the matching
// backdrop) and the result dialog open; closing the dialog banks the run (a new best score is
// saved, a lower one is not; the coins always) and hides the stage.
// A second race puts a new hero on the stage in place of the first.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/render/RenderComponents.h"
#include "race/ColorBGWinLose.h"
#include "race/MessageResultOnline.h"
#include "race/RaceResult.h"
#include "race/RunEffectViewEnemy.h"
#include "run/HeroController.h"
#include "tests/ui/PageMainGameFixture.h"

namespace {

class RaceResultTest : public pagetest::PageTest {
protected:
    RaceResultTest() {
        engine::audio::UseMemoryMixer();
        EXPECT_EQ(engine::Sounds().LoadFolder(engine::content::Folder() / "sounds"), "");
    }
    ~RaceResultTest() override { engine::Sounds().Clear(); }
    static int Plays(const std::string& sound) {
        const auto& played = engine::audio::Played();
        return static_cast<int>(std::count_if(played.begin(), played.end(),
                                              [&](const engine::PlayedSound& s) { return s.clip == sound; }));
    }
};

TEST_F(RaceResultTest, ARaceShowsTheOpponentStripASecondIntoTheRun) {
    Open();
    Modules::startViewOnline = true;
    page->ClickPlayGame(false);
    ASSERT_TRUE(RunUntil(StatusGame::play, 10));
    RunFrames(40);
    EXPECT_FALSE(Shown(Modules::panelViewEnemy));
    RunFrames(40);
    EXPECT_TRUE(Shown(Modules::panelViewEnemy)) << "without waiting for the friends' scores";
    EXPECT_FALSE(Shown(Modules::panelHighScoreNow));
}

TEST_F(RaceResultTest, TheStageShowsTheHeroInItsPoseBeforeTheBackdropOfTheResult) {
    Open();
    Modules::totalCoin = 0;
    Modules::totalScore = 0;
    // The second race scores less: the best stays; both races' coins are banked.
    const struct {
        RaceResult result;
        const char* sound;
        bool win;
        float score;
        int coins;
        int bestAfter, coinsAfter;
    } races[] = {{RaceResult::won, "race_win", true, 5000, 40, 5000, 40},
                 {RaceResult::lost, "race_lose", false, 3000, 10, 5000, 50}};
    engine::GameObject* previousHero = nullptr;
    for (const auto& race : races) {
        SCOPED_TRACE(std::string(RaceResultName(race.result)));
        // The race view as the start message leaves it (this scene has no track to race on).
        Modules::startViewOnline = true;
        RunEffectViewEnemy* strip = OpponentStrip();
        ASSERT_NE(strip, nullptr);
        Modules::containUIPlay->SetActive(true);
        strip->gameObject().SetActive(true);
        strip->ResetView();
        auto* effect = strip->gameObject().GetComponent<engine::Animator>();
        ASSERT_NE(effect, nullptr);
        RunFrames(1);
        EXPECT_EQ(effect->state(), "Waiting");
        Modules::scorePlayer = race.score;
        Modules::coinPlayer = race.coins;
        ResetRaceResult();
        engine::audio::ClearPlayed();
        StartView(race.result);
        RunFrames(1);
        EXPECT_EQ(Plays(race.sound), 1);
        EXPECT_EQ(effect->state(), race.win ? "Win" : "Lose");
        EXPECT_FALSE(Shown(Modules::parentResultOnline)) << "not before the effect has played";
        RunFrames(static_cast<int>(strip->effectSeconds * 60) + 5);

        engine::GameObject* stage = Modules::parentResultOnline;
        ASSERT_TRUE(Shown(stage));
        ASSERT_TRUE(Shown(Modules::resultOnlineBox));
        engine::GameObject* hero = strip->modelResultOnline;
        ASSERT_NE(hero, nullptr);
        EXPECT_NE(hero, previousHero);
        EXPECT_EQ(hero->parent(), stage);
        EXPECT_EQ(hero->localPosition(), glm::vec3(0));
        auto* controller = hero->GetComponent<HeroController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_TRUE(controller->aniHero->IsPlaying(race.win ? controller->aniActionMenu : controller->aniOhNoMenu));
        const auto* backdrop = stage->GetComponent<ColorBGWinLose>();
        const auto* camera = stage->GetComponentInChildren<engine::render::Camera>();
        ASSERT_TRUE(backdrop && camera);
        EXPECT_FALSE(camera->clearToSky);
        EXPECT_EQ(camera->clearColor, race.win ? backdrop->winBackground : backdrop->loseBackground);
        EXPECT_EQ(camera->clearColor, race.win ? glm::vec4(0.16f, 0.62f, 0.3f, 1) : glm::vec4(0.62f, 0.14f, 0.16f, 1))
            << "the colours of the content";

        Modules::resultOnlineBox->GetComponent<MessageResultOnline>()->ButtonOkayClick();
        RunFrames(2);
        EXPECT_FALSE(Shown(stage));
        EXPECT_EQ(Modules::statusGame, StatusGame::menu);
        EXPECT_EQ(Modules::totalScore, race.bestAfter);
        EXPECT_EQ(store->GetString("SaveScore"), std::to_string(race.bestAfter)) << "saved";
        EXPECT_EQ(Modules::totalCoin, race.coinsAfter);
        previousHero = hero;
    }
    for (engine::GameObject* child : Modules::parentResultOnline->children())
        EXPECT_FALSE(child->GetComponent<HeroController>() && child != previousHero) << "the first race's hero is gone";
}

} // namespace
