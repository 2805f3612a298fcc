// The settings dialog: each control applies and saves its setting, with the button sound
// first; the effects level cycles High → Low → Medium; the sensitivity is stored as the
// slider value × 100, halves to even; the settings survive a restart.
#include <gtest/gtest.h>

#include "core/LocalTexts.h"
#include "engine/device/Device.h"
#include "engine/render/RenderSettings.h"
#include "engine/notify/Notifications.h"
#include "engine/widgets/Widgets.h"
#include "tests/ui/DialogFixture.h"
#include "ui/MessagePause.h"
#include "ui/MessageSetting.h"

namespace {

class DialogSettingsTest : public dialogtest::DialogTest {
protected:
    // Registers the dialog in Modules as the game does and lets one frame pass before a test
    // changes settings or opens it.
    DialogSettingsTest() {
        settings = Place("MessageSetting");
        Modules::mesSetting = settings;
        Frame();
    }
    // What the main page's settings button does.
    void OpenSettings() {
        // StartShowMessage fills the rows from the current settings, so a test sets its values in
        // Modules before calling this. It can be called again after a restart or a close to show
        // fresh values.
        settings->GetComponent<MessageSetting>()->StartShowMessage();
        Open(settings);
        Frames(20);
    }
    std::string Value(const char* name) { return Text(settings, name); }

