// The new-high-score page, the quick message (and the notice that saving fails), the button
// looks, the screen curtain and the main page's display rules.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>

#include "core/LocalTexts.h"
#include "engine/base/Content.h"
#include "flow/RunEffectPanel.h"
#include "run/CharacterContent.h"
#include "run/HeroController.h"
#include "tests/ui/DialogFixture.h"
#include "engine/record/Recording.h"
#include "services/Recorder.h"
#include "ui/ButtonStatus.h"
#include "ui/DialogBox.h"
#include "ui/PageHighScore.h"
#include "ui/MenuDisplay.h"
#include "ui/PageMainGame.h"
#include "ui/QuickMessage.h"
#include "ui/SavingNotice.h"

namespace {

using DialogDisplayTest = dialogtest::DialogTest;

// The page is shown twice, once with no mystery box to open and once with one. Each pass places
// fresh objects, and the Modules fields are pointed at them before CallStart, because that is how
// the page reaches the pages that may follow it.
TEST_F(DialogDisplayTest, TheHighScorePageShowsTheNewBestAndGoesOnToTheNextPage) {
    for (int boxes : {0, 1}) {
        SCOPED_TRACE(boxes);
        engine::GameObject* page = Place("PageHighScore");
        engine::GameObject* results = scene.CreateObject("Results", interface);
        engine::GameObject* openBox = scene.CreateObject("OpenBox", interface);
        results->SetActive(false);
        openBox->SetActive(false);
        Modules::containHighScore = page;
        Modules::containAchievement = results;
        Modules::containOpenBox = openBox;
        Modules::totalMysteryBox = boxes;
        // Set to something other than the value expected at the end, so the last check can only
        // pass if the page itself wrote "ShowAchievement".
        Modules::nextPageOpenBox = "ShopItems";
        // The fraction is there on purpose: 1234.4 has to end up as the whole number "1234" on the
        // label.
        Modules::totalScore = 1234.4f;
        page->SetActive(true);
        page->FindDescendant("MainCamera")->GetComponent<PageHighScore>()->CallStart();
        Frames(2);
        // Two frames into the count the label already has to hold a number, since stoi throws on
        // other text, and that number must still be short of the goal. The 72 frames that follow
        // (1.2 s at 60 a second) are enough for it to finish.
        EXPECT_LT(std::stoi(Text(page, "TextHighScore")), 1234) << "the new best counts up";
        Seconds(1.2);
        EXPECT_EQ(Text(page, "TextHighScore"), "1234");
        EXPECT_EQ(Text(page, "TextTitleHighScore"), languages::LocalText("otherNewHighScore"));
        EXPECT_EQ(Text(page, "TextTapToContinue"), languages::LocalText("otherTapContinue"));

        // Played sounds pile up over both passes, so the click is measured as a difference from
        // this count and not as a total of one.
        const std::size_t clicks = Clicks();
        Tap(page, "MainCamera");
        EXPECT_EQ(Clicks(), clicks + 1);
        EXPECT_FALSE(page->activeSelf());
        EXPECT_EQ(openBox->activeSelf(), boxes == 1);
        EXPECT_EQ(results->activeSelf(), boxes == 0);
        if (boxes == 1) {
            EXPECT_EQ(Modules::nextPageOpenBox, "ShowAchievement") << "the box page returns to the results";
        }
    }
}

TEST_F(DialogDisplayTest, TheSelectedHeroRunsInToItsPlaceOnTheHighScorePage) {
    std::string error;
    auto characters = LoadCharacterContent(engine::content::Folder() / "characters/characters.json", error);
    ASSERT_TRUE(characters) << error;
    Modules::listHeroUse = characters->heroes;
    // Picks the hero by its code from the list set above, so the list has to be filled before
    // CallStart builds the hero.
    Modules::codeHeroUse = "002";
    engine::GameObject* page = Place("PageHighScore");
    Modules::containHighScore = page;
    page->SetActive(true);
    auto* highScore = page->FindDescendant("MainCamera")->GetComponent<PageHighScore>();
    highScore->CallStart();
    ASSERT_NE(highScore->heroShow, nullptr);
    auto* hero = highScore->heroShow->GetComponent<HeroController>();
    EXPECT_EQ(hero->idHero, "002");
    EXPECT_EQ(hero->onlyShowMenu, 1);
    EXPECT_EQ(highScore->heroShow->localPosition(), highScore->pointBeginHero);
    const float distance = glm::length(highScore->pointShowHero - highScore->pointBeginHero);
    // Distance over speed is the whole travel time, so half of it should leave half the way to go.
    // Time only moves in whole frames, hence the tolerance of 0.2 in the next check.
    Seconds(distance / highScore->speedMove / 2);
    EXPECT_NEAR(glm::length(highScore->pointShowHero - highScore->heroShow->localPosition()), distance / 2, 0.2f);
    // With the half already run this makes one and a half times the travel time. The exact
    // comparison then shows that the hero stops on the point itself and does not run past it.
    Seconds(distance / highScore->speedMove);
    EXPECT_EQ(highScore->heroShow->localPosition(), highScore->pointShowHero) << "and stays there";
    // In the middle of the stage camera's picture (60 degrees high, 480 x 800).
    engine::GameObject* stageCamera = page->FindDescendant("StageCamera");
    ASSERT_NE(stageCamera, nullptr);
    for (float height : {0.1f, 1.0f, 2.0f}) {
        // In the camera's own space z is the depth, so y / z and x / z are the tangents of the
        // viewing angles. Half of 60 degrees gives a limit of tan 30, about 0.577, up and down;
        // the picture is 480 / 800 = 0.6 times as wide as high, which leaves about 0.346 to each
        // side. Three heights above the hero's origin are tried, so that more than its foot point
        // is in view.
        const glm::vec3 seen = stageCamera->InverseTransformPoint(highScore->heroShow->position() + glm::vec3(0, height, 0));
        ASSERT_GT(seen.z, 0.5f) << "in front of the camera";
        EXPECT_LT(std::abs(seen.y / seen.z), std::tan(glm::radians(30.0f)));
        EXPECT_LT(std::abs(seen.x / seen.z), std::tan(glm::radians(30.0f)) * 0.6f);
    }

    // The page is started again without being closed. The old hero has to be marked destroyed
    // within CallStart itself, as no frame runs before the check.
    engine::GameObject* first = highScore->heroShow;
    highScore->CallStart();
    EXPECT_TRUE(first->IsDestroyed()) << "one hero per visit";
    Modules::listHeroUse.clear();
}

TEST_F(DialogDisplayTest, AQuickMessageShowsForASecondAndANewOneStartsTheSecondAgain) {
    engine::GameObject* box = Place("QuickMessage");
    auto* message = box->GetComponent<QuickMessage>();
    message->Show("Room name already exists");
    Frame();
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(Text(box, "TextContentMessage"), "Room name already exists");
    // The second message comes 0.7 s after the first. Another 0.7 s later the first one's second
    // is long over (1.4 s) but the new one's is not, so the box must still show; 0.6 s more brings
    // the second message to 1.3 s and the box must be gone.
    Seconds(0.7);
    message->Show("Please enter another name");
    Seconds(0.7);
    EXPECT_TRUE(box->activeSelf()) << "the second message has its own second";
    EXPECT_EQ(Text(box, "TextContentMessage"), "Please enter another name");
    Seconds(0.6);
    EXPECT_FALSE(box->activeSelf());
}

// A store whose saves fail while `failing` is set, as on a locked or full disk.
class FailingStore : public engine::KeyValueStore {
public:
    // Changes only what the two status calls at the end report. Writes still reach the store in
    // memory, so values set while saving "fails" can be read back.
    bool failing = false;

