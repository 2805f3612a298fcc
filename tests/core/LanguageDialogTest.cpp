// The language list and changing the language while the game runs: the list shows every
// language in its own words and font, picking one re-labels the screens on view at once
// (also during a pause) and is what the next start shows; the re-label hooks live exactly as
// long as the screens that registered them.
#include <gmock/gmock.h>

#include "core/Languages.h"
#include "core/LocalTexts.h"
#include "tests/ui/DialogFixture.h"
#include "ui/ListLanguage.h"
#include "ui/MessagePause.h"
#include "ui/MessageSetting.h"

namespace {

// Places the three boxes and hands them to Modules, through which the game's code reaches them.
// The order of the Place calls matters: the back key test relies on the list lying above the
// settings.
class LanguageDialogTest : public dialogtest::DialogTest {
protected:
    LanguageDialogTest() {
        RegisterListLanguageComponents();
        EXPECT_EQ(templates.LoadFile(std::string(SKYLINE_CONTENT_DIR) + "/ui/listlanguage.json"), "");
        // In the main page's order: the pause below the settings below the language list.
        pause = Place("MessagePauseGame");
        settings = Place("MessageSetting");
        list = Place("ListLanguage");
        Modules::mesSetting = settings;
        Modules::mesPauseGame = pause;
        Modules::listLanguageBox = list;
        Frame();
    }
    // The player pauses the run and opens the settings, then the language list.
    void PauseAndOpenTheList() {
        // The pause and the settings are opened by direct calls, the list by a tap on the
        // settings' own button. The frames before and after the tap give the boxes time to open.
        pause->GetComponent<MessagePauseGame>()->ShowMessageBox();
        Open(pause);
        settings->GetComponent<MessageSetting>()->StartShowMessage();
        Open(settings);
        Frames(20);
        Tap(settings, "ButtonLanguage");
        Frames(20);
    }
    // Returns the visible children of the list's content in their order there, so a position in
    // the result can be compared with a language index.
    std::vector<engine::GameObject*> Entries() {
        std::vector<engine::GameObject*> shown;
        for (engine::GameObject* child : list->FindDescendant("Content")->children())
            if (child->activeSelf()) shown.push_back(child);
        return shown;
    }

    engine::GameObject* settings = nullptr;
    engine::GameObject* pause = nullptr;
    engine::GameObject* list = nullptr;
};

TEST_F(LanguageDialogTest, TheListNamesEveryLanguageInItsOwnWordsAndFont) {
    PauseAndOpenTheList();
    ASSERT_TRUE(list->activeSelf());
    EXPECT_EQ(Text(list, "TextTitle"), "LANGUAGE");
    const std::vector<engine::GameObject*> entries = Entries();
    ASSERT_EQ(entries.size(), languages::kCount);
    // In language index order, with one name for each language: the loop below indexes this table
    // up to the number of entries, so a new language needs a name here too.
    const char* names[] = {"English", "Русский", "Français", "Deutsch", "Español", "Português",
                           "العربية", "日本語", "한국어", "中文", "Tiếng Việt"};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto* label = entries[i]->Find("Name")->GetComponent<engine::Label>();
        EXPECT_EQ(label->text, names[i]);
        EXPECT_EQ(label->font, languages::Language(static_cast<int>(i)).fontA);
        EXPECT_EQ(entries[i]->GetComponent<ButtonLanguage>()->indexLang, static_cast<int>(i));
    }
}

TEST_F(LanguageDialogTest, PickingALanguageDuringAPauseRelabelsTheScreensOnViewAndSurvivesARestart) {
    PauseAndOpenTheList();
    // With the time scale at zero, anything below that waited for scaled time would not happen.
    // This makes sure the re-label and the closing are tested in a real pause.
    ASSERT_EQ(engine::Time().timeScale, 0.0f) << "the run is paused";
    // Opening the list has already tapped a button, so the count is compared with its value here
    // and not with zero.
    const std::size_t clicksBefore = Clicks();
    Tap(list, "Item2");  // Français
    // Item2 is the entry at index 2, the third in the list, as English is 0.
    EXPECT_EQ(Modules::indexLanguage, 2);
    EXPECT_EQ(Text(settings, "TextTitle"), "PARAMÈTRES");
    EXPECT_EQ(Text(settings, "ValueLanguage"), "FR");
    EXPECT_EQ(Text(settings, "ValueVolumeBG"), "Activé");
    EXPECT_EQ(settings->FindDescendant("TextTitle")->GetComponent<engine::Label>()->font, "A/FR");
    EXPECT_EQ(Text(pause, "TextSetting"), "PAUSE");
    EXPECT_EQ(Text(pause, "TextGoHome"), "ACCUEIL");
    EXPECT_GT(Clicks(), clicksBefore);
    Frames(20);
    EXPECT_FALSE(list->activeSelf()) << "the list closes, on unscaled time";
    EXPECT_TRUE(settings->activeSelf());

    Restart();
    EXPECT_EQ(Modules::indexLanguage, 2);
}