    engine::GameObject* settings = nullptr;
};

// The halves tell the rounding rules apart: 12.5 becomes 12 and 62.5 becomes 62, where rounding
// halves up would give 13 and 63. 37.5 and 87.5 give 38 and 88 under both rules.
TEST(SensitivityFromSlider, IsTheNearestWholeHundredthWithHalvesToEven) {
    const std::pair<float, int> cases[] = {
        {0.375f, 38}, {0.125f, 12}, {0.625f, 62}, {0.875f, 88},  // exact halves go to the even neighbour
        {0.385f, 38},                                             // just under a half in binary
        {0.005f, 0},  {0.0f, 0},    {0.6f, 60},   {0.604f, 60},   {0.606f, 61}, {1.0f, 100},
    };
    for (const auto& [value, stored] : cases) EXPECT_EQ(SensitivityFromSlider(value), stored) << value;
}

// Several settings are given values before the opening, so a row that showed a fixed caption
// instead of the stored setting would fail.
TEST_F(DialogSettingsTest, OpeningLabelsEveryRowWithTheSavedValues) {
    Modules::volumeBackground = 0;
    Modules::reducedEffect = 1;
    Modules::countryEnemy = 0;
    Modules::valueSensitivity = 25;
    OpenSettings();
    EXPECT_EQ(Text(settings, "TextTitle"), languages::LocalText("menuSetting"));
    EXPECT_EQ(Text(settings, "TextCompetitor"), languages::LocalText("menuCompititor"));
    EXPECT_EQ(Value("ValueLanguage"), "EN");
    EXPECT_EQ(Value("ValueVolumeBG"), languages::LocalText("menuOff"));
    EXPECT_EQ(Value("ValueVolumeAT"), languages::LocalText("menuOn"));
    EXPECT_EQ(Value("ValueReducedEffect"), languages::LocalText("menuMedium"));
    EXPECT_EQ(Value("ValueCountryEnemy"), languages::LocalText("menuFriend"));
    EXPECT_EQ(Text(settings, "TextLocation"), languages::LocalText("menuLocation"));
    EXPECT_EQ(Value("ValueLocation"), languages::LocalText("menuOff")) << "location stays off until allowed";
    EXPECT_EQ(Value("ValueCurvedWorld"), languages::LocalText("menuOn"));
    // The stored 25 comes back as 25 / 100 = 0.25 on the slider. Setting the slider while the
    // dialog is being filled must not write to the setting, which the next check covers.
    EXPECT_FLOAT_EQ(settings->FindDescendant("SliderSensitivity")->GetComponent<engine::Slider>()->value, 0.25f);
    EXPECT_EQ(Modules::valueSensitivity, 25) << "showing the value does not store it again";
}

// The buttons at the foot of the dialog keep one-word captions (Japanese, Chinese,
// Russian) whole on one line, shrunk as far as it takes.
TEST_F(DialogSettingsTest, TheFootButtonsNeverBreakAWordOfTheirCaption) {
    // Goes through each language by index and opens the dialog anew each time, because the
    // captions are put into the labels when it is prepared.
    for (int language = 0; language < static_cast<int>(languages::kCount); ++language) {
        Modules::indexLanguage = language;
        OpenSettings();
        engine::UiDrawList list;
        // The interface is built for the current language before the labels' layout is read, so
        // the line counts belong to these captions.
        engine::BuildInterface(scene, list);
        for (const char* name : {"TextButtonPrivacyPolicy", "TextButtonWithdrawConsent", "TextButtonQuitGame"}) {
            const engine::Label* label = settings->FindDescendant(name)->GetComponent<engine::Label>();
            // A caption with a space may wrap between its words, so the one-line rule is applied
            // to captions that are a single word.
            if (label->text.find(' ') != std::string::npos) continue;  // words may go on lines of their own
            EXPECT_EQ(label->layout().lines.size(), 1u) << languages::listLangShort[static_cast<std::size_t>(language)] << ": " << label->text;
            EXPECT_TRUE(label->layout().fits) << label->text;
        }
        // Hidden again so that the next language starts from a closed dialog.
        settings->SetActive(false);
    }
}

TEST_F(DialogSettingsTest, TheEffectsLevelCyclesHighLowMediumHigh) {
    OpenSettings();
    // Each tap lowers the level by one and wraps from 0 to 2, giving 0, 2, 1, 0, 2. The fourth
    // entry repeats the first to show that the cycle goes on after a full round.
    const std::pair<int, const char*> expected[] = {{2, "menuLow"}, {1, "menuMedium"}, {0, "menuHigh"}, {2, "menuLow"}};
    ASSERT_EQ(Value("ValueReducedEffect"), languages::LocalText("menuHigh"));
    for (const auto& [level, key] : expected) {
        Tap(settings, "ButtonLevelEffect");
        EXPECT_EQ(Modules::reducedEffect, level);
        EXPECT_EQ(Value("ValueReducedEffect"), languages::LocalText(key));
    }
}

// Runs one table of taps through the same checks: the setting's new value, the caption beside it
// and exactly one more click sound.
TEST_F(DialogSettingsTest, EveryButtonPlaysTheClickAndChangesItsSetting) {
    // Gives the music switch a clip to play, so that the audio source on the camera can be checked
    // at the end.
    engine::AudioClip music{"music", std::vector<std::int16_t>(441, 1000), engine::audio::kSampleRate};
    Modules::audioBackgrond = &music;
    OpenSettings();
    // One tap and its result: the button, the address of the setting it changes, the value
    // expected afterwards, the label to read and the text key that label should show.
    struct Case {
        const char* button;
        int* setting;
        int after;
        const char* value;
        const char* shows;
    };
    // The order matters, because each tap starts from what the one before left behind. Every
    // setting comes twice, away from its starting value and back; reduced motion starts at 0 and
    // the other three at 1.
    const Case cases[] = {
        {"ButtonBGMusic", &Modules::volumeBackground, 0, "ValueVolumeBG", "menuOff"},
        {"ButtonBGMusic", &Modules::volumeBackground, 1, "ValueVolumeBG", "menuOn"},
        {"ButtonCompetitor", &Modules::countryEnemy, 0, "ValueCountryEnemy", "menuFriend"},
        {"ButtonCompetitor", &Modules::countryEnemy, 1, "ValueCountryEnemy", "menuCountry"},
        {"ButtonCurvedWorld", &Modules::curvedWorld, 0, "ValueCurvedWorld", "menuOff"},
        {"ButtonCurvedWorld", &Modules::curvedWorld, 1, "ValueCurvedWorld", "menuOn"},
        {"ButtonReducedMotion", &Modules::reducedMotion, 1, "ValueReducedMotion", "menuOn"},
        {"ButtonReducedMotion", &Modules::reducedMotion, 0, "ValueReducedMotion", "menuOff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The count of clicks keeps growing through the loop, so each case compares with the
        // number just before its own tap.
        const std::size_t clicks = Clicks();
        Tap(settings, c.button);
        EXPECT_EQ(*c.setting, c.after);
        EXPECT_EQ(Value(c.value), languages::LocalText(c.shows));
        EXPECT_EQ(Clicks(), clicks + 1);
    }
    // The test adds no audio source itself. The music was switched off and on again by the first
    // two cases, so the source found here should be playing at volume 1.
    const auto* source = camera->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr) << "the music plays on the main camera";
    EXPECT_EQ(source->volume, 1) << "and restarts at the new volume";
}

TEST_F(DialogSettingsTest, RemindersOffCancelsTheReminderAndOnSchedulesItAgain) {
    // The scripted backend records what is scheduled and cancelled, so the test can read the
    // requests without the system showing a notification.
    engine::notify::ScriptedBackend& reminders = engine::notify::UseScripted();
    OpenSettings();
    auto* dialog = settings->GetComponent<MessageSetting>();  // the row is scrolled out of view
    const std::size_t clicks = Clicks();
    // The handler is called directly because a row outside the visible part of the list cannot be
    // tapped.
    dialog->ButtonReminders();
    EXPECT_EQ(Modules::remindersOn, 0);
    EXPECT_EQ(Value("ValueReminders"), languages::LocalText("menuOff"));
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_TRUE(reminders.scheduled.empty());
    // The reminder carries the number 1. Switching off cancels exactly that one, and switching on
    // schedules under the same number again.
    EXPECT_EQ(reminders.cancelled, std::vector<int>{1});
    dialog->ButtonReminders();
    EXPECT_EQ(Value("ValueReminders"), languages::LocalText("menuOn"));
    ASSERT_EQ(reminders.scheduled.count(1), 1u);
    // The reminder has to lie in the future, so a delay of zero or less is wrong.
    EXPECT_GT(reminders.scheduled.at(1).delaySeconds, 0);
}

TEST_F(DialogSettingsTest, TheLocationRowAtTheFootOfTheListAllowsTheLocationAndSurvivesARestart) {
    OpenSettings();
    // Scrolls the list to its foot, where the location row is, and gives the layout two frames to
    // follow; until then the tap would not land on the button.
    settings->FindDescendant("Rows")->GetComponent<engine::ScrollView>()->SetNormalizedPosition({0, 0});
    Frames(2);
    const std::size_t clicks = Clicks();
    Tap(settings, "ButtonLocation");
    EXPECT_EQ(Modules::allowLocation, 1);
    EXPECT_EQ(Value("ValueLocation"), languages::LocalText("menuOn"));
    EXPECT_EQ(Clicks(), clicks + 1);
    Restart();
    EXPECT_EQ(Modules::allowLocation, 1) << "saved with the other settings";
    // The dialog is opened again after the restart because its captions are filled at opening; the
    // row must now show the value that was loaded.
    OpenSettings();
    EXPECT_EQ(Value("ValueLocation"), languages::LocalText("menuOn"));
    // A second press takes the permission back, from 1 to 0.
    settings->GetComponent<MessageSetting>()->ButtonAllowLocation();
    EXPECT_EQ(Modules::allowLocation, 0);
}

// The click is played before the setting changes, so it follows the old value: switching the
// sounds off is still heard, and switching them on is silent.
TEST_F(DialogSettingsTest, TheClickComesBeforeTheGameSoundsGoOff) {
    OpenSettings();
    std::size_t clicks = Clicks();
    Tap(settings, "ButtonAGMusic");
    EXPECT_EQ(Modules::volumeAction, 0);
    EXPECT_EQ(Clicks(), clicks + 1) << "played while the sounds were still on";
    // Counted anew, since the first tap has already added a click.
    clicks = Clicks();
    Tap(settings, "ButtonAGMusic");
    EXPECT_EQ(Modules::volumeAction, 1);
    EXPECT_EQ(Clicks(), clicks) << "played while they were still off";
}

TEST_F(DialogSettingsTest, TheSliderStoresAndAppliesTheSensitivity) {
    OpenSettings();
    auto* slider = settings->FindDescendant("SliderSensitivity")->GetComponent<engine::Slider>();
    const std::size_t clicks = Clicks();
    // Setting the value in code has to reach the same handler as a drag. 0.375 × 100 = 37.5 is
    // stored as 38, the even neighbour.
    slider->SetValue(0.375f);
    EXPECT_EQ(Modules::valueSensitivity, 38);
    // (50 - 38) / 5 = 2.4 → the thresholds grow by 2 reference pixels.
    EXPECT_EQ(swipe.minSwipeDistX, 52);
    // Both directions get the same threshold, 50 + 2 = 52: a sensitivity below 50 asks for a
    // longer swipe.
    EXPECT_EQ(swipe.minSwipeDistY, 52);
    EXPECT_EQ(Clicks(), clicks) << "the slider makes no sound";
    Restart();
    EXPECT_EQ(Modules::valueSensitivity, 38);
}

// Changes each setting once and leaves it there, so the value after the restart differs from the
// starting one. A setting that was applied but not saved would fall back and fail.
TEST_F(DialogSettingsTest, SettingsSurviveARestart) {
    OpenSettings();
    Tap(settings, "ButtonBGMusic");
    Tap(settings, "ButtonLevelEffect");
    Tap(settings, "ButtonCompetitor");
    Tap(settings, "ButtonCurvedWorld");
    Tap(settings, "ButtonReducedMotion");
    settings->GetComponent<MessageSetting>()->ButtonSafeColours();  // its row is scrolled out of view
    EXPECT_TRUE(engine::render::Settings().safeColours);
    settings->GetComponent<MessageSetting>()->ButtonReminders();  // scrolled out of view too
    settings->GetComponent<MessageSetting>()->ButtonAdverts();  // so is this one
    EXPECT_EQ(Value("ValueAdverts"), languages::LocalText("menuOff"));
    // 0.9 is not exact in binary, so the product with 100 has to be rounded, not cut off, to be
    // stored as 90.
    settings->FindDescendant("SliderSensitivity")->GetComponent<engine::Slider>()->SetValue(0.9f);
    Restart();
    EXPECT_EQ(Modules::reducedMotion, 1);
    EXPECT_EQ(Modules::safeColours, 1);
    EXPECT_TRUE(engine::render::Settings().safeColours) << "applied at start-up";
    EXPECT_EQ(Modules::volumeBackground, 0);
    EXPECT_EQ(Modules::reducedEffect, 2);
    EXPECT_EQ(Modules::countryEnemy, 0);
    EXPECT_EQ(Modules::curvedWorld, 0);
    EXPECT_EQ(Modules::remindersOn, 0);
    EXPECT_EQ(Modules::adsEnabled, 0);
    EXPECT_EQ(Modules::valueSensitivity, 90);
    // Opening once more checks that the captions, too, follow the loaded values: level 2 reads as
    // low.
    OpenSettings();
    EXPECT_EQ(Value("ValueReducedEffect"), languages::LocalText("menuLow"));
    engine::render::Settings().safeColours = false;  // the renderer's settings outlive the test
}

// Both ways of closing go through the same checks. The second turn opens the dialog again, so it
// also shows that a closed dialog can be reused.
TEST_F(DialogSettingsTest, CloseAndTheBackKeyPlayTheClosingClipAndHideTheDialog) {
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "close button");
        OpenSettings();
        const std::size_t clicks = Clicks();
        if (byBackKey) Back();
        else Tap(settings, "ButtonClose");
        EXPECT_EQ(Clicks(), clicks + 1);
        // The dialog stays active while its closing clip plays, so it is checked for being hidden
        // after twenty frames and not at once.
        Frames(20);
        EXPECT_FALSE(settings->activeSelf());
    }
}