    bool HasKey(std::string_view key) const override { return kept_->HasKey(key); }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return kept_->GetString(key, fallback);
    }
    int GetInt(std::string_view key, int fallback) const override { return kept_->GetInt(key, fallback); }
    void SetString(std::string_view key, std::string_view value) override { kept_->SetString(key, value); }
    void SetInt(std::string_view key, int value) override { kept_->SetInt(key, value); }
    void DeleteKey(std::string_view key) override { kept_->DeleteKey(key); }
    void DeleteAll() override { kept_->DeleteAll(); }
    void Flush() override {}
    bool HasPendingWrites() const override { return failing; }
    bool SavingFails() const override { return failing; }

private:
    std::unique_ptr<engine::KeyValueStore> kept_ = engine::OpenMemoryStore();
};

TEST_F(DialogDisplayTest, ThePlayerIsToldOnceWhenSavingStartsFailingAndAgainAfterItRecovered) {
    FailingStore disk;
    // Modules keeps a plain pointer to this local store, so it has to be set back to the fixture's
    // store before the test ends.
    Modules::store = &disk;
    UsePageTemplates({&templates});
    engine::GameObject* dialogs = scene.CreateObject("Dialogs", interface);
    interface->AddComponent<SavingNotice>();
    // Looked up anew at each use, because the box does not exist until the first failure.
    const auto box = [&] { return dialogs->FindDescendant("QuickMessage"); };
    Frames(3);
    EXPECT_EQ(box(), nullptr) << "nothing is made while saving works";

    for (int language : {0, 6, 7}) {  // English, Arabic, Japanese
        SCOPED_TRACE(language);
        // The language is switched while saving works, so the message that the next failure brings
        // up has to take its text in the new language.
        Modules::indexLanguage = language;
        disk.failing = true;
        Frame();
        ASSERT_NE(box(), nullptr);
        EXPECT_TRUE(box()->activeSelf());
        EXPECT_EQ(Text(box(), "TextContentMessage"), languages::TextIn("otherCannotSave", language));
        // Saving still fails during these six seconds, so a notice that repeated itself would be
        // showing again at the end.
        Seconds(6);
        EXPECT_FALSE(box()->activeSelf()) << "one message for as long as saving keeps failing";
        disk.failing = false;
        // The notice has to see saving work for a moment before a new failure counts as new; the
        // next pass of the loop depends on these frames.
        Frames(2);
        EXPECT_FALSE(box()->activeSelf());
    }
    EXPECT_EQ(dialogs->children().size(), 1u) << "the one message is used again";
    UsePageTemplates({});
    Modules::store = store.get();
}

