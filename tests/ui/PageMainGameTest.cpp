// The main page in the game scene: the reset to the menu, the tap that starts a run, the
// intro's hand-over, the in-run item buttons, the banners, the back key and the menu buttons
// whose pages are not built yet.
#include <gmock/gmock.h>

#include <functional>
#include <set>

#include "PageMainGameFixture.h"
#include "support/ScreenBox.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "run/HeroController.h"
#include "ui/ButtonItemBuy.h"
#include "ui/MessagePause.h"
#include "ui/PlaceholderPage.h"
#include "ui/RunPanels.h"

namespace pagetest {
namespace {

// The first frame already resets the game to the menu, so the explicit ResetGame below is a second
// reset. It must build a fresh hero and clear the coins, and then leave the menu because
// autoTapPlay was set.
TEST_F(PageTest, ResetGameBuildsTheMenuAndAnAskedForPlayLeavesItAtOnce) {
    Open();
    ASSERT_EQ(Modules::statusGame, StatusGame::menu);
    HeroController* hero = MainHero();
    ASSERT_NE(hero, nullptr) << "the selected hero stands on the menu";
    EXPECT_EQ(hero->idHero, Modules::codeHeroUse);
    EXPECT_TRUE(Shown(page->containUIMenu));
    EXPECT_FALSE(Shown(page->containUIPlay));
    EXPECT_NE(page->createEnemyLeft, nullptr);

    // A Play button of another page asks for the next run, then resets: the menu is built
    // again (a new hero) and left at once, which only works because CheckTapNow comes last.
    const engine::GameObject* firstHero = Modules::mainCharacter;
    // A value other than zero, so that the cleared coins can be told from coins that were never
    // set.
    Modules::coinPlayer = 12;
    Modules::autoTapPlay = true;
    page->ResetGame();
    // The request is used up by the reset; left set, it would start a run at the next reset too.
    EXPECT_FALSE(Modules::autoTapPlay);
    EXPECT_NE(Modules::mainCharacter, firstHero);
    EXPECT_EQ(TextOf(page->textCoinPlay), "0");
    EXPECT_EQ(Modules::coinPlayer, 0) << "the run fields were reset";
    EXPECT_FALSE(Shown(page->containUIMenu)) << "shown by the reset, hidden by the play that follows it";
    EXPECT_TRUE(Shown(page->containMainGame));
    ASSERT_TRUE(RunUntil(StatusGame::play, 10));
    EXPECT_TRUE(Shown(page->containUIPlay));
}

// The free-board and free-key buttons carry their counts from the moment the menu shows,
// none included, and a gain reaches them with the next refresh.
TEST_F(PageTest, TheFreeRewardButtonsShowTheirCountsAtOnce) {
    // The counts are set after Open and shown by a second reset, so they are checked with no frame
    // in between.
    Open();
    Modules::totalSkis = 3;
    Modules::totalKey = 0;
    page->ResetGame();
    EXPECT_EQ(TextOf(page->textSkis), "3");
    EXPECT_EQ(TextOf(page->textKey), "0");
    Modules::totalSkis = 5;
    // The gain is made without telling the page. Three seconds leave room for its own periodic
    // refresh to pick it up.
    RunFrames(3 * 60);
    EXPECT_EQ(TextOf(page->textSkis), "5");
    EXPECT_EQ(TextOf(page->textKey), "0");
}

// The whole way in from a pointer tap: menu, then start while the intro plays, then play.
TEST_F(PageTest, ATapInTheMiddleOfTheMenuStartsARunThroughTheIntro) {
    // Installed before Open, so the player sees the menu state from the first frame and the half
    // second counts from there.
    UseScript("menu+0.5 tap 240 400\n");
    Open();
    ASSERT_TRUE(RunUntil(StatusGame::start, 3)) << "the tap plays";
    EXPECT_FALSE(Shown(page->containUIMenu));
    ASSERT_TRUE(RunUntil(StatusGame::play, 5)) << "the intro hands over to play";
    EXPECT_TRUE(Shown(page->containUIPlay));
    EXPECT_EQ(MainHero()->onlyShowMenu, 0) << "the hero runs";
}

// The opened page is named by a pointer to member, because the cases are built before any
// PageMainGame exists.
struct MenuButtonTapCase {
    const char* script;
    engine::GameObject* PageMainGame::*page;
};

// Runs the check below once for each scripted tap.
class MenuButtonTap : public PageTest, public ::testing::WithParamInterface<MenuButtonTapCase> {};

// A menu button opens its page and never also starts a run, whether the tap spans frames or a
// quick click presses and releases within one frame (the page it opens has a Play button under
// the same point: that press is not the page's).
TEST_P(MenuButtonTap, OpensTheButtonsPageAndDoesNotStartARun) {
    UseScript(GetParam().script);
    Open();
    // 90 frames are 1.5 s. The input comes at 0.5 s, which leaves a second for a run started by
    // mistake to show itself.
    RunFrames(90);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_TRUE(Shown(page->*GetParam().page)) << "the button's page opens";
    EXPECT_FALSE(Shown(page->containMainGame));
}

// The press and release lines carry the same time, so both reach the same frame; these are the
// quick clicks. The tap line is the one that spans frames.
INSTANTIATE_TEST_SUITE_P(
    PageTest, MenuButtonTap,
    ::testing::Values(MenuButtonTapCase{"menu+0.5 tap 64 73\n", &PageMainGame::containHeroConstruct},  // Hero, bottom left
                      MenuButtonTapCase{"menu+0.5 press 64 73\nmenu+0.5 release 64 73\n", &PageMainGame::containHeroConstruct},
                      MenuButtonTapCase{"menu+0.5 press 182 70\nmenu+0.5 release 182 70\n", &PageMainGame::containShopItem}));

// The items in hand and the buttons expected for them, in the order of the container's children.
struct ItemButtonsCase {
    int headStarts, boosters;
    std::vector<std::tuple<std::string, float, std::string>> buttons;  // code, slot y, number
};

// Calls ReCreateButtonItemBuys directly on the menu, so no run is needed to see the buttons.
class ItemButtons : public PageTest, public ::testing::WithParamInterface<ItemButtonsCase> {};

// An item with a count of zero gets no button and leaves no gap: the booster stands at 0 when
// there are no head starts, and at 120 above the head start otherwise.
TEST_P(ItemButtons, FillTheSlotsFromTheBottom) {
    Open();
    Modules::totalHeadStart = GetParam().headStarts;
    Modules::totalScoreBooster = GetParam().boosters;
    page->ReCreateButtonItemBuys();
    RunFrames(1);
    std::vector<std::tuple<std::string, float, std::string>> made;
    for (engine::GameObject* child : page->containButtonBuy->children()) {
        // A child marked as destroyed can still be in the list, so buttons replaced by the rebuild
        // are not counted.
        if (child->IsDestroyed()) continue;
        const auto* button = child->GetComponent<ButtonItemBuy>();
        ASSERT_NE(button, nullptr);
        made.emplace_back(button->codeItem, child->localPosition().y, TextOf(child->FindDescendant("Number")));
    }
    // The vectors are compared whole, so an extra button, a different order or a wrong number
    // fails as well as a wrong height.
    EXPECT_EQ(made, GetParam().buttons);
    EXPECT_FALSE(Modules::allowUseHoverbike);
}

INSTANTIATE_TEST_SUITE_P(
    Slots, ItemButtons,
    ::testing::Values(ItemButtonsCase{0, 0, {}}, ItemButtonsCase{0, 2, {{"scoreBooster", 0.0f, "2"}}},
                      ItemButtonsCase{3, 0, {{"headStart", 0.0f, "3"}}},
                      ItemButtonsCase{1, 2, {{"headStart", 0.0f, "1"}, {"scoreBooster", 120.0f, "2"}}}));

// The state before a run, followed by the guide value and the banners expected once play is
// reached.
struct BannerCase {
    const char* name;
    const char* guide;
    bool race;
    const char* missions;
    const char* challenge;
    const char* guideAfter;
    bool missionShown, challengeShown, guideShown;
};

// Each case is one full start of a run, from the menu through the intro to play.
class Banners : public PageTest, public ::testing::WithParamInterface<BannerCase> {};

// Mission and challenge data bring up their banners only when the guide is off. A guided run shows
// the guide alone, and a race switches the guide to NO and shows none of the three.
TEST_P(Banners, FollowTheGuideAndTheData) {
    const BannerCase& c = GetParam();
    Open(c.guide);
    // Set after Open, whose first frame resets the game, and before the click that starts the run.
    Modules::startViewOnline = c.race;
    Modules::dataMissionsUse = c.missions;
    Modules::dataChallengeUse = c.challenge;
    page->ClickPlayGame(true);
    ASSERT_TRUE(RunUntil(StatusGame::play, 10));
    EXPECT_EQ(Modules::gameGuide, c.guideAfter);
    EXPECT_EQ(Shown(page->panelMissions), c.missionShown);
    EXPECT_EQ(Shown(page->panelChallenge), c.challengeShown);
    EXPECT_EQ(Shown(page->panelGameGuide), c.guideShown);
    // 130 frames are about 2.2 s, just past the time the challenge banner stays up.
    RunFrames(130);
    EXPECT_FALSE(Shown(page->panelChallenge)) << "the challenge banner hides after 2 s";
    EXPECT_EQ(Shown(page->panelMissions), c.missionShown) << "the mission banner stays";
}

// The last two rows differ only in the race flag: the same guide and data give the guide panel in
// a normal run and no banner in a race. The name of each case becomes part of the test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, Banners,
    ::testing::Values(BannerCase{"NoData", "NO", false, "", "", "NO", false, false, false},
                      BannerCase{"Both", "NO", false, "2;0;5", "RUN", "NO", true, true, false},
                      BannerCase{"GuideFirst", "YES", false, "2;0;5", "RUN", "YES", false, false, true},
                      BannerCase{"GuideInARace", "YES", true, "2;0;5", "RUN", "NO", false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The back key is tried three times in the same run: in a race, with a dialog open and with
// nothing in the way. Only the last may open the pause.
TEST_F(PageTest, TheBackKeyWaitsForOpenDialogsAndNeverPausesARace) {
    Open();
    page->ClickPlayGame(false);
    ASSERT_TRUE(RunUntil(StatusGame::play, 10));
    // If the scene has no pause dialog the placeholder page stands in for it, so the checks follow
    // whichever object would be shown.
    engine::GameObject* pause = page->mesPauseGame ? page->mesPauseGame : page->placeholderPage;

    Modules::startViewOnline = true;
    PressBack();
    EXPECT_FALSE(Shown(pause)) << "a race is never paused";

    // The race flag is cleared first, so the open dialog is the one thing left to hold the pause
    // back.
    Modules::startViewOnline = false;
    page->placeholderPage->GetComponent<PlaceholderPage>()->Open("menuShop");
    PressBack();
    // When the placeholder is itself the pause page it is already shown as the open dialog, so its
    // visibility proves nothing. The shownPage check below covers that case, since a pause would
    // have changed the page.
    if (pause != page->placeholderPage) {
        EXPECT_FALSE(Shown(pause)) << "a dialog is open";
    }
    EXPECT_EQ(page->placeholderPage->GetComponent<PlaceholderPage>()->shownPage, "menuShop");

    page->placeholderPage->GetComponent<PlaceholderPage>()->ButtonBackClick();
    PressBack();
    EXPECT_TRUE(Shown(pause)) << "with no dialog open the back key pauses the run";
}

// The tap-to-play caption leaves the menu's hero, standing on its board, clear.
TEST_F(PageTest, TheMenusCaptionLeavesTheHeroClear) {
    Open();
    ASSERT_NE(Modules::mainCharacter, nullptr);
    const engine::GameObject* eye = scene.FindWithTag("MainCamera");
    ASSERT_NE(eye, nullptr);
    const glm::vec3 feet = Modules::mainCharacter->position();
    // A box around the hero in world units, 1.4 wide and deep, from just below the feet to 2.2
    // above them. It is projected through the menu's camera into reference pixels, to be compared
    // with the caption's canvas bounds.
    const testsupport::ScreenBox hero =
        testsupport::Project(*eye, feet + glm::vec3(-0.7f, -0.1f, -0.7f), feet + glm::vec3(0.7f, 2.2f, 0.7f)).InReferencePixels();
    engine::GameObject* caption = Modules::GetChildGameObject(page->containUIMenu, "textTapToPlay");
    ASSERT_NE(caption, nullptr);
    const engine::Rect r = caption->GetComponent<engine::RectTransform>()->CanvasBounds();
    EXPECT_FALSE(hero.Overlaps({r.min, r.max})) << "caption " << r.min.y << ".." << r.max.y << ", hero " << hero.min.y
                                                << ".." << hero.max.y;
}

// The car is checked on both sides of the limit, counted from the frame in which the start state
// is seen.
TEST_F(PageTest, ThePoliceCarOfTheMenuIsHiddenFiveSecondsIntoTheIntro) {
    Open();
    ASSERT_NE(page->carPolice, nullptr);
    EXPECT_TRUE(Shown(page->carPolice));
    page->ClickPlayGame(false);
    ASSERT_TRUE(RunUntil(StatusGame::start, 5));
    // 290 frames are 4.83 s, still short of five; the 20 after them make 5.17 s.
    RunFrames(4 * 60 + 50);
    EXPECT_TRUE(Shown(page->carPolice));
    RunFrames(20);
    EXPECT_FALSE(Shown(page->carPolice));
}

// Each round ends on the menu through the Home button, so the next one starts from the state a
// pause has left behind. A back key that works only for the first run fails in round two.
TEST_F(PageTest, TheBackKeyPausesEveryRunOfALaunchAndTheSamePressNeverResumes) {
    Open();
    ASSERT_NE(page->mesPauseGame, nullptr);
    auto* pause = page->mesPauseGame->GetComponent<MessagePauseGame>();
    ASSERT_NE(pause, nullptr);
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        page->ClickPlayGame(false);
        ASSERT_TRUE(RunUntil(StatusGame::play, 10));
        RunFrames(30);
        PressBack();
        // The key is pressed for one frame. The frames after it would show the resume countdown if
        // the same press were handled a second time by the open pause dialog.
        RunFrames(30);
        EXPECT_TRUE(Shown(page->mesPauseGame));
        EXPECT_EQ(engine::Time().timeScale, 0);
        EXPECT_FALSE(Shown(Modules::mesCountTime)) << "the press that paused also resumed";
        // Home is clicked while the game is paused, and it must lead back to the menu for the next
        // round to begin.
        pause->ButtonHomeClick();
        RunFrames(30);
        ASSERT_EQ(Modules::statusGame, StatusGame::menu);
    }
}

// The two columns of power-up timer panels, on screens of several shapes.
class TimerPanelPlaces : public PageTest, public ::testing::WithParamInterface<glm::vec2> {};

// The bounds of each panel are checked against the canvas, since the layout works in canvas units
// and not in screen pixels.
TEST_P(TimerPanelPlaces, BothColumnsStandWhollyInsideTheScreen) {
    // The shape is set before Open, so the page is laid out for it from its first frame.
    engine::device::SetScreen({static_cast<int>(GetParam().x), static_cast<int>(GetParam().y)});
    Open();
    page->ClickPlayGame(false);
    ASSERT_TRUE(RunUntil(StatusGame::play, 10));
    // Four power-ups fill two rows of both columns (slots 0..3; without head starts and
    // boosters the left column is free).
    Modules::totalHeadStart = Modules::totalScoreBooster = 0;
    for (TypeItems kind : {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint, TypeItems::hoverboard})
        RunPanels::SetPanelShowItem(kind, "");
    // Half a second lets the panels come to rest before they are measured.
    RunFrames(30);
    const engine::Canvas* canvas = Modules::containMesItems->GetComponentInParent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    const glm::vec2 screen = canvas->size();
    // Without this count an empty container would pass the bounds checks in the loop.
    ASSERT_EQ(Modules::containMesItems->children().size(), 4u);
    // Left edges are gathered as exact values: four panels in two straight columns give two, and a
    // panel pushed sideways would add a third.
    std::set<float> lefts;
    for (engine::GameObject* panel : Modules::containMesItems->children()) {
        const engine::Rect r = panel->GetComponent<engine::RectTransform>()->CanvasBounds();
        SCOPED_TRACE(panel->name());
        EXPECT_GE(r.min.x, 0);
        EXPECT_LE(r.max.x, screen.x);
        EXPECT_GE(r.min.y, 0);
        EXPECT_LE(r.max.y, screen.y);
        lefts.insert(r.min.x);
    }
    EXPECT_EQ(lefts.size(), 2u) << "two columns, each panel in line with its column";
}

// From a narrow 240 by 800 to a wide 1600 by 600, as the columns are most likely to leave the
// screen at the extremes.
INSTANTIATE_TEST_SUITE_P(Screens, TimerPanelPlaces,
                         ::testing::Values(glm::vec2(480, 800), glm::vec2(360, 800), glm::vec2(240, 800),
                                           glm::vec2(720, 1600), glm::vec2(1024, 768), glm::vec2(1600, 600)));

// A menu button whose dialog is missing from the scene opens the placeholder page instead,
// titled as the button, with a back button.
TEST_F(PageTest, AButtonWhoseDialogIsMissingOpensThePlaceholderPage) {
    Open();
    // Takes the dialog away from the page before the click, which sends the button to its
    // fallback.
    page->missionsBox = nullptr;
    page->ButtonMissionsClick();
    ASSERT_TRUE(Shown(page->placeholderPage));
    EXPECT_EQ(TextOf(page->placeholderPage->FindDescendant("Title")), "MISSIONS");
    // CheckNoMessageShow must see the placeholder too, because the back key relies on open dialogs
    // being noticed.
    EXPECT_FALSE(page->CheckNoMessageShow()) << "the placeholder counts as an open dialog";
    page->placeholderPage->GetComponent<PlaceholderPage>()->ButtonBackClick();
    EXPECT_FALSE(Shown(page->placeholderPage));
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
}

// A button's click handler, the dialog it must open and the title that dialog must carry.
struct MenuDialog {
    void (PageMainGame::*button)();
    engine::GameObject* PageMainGame::*box;
    const char* title;
};

// The counterpart of the test above: here the dialogs are present, so the placeholder must stay
// hidden.
class MenuDialogs : public PageTest, public ::testing::WithParamInterface<MenuDialog> {};

// The title tells the dialogs apart, so a button wired to a wrong box fails even if something
// opens.
TEST_P(MenuDialogs, OpenTheirOwnDialogLabelledInTheLanguage) {
    Open();
    // The handler is called directly, without a pointer, so the position of the button plays no
    // part here.
    std::invoke(GetParam().button, *page);
    engine::GameObject* box = page->*GetParam().box;
    ASSERT_TRUE(Shown(box));
    EXPECT_FALSE(Shown(page->placeholderPage));
    EXPECT_EQ(TextOf(box->FindDescendant("Title")), GetParam().title);
    EXPECT_FALSE(page->CheckNoMessageShow());
}

// Handler and box are paired by hand here. A new menu dialog needs its own row to be covered.
INSTANTIATE_TEST_SUITE_P(Buttons, MenuDialogs,
                         ::testing::Values(MenuDialog{&PageMainGame::ButtonMissionsClick, &PageMainGame::missionsBox, "MISSIONS"},
                                           MenuDialog{&PageMainGame::ButtonChallengeClick, &PageMainGame::challengeBox, "CHALLENGE"},
                                           MenuDialog{&PageMainGame::ButtonSkisMenuClick, &PageMainGame::getSkisBox, "FREE HOVERBOARD"},
                                           MenuDialog{&PageMainGame::ButtonKeyMenuClick, &PageMainGame::getKeysBox, "FREE KEYS"}));

} // namespace
} // namespace pagetest