// Withdrawing the consent and quitting ask first: No, a tap beside the question and the
// back key each close only the question and change nothing; Yes on the withdrawal stores it.
TEST_F(DialogSettingsTest, WithdrawingAndQuittingAskFirst) {
    // Stores the consent as given, so that a withdrawal shows as a change from 1 to 0. The reads
    // below pass -1 as default, which tells a missing entry from a stored 0.
    store->SetInt("IsOpened", 1);
    OpenSettings();
    auto* dialog = settings->GetComponent<MessageSetting>();
    engine::GameObject* confirm = settings->FindDescendant("Confirm");
    ASSERT_FALSE(confirm->activeSelf());
    const std::pair<const char*, const char*> questions[] = {{"ButtonWithdrawConsent", "menuWithdrawAsk"},
                                                             {"ButtonQuitGame", "menuQuitAsk"}};
    for (const auto& [button, asks] : questions) {
        // Each question is tried with three ways of declining, six rounds in all. A round starts
        // from the state the last one left, so a question that failed to close would also upset
        // the next.
        for (const char* answer : {"ButtonConfirmNo", "beside the question", "back key"}) {
            SCOPED_TRACE(std::string(button) + " / " + answer);
            Tap(settings, button);
            ASSERT_TRUE(confirm->activeSelf());
            EXPECT_EQ(Text(settings, "TextConfirmQuestion"), languages::LocalText(asks));
            // Compared as string views because == on two char pointers would compare addresses,
            // not the text.
            if (std::string_view(answer) == "back key") Back();
            else if (std::string_view(answer) == "beside the question") TapAt({20, 780});
            else Tap(settings, answer);
            EXPECT_FALSE(confirm->activeSelf());
            // Hiding the box is not enough: the pending question must be cleared as well, so that
            // no answer remains open for it.
            EXPECT_EQ(dialog->question(), MessageSetting::Question::None);
            EXPECT_TRUE(settings->activeSelf()) << "the dialog stays open";
            EXPECT_FALSE(engine::device::QuitRequested());
            EXPECT_EQ(store->GetInt("IsOpened", -1), 1);
        }
    }
    // After six refusals that changed nothing, Yes on the withdrawal is the one answer that writes
    // to the store.
    Tap(settings, "ButtonWithdrawConsent");
    Tap(settings, "ButtonConfirmYes");
    EXPECT_EQ(store->GetInt("IsOpened", -1), 0);
    EXPECT_FALSE(confirm->activeSelf());
}

