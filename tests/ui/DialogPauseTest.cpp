// The pause dialog: the run stays frozen through the whole 3, 2, 1 countdown and goes on at
// its end; Home leaves the run with its coins and a better score.
#include <gtest/gtest.h>

#include "core/LocalTexts.h"
#include "engine/audio/Audio.h"
#include "tests/ui/DialogFixture.h"
#include "ui/MessagePause.h"

namespace {

// Stands in for the run: moves towards the hero on scaled time as the track does and counts
// the physics steps, so a frozen run shows as no movement and no steps.
class RunStandIn : public engine::Component {
public:
    // Counted apart from the movement in Update, so a freeze that stopped the movement but let the
    // physics steps go on would still show.
    int steps = 0;
    void FixedUpdate() override { ++steps; }
    // deltaTime is zero while timeScale is 0, so the translation adds nothing. At full speed a
    // frame of 1/60 s moves the object 15 / 60 = 0.25 towards negative z.
    void Update() override { gameObject().Translate({0, 0, -15 * engine::Time().deltaTime}); }
};

class DialogPauseTest : public dialogtest::DialogTest {
protected:
    // Both dialogs are registered in Modules before a test opens one, because the game code
    // reaches them through those pointers. The run then gets three frames in the play state,
    // before a test pauses it.
    DialogPauseTest() {
        pause = Place("MessagePauseGame");
        countdown = Place("MessageTimeCount");
        Modules::mesPauseGame = pause;
        Modules::mesCountTime = countdown;
        run = scene.CreateObject("Track")->AddComponent<RunStandIn>();
        Modules::statusGame = StatusGame::play;
        Frames(3);
    }
    // What the main page's pause button does.
    void PauseRun() {
        // The dialog is opened first and then told to show itself. Twenty frames, a third of a
        // second, pass before the caller taps a button or reads the frozen state.
        Open(pause);
        pause->GetComponent<MessagePauseGame>()->ShowMessageBox();
        Frames(20);
    }