TEST_F(DialogDisplayTest, ButtonStatusSwitchesPressesAndLooks) {
    engine::GameObject* pause = Place("MessagePauseGame");
    engine::GameObject* share = pause->FindDescendant("ButShareVideo");
    auto* status = share->GetComponent<ButtonStatus>();
    auto* button = share->GetComponent<engine::Button>();
    // The expected colours are read from the component, so the test holds whatever colours the
    // template gives the button.
    status->Enable();
    ASSERT_NE(status->myText, nullptr);
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(status->myBackground->color, status->enableColorBackground);
    EXPECT_EQ(status->myText->color, status->enableColorText);
    status->Disable();
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(status->myBackground->color, status->disableColorBackground);
    EXPECT_EQ(status->myText->color, status->disableColorText);
}

TEST_F(DialogDisplayTest, TheShareButtonsAreEnabledFromARecordingsStartUntilItsUploadCompletes) {
    engine::record::UseScripted(true);
    Recorder::Instance().Subscribe();
    // The fixture does not load this template file, and Place can only copy templates that are
    // already in the library.
    ASSERT_EQ(templates.LoadFile(std::string(SKYLINE_CONTENT_DIR) + "/ui/saveme.json"), "");
    engine::GameObject* pause = Place("MessagePauseGame");
    engine::GameObject* saveMe = Place("MessageSaveMe");
    ASSERT_NE(saveMe, nullptr);
    // ShowShareVideo is called before each reading, because it is what brings the button in line
    // with the recorder's present state.
    const auto interactable = [](engine::GameObject* dialog, const char* button) {
        dialogs::ShowShareVideo(dialog->FindDescendant(button));
        return dialog->FindDescendant(button)->GetComponent<engine::Button>()->interactable;
    };
    EXPECT_FALSE(interactable(pause, "ButShareVideo"));
    EXPECT_FALSE(interactable(saveMe, "ButtonShareVideo"));
    ASSERT_TRUE(Recorder::Instance().StartRecord());
    ASSERT_TRUE(Recorder::Instance().StopRecord());
    EXPECT_TRUE(interactable(pause, "ButShareVideo"));
    EXPECT_TRUE(interactable(saveMe, "ButtonShareVideo"));
    engine::record::ReportUploadCompleted("v1");
    EXPECT_FALSE(interactable(pause, "ButShareVideo"));
    EXPECT_FALSE(interactable(saveMe, "ButtonShareVideo"));
    engine::record::UseScripted(false);
}