// Together with the opening in the helper, the list is filled three times, and each filling has to
// replace the one before.
TEST_F(LanguageDialogTest, OpeningTheListAgainLeavesOneEntryPerLanguage) {
    PauseAndOpenTheList();
    list->GetComponent<MessageListLanguage>()->StartShowMessage();
    Frame();
    list->GetComponent<MessageListLanguage>()->StartShowMessage();
    Frame();
    EXPECT_EQ(Entries().size(), languages::kCount);
    // Entries() skips inactive children, so old copies that were merely hidden would pass the
    // check above. Counting all the children shows that they were removed.
    EXPECT_EQ(list->FindDescendant("Content")->children().size(), languages::kCount) << "the old copies are gone";
}

TEST_F(LanguageDialogTest, TheCloseButtonAndTheBackKeyCloseTheListWithoutAChange) {
    // A value other than the one picked in the test above, set before the list opens, so that
    // closing it with a stray selection or a reset to the first language would show at the end.
    Modules::indexLanguage = 5;
    PauseAndOpenTheList();
    Tap(list, "ButtonClose");
    Frames(20);
    EXPECT_FALSE(list->activeSelf());
    EXPECT_TRUE(settings->activeSelf());

    Tap(settings, "ButtonLanguage");
    Frames(20);
    ASSERT_TRUE(list->activeSelf());
    Back();
    Frames(20);
    EXPECT_FALSE(list->activeSelf());
    EXPECT_TRUE(settings->activeSelf()) << "the back key closes the list on top, not the settings below";
    EXPECT_EQ(Modules::indexLanguage, 5);
}

// A hook stays registered as long as its handle lives. The test follows the handles through
// destruction, a move, and removal in the middle of a re-label, and checks who is called and in
// which order.
TEST(LanguageHooks, RunInOrderWhileTheirHandlesLiveAndIgnoreLanguagesNotOffered) {
    Modules::Reset();
    const std::unique_ptr<engine::KeyValueStore> store = engine::OpenMemoryStore();
    Modules::store = store.get();
    std::vector<std::string> calls;
    languages::RelabelHook settings = languages::OnLanguageChanged([&] { calls.push_back("settings"); });
    auto pause = std::make_unique<languages::RelabelHook>(languages::OnLanguageChanged([&] { calls.push_back("pause"); }));
    // Declared empty ahead of rebuild, whose callback refers to it, but registered after it. The
    // order of registration puts rebuild's turn before page's.
    languages::RelabelHook page;
    // A screen that drops another screen's hook while it re-labels (a rebuilt page).
    languages::RelabelHook rebuild = languages::OnLanguageChanged([&] {
        calls.push_back("rebuild");
        // Assigning an empty handle unregisters page while the hooks are being run. The walk has
        // to survive that and skip page, which is why "page" is missing from the calls expected
        // below. On later changes the handle is already empty.
        page = languages::RelabelHook();
    });
    page = languages::OnLanguageChanged([&] { calls.push_back("page"); });

    languages::ChangeLanguage(7);
    EXPECT_EQ(Modules::indexLanguage, 7);
    EXPECT_THAT(calls, ::testing::ElementsAre("settings", "pause", "rebuild"));

    calls.clear();
    pause.reset();
    // Moving the handle carries the registration along: the hook must still run once and keep its
    // first place, although the original handle has been moved from.
    languages::RelabelHook moved = std::move(settings);
    languages::ChangeLanguage(9);
    EXPECT_THAT(calls, ::testing::ElementsAre("settings", "rebuild"));

    calls.clear();
    // Valid indexes run from 0 to 10, so 11 and -1 lie just past either end. Both must leave the
    // language at 9 and run no hook.
    languages::ChangeLanguage(11);
    languages::ChangeLanguage(-1);
    EXPECT_EQ(Modules::indexLanguage, 9);
    EXPECT_TRUE(calls.empty());
    Modules::Reset();
}

} // namespace