    engine::GameObject* pause = nullptr;
    engine::GameObject* countdown = nullptr;
    RunStandIn* run = nullptr;
};

// Follows the countdown frame by frame and checks three things together: which digits appear, that
// nothing moves while timeScale is 0, and how long it takes until timeScale leaves 0.
TEST_F(DialogPauseTest, TheCountdownShowsThreeTwoOneOnRealTimeWhileTheRunStaysFrozen) {
    PauseRun();
    EXPECT_EQ(engine::Time().timeScale, 0);
    EXPECT_EQ(Text(pause, "TextGoHome"), languages::LocalText("playGoHome"));
    // Taken once timeScale is already 0, so a later difference means that the run moved during the
    // freeze.
    const glm::vec3 frozenAt = run->gameObject().position();
    const int frozenSteps = run->steps;

    Tap(pause, "ButtonResume");
    ASSERT_TRUE(countdown->activeSelf());
    EXPECT_EQ(Text(countdown, "TextStartIn"), languages::LocalText("playStartIn"));
    std::vector<std::string> shown;
    double resumedAfter = -1;
    // Gives up after 300 frames, five seconds. resumedAfter starts at -1 for "not yet" and ends
    // the loop once it is set; if the run never resumes, the -1 fails the check for 3.0 below.
    for (int frame = 1; frame <= 5 * 60 && resumedAfter < 0; ++frame) {
        Frame();
        engine::GameObject* number = countdown->FindDescendant("NumberEffect");
        // A digit is noted when it differs from the last one noted, so about 180 frames shrink to
        // three entries. Text on a hidden number is ignored, since the player would not see it.
        if (number->activeInHierarchy() && (shown.empty() || shown.back() != Text(countdown, "Digit")))
            shown.push_back(Text(countdown, "Digit"));
        if (engine::Time().timeScale == 0) {
            ASSERT_EQ(run->gameObject().position(), frozenAt) << "frame " << frame;
            ASSERT_EQ(run->steps, frozenSteps);
            // The status stays at play during the count, so the freeze has to come from the time
            // scale and not from a change of status.
            ASSERT_EQ(Modules::statusGame, StatusGame::play);
        } else {
            resumedAfter = frame / 60.0;
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    // The tolerance of 0.05 s is three frames, so a resume at frame 177 to 183 passes.
    EXPECT_NEAR(resumedAfter, 3.0, 0.05) << "one second per number";
    EXPECT_FALSE(pause->activeSelf()) << "the pause dialog closed when the count began";
    Seconds(0.5);
    EXPECT_FALSE(countdown->activeSelf()) << "the countdown closes at its end";
    EXPECT_GT(run->steps, frozenSteps);
    EXPECT_LT(run->gameObject().position().z, frozenAt.z) << "the run moves on";
}

// Goes through two ways out of the pause: resuming has to bring the full volume back, and Home has
// to respect music that is switched off.
TEST_F(DialogPauseTest, TheMusicIsDuckedWhilePausedAndComesBackWithTheRun) {
    auto* music = camera->AddComponent<engine::AudioSource>();
    music->category = engine::AudioCategory::Music;
    Modules::volumeBackground = 1;
    music->volume = 1;
    PauseRun();
    EXPECT_LT(music->volume, 0.5f) << "the music is quieter under the pause dialog";
    EXPECT_GT(music->volume, 0.0f) << "but still there";
    Tap(pause, "ButtonResume");
    // Two seconds fall inside the three-second count, so the music must still be low. The next two
    // reach four seconds, past its end.
    Seconds(2);
    EXPECT_LT(music->volume, 0.5f) << "still frozen during the countdown";
    Seconds(2);
    ASSERT_EQ(engine::Time().timeScale, 1);
    EXPECT_FLOAT_EQ(music->volume, 1);

    // Leaving the pause must return to the setting and not to a fixed 1: with the setting at 0 the
    // source has to end at 0.
    Modules::volumeBackground = 0;
    PauseRun();
    Tap(pause, "ButtonHome");
    EXPECT_FLOAT_EQ(music->volume, 0) << "switched-off music stays off";
}

// The same countdown object serves both pauses, so whatever the first count left in it must be
// reset when the second begins.
TEST_F(DialogPauseTest, PausingAgainCountsFromThreeAgain) {
    PauseRun();
    Tap(pause, "ButtonResume");
    Seconds(4);
    ASSERT_EQ(engine::Time().timeScale, 1);
    PauseRun();
    Tap(pause, "ButtonResume");
    EXPECT_EQ(Text(countdown, "Digit"), "3");
    // After 2.5 s the digits 3 and 2 have had their second each, and 1 is showing with half a
    // second of freeze left.
    Seconds(2.5);
    EXPECT_EQ(Text(countdown, "Digit"), "1");
    EXPECT_EQ(engine::Time().timeScale, 0);
}

TEST_F(DialogPauseTest, HomeKeepsTheRunsCoinsAndABetterScoreAndShowsNoResults) {
    // Registered hidden as the results page, so that Home showing it by mistake would be noticed.
    engine::GameObject* results = scene.CreateObject("Results");
    results->SetActive(false);
    Modules::containAchievement = results;
    Modules::totalCoin = 10;
    Modules::coinPlayer = 7;
    Modules::totalScore = 100;
    Modules::scorePlayer = 512.4f;
    PauseRun();

    Tap(pause, "ButtonHome");
    EXPECT_EQ(engine::Time().timeScale, 1);
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_FALSE(countdown->activeSelf());
    EXPECT_FALSE(results->activeSelf());
    // The totals are compared after the restart, so they must come from what Home saved: 10 + 7 =
    // 17 coins, and 512.4 stored as 512 because it beats 100.
    Restart();
    EXPECT_EQ(Modules::totalCoin, 17);
    EXPECT_FLOAT_EQ(Modules::totalScore, 512) << "saved as a whole number";
}

TEST_F(DialogPauseTest, HomeAfterAWorseRunKeepsTheBestScore) {
    Modules::totalScore = 900;
    // Saves 900 before the run ends, so the restart has a stored best score to bring back; the
    // run's 300 must not replace it.
    Modules::SaveScore();
    Modules::scorePlayer = 300;
    PauseRun();
    Tap(pause, "ButtonHome");
    Restart();
    EXPECT_FLOAT_EQ(Modules::totalScore, 900);
}

TEST_F(DialogPauseTest, TheBackKeyResumesAsTheResumeButtonDoes) {
    PauseRun();
    const std::size_t clicks = Clicks();
    Back();
    EXPECT_TRUE(countdown->activeSelf());
    EXPECT_EQ(Clicks(), clicks + 1);
    Back();  // while the pause dialog closes: no second countdown
    // 1.2 s lies between the first change of digit at 1 s and the second at 2 s, so one count that
    // runs normally shows 2 here.
    Seconds(1.2);
    EXPECT_EQ(Text(countdown, "Digit"), "2");
    EXPECT_EQ(engine::Time().timeScale, 0);
}

} // namespace