TEST_F(DialogDisplayTest, TheScreenCurtainLiftsAtTheStartOrCoversTheScreenOnClose) {
    // Builds a black image whose opacity is driven by the curtain's animator. With startOpen it
    // lifts unasked; without it, it waits for CallClose.
    auto curtain = [&](const char* name, bool startOpen) {
        engine::GameObject* o = scene.CreateObject(name, interface);
        o->AddComponent<engine::Image>()->color = {0, 0, 0, 1};
        o->AddComponent<engine::Animator>()->controller = ScreenCurtain();
        o->AddComponent<RunEffectPanel>()->startOpen = startOpen;
        return o;
    };
    engine::GameObject* lifting = curtain("Lifting", true);
    engine::GameObject* closing = curtain("Closing", false);
    Frame();
    EXPECT_GT(lifting->GetComponent<engine::Animator>()->opacity(), 0.9f) << "it starts covering the screen";
    closing->GetComponent<RunEffectPanel>()->CallClose();
    // By now both animations have ended, yet the lifted curtain must still exist for its opacity
    // to be read. It goes within the next 0.1 s, and from then on it is looked up by name, as the
    // old pointer may no longer be used.
    Seconds(1.05);
    EXPECT_EQ(lifting->GetComponent<engine::Animator>()->opacity(), 0);
    EXPECT_EQ(closing->GetComponent<engine::Animator>()->opacity(), 1);
    Seconds(0.1);
    EXPECT_EQ(scene.Find("Lifting"), nullptr) << "the lifted curtain is gone";
    EXPECT_EQ(scene.Find("Closing"), closing);
}

} // namespace

namespace {

// The track's pool is shown with the main page and hidden with it.
TEST_F(DialogDisplayTest, TheTrackPoolFollowsTheMainPage) {
    engine::GameObject* pool = scene.CreateObject("PoolTerrains");
    Modules::poolTerrains = pool;
    engine::GameObject* main = scene.CreateObject("containMainGame", interface);
    main->AddComponent<CheckActiveMain>();
    for (bool shown : {false, true, false}) {
        // No frame runs between the switch and the check, so the pool has to follow within
        // SetActive itself.
        main->SetActive(shown);
        EXPECT_EQ(pool->activeSelf(), shown);
    }
}

// The idle nudge fires at random moments within its range, and only while its object, its
// parent and the main page are all shown; the same name draws the same moments.
TEST_F(DialogDisplayTest, IdleAnimationsFireAtRandomOnlyOnTheShownMainPage) {
    engine::AnimatorController controller;
    controller.name = "Nudge";
    controller.initial = "Rest";
    // Rest is left only by the trigger, and Nudge leads back to Rest after 0.1 s, so each firing
    // shows up as one separate stay in Nudge.
    controller.states = {{"Rest", 0, false, "", {}}, {"Nudge", 0.1f, false, "Rest", {}}};
    controller.transitions = {{"Rest", "TriPlay", "Nudge"}};
    // Every run builds its own objects under the same names, since the moments are drawn from the
    // name; that is what makes two runs comparable.
    const auto firings = [&](bool mainShown, bool parentShown) {
        engine::GameObject* main = scene.CreateObject("containMainGame", interface);
        Modules::containMainGame = main;
        engine::GameObject* parent = scene.CreateObject("ButtonKeyMenu", main);
        engine::GameObject* icon = scene.CreateObject("Icon", parent);
        auto* animator = icon->AddComponent<engine::Animator>();
        animator->controller = std::make_shared<engine::AnimatorController>(controller);
        icon->AddComponent<CallAniRandom>()->timeRandom = {1, 2};
        main->SetActive(mainShown);
        parent->SetActive(parentShown);
        int fired = 0;
        bool nudging = false;
        for (int frame = 0; frame < 20 * 60; ++frame) {
            Frame();
            // Counts entries into Nudge, not frames spent there: a nudge lasting several frames
            // adds one, because `nudging` is already true from its second frame on.
            fired += !nudging && animator->IsInState("Nudge");
            nudging = animator->IsInState("Nudge");
        }
        // The whole tree is removed before the next run, so no earlier containMainGame or Icon is
        // left beside the new ones.
        scene.Destroy(main);
        Frame();
        return fired;
    };
    const int shown = firings(true, true);
    EXPECT_GE(shown, 10);  // a delay of 1 to 2 s: between 10 and 20 in 20 s
    EXPECT_LE(shown, 20);
    EXPECT_EQ(firings(true, true), shown) << "the same moments again";
    EXPECT_EQ(firings(false, true), 0);
    EXPECT_EQ(firings(true, false), 0);
}

} // namespace