TEST_F(DialogSettingsTest, TheLanguageButtonOpensTheLanguageDialog) {
    // A second settings dialog stands in for the list: it, too, is prepared by StartShowMessage.
    engine::GameObject* list = Place("MessageSetting");
    // Registered as the language list, so the button has a dialog to prepare and open.
    Modules::listLanguageBox = list;
    OpenSettings();
    Tap(settings, "ButtonLanguage");
    Frame();
    EXPECT_TRUE(list->activeSelf());
    // One frame after the tap the list must already be playing its opening clip, and its title
    // must have been filled in.
    EXPECT_TRUE(list->GetComponent<engine::Animator>()->IsInState("Opening"));
    EXPECT_EQ(Text(list, "TextTitle"), languages::LocalText("menuSetting")) << "prepared";
}

} // namespace

namespace {

TEST_F(DialogSettingsTest, DuringAPauseTheSettingsStillTakePresses) {
    engine::GameObject* pause = Place("MessagePauseGame");
    // The fixture's dialog was placed before the pause dialog, so another is placed after it and
    // takes over as the target of the helpers. Taps then meet the settings first.
    settings = Place("MessageSetting");  // above the pause
    pause->GetComponent<MessagePauseGame>()->ShowMessageBox();
    Open(pause);
    OpenSettings();
    // Confirms that time really stands still before the tap; the press must work without scaled
    // time moving on.
    ASSERT_EQ(engine::Time().timeScale, 0);
    Tap(settings, "ButtonLevelEffect");
    EXPECT_EQ(Modules::reducedEffect, 2);
}

} // namespace
