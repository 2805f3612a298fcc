// The panels and banners the game state makes during a run: power-up timer panels and their
// slots, floating figures, the head-start lock, the first-play bonus and the two banners.
#include <gmock/gmock.h>

#include <set>

#include "flow/LifeCycleFixture.h"
#include "engine/anim/Animator.h"
#include "engine/scene/ObjectTemplate.h"
#include "ui/ButtonItemBuy.h"
#include "ui/PanelShowUseItem.h"
#include "ui/RunBanners.h"
#include "ui/RunPanels.h"

namespace lifecycletest {
namespace {

// A timer panel template as the main page publishes it: Icon, RunTime and Number children
// and an animator that opens on "TriOpen".
nlohmann::json TimerPanel(const std::string& name) {
    // Outer braces make an object, and the extra pair round each components entry makes a
    // one-element array, so a dropped pair changes the shape of the JSON. The fill of 0.3 and the
    // text "?" differ from what the tests expect (1.0, and "3" or an empty text), so a panel that
    // was never filled in fails them.
    return {{"name", name},
            {"children",
             {{{"name", "Icon"}, {"components", {{{"type", "Image"}}}}},
              {{"name", "RunTime"}, {"components", {{{"type", "Image"}, {"fill", "horizontal"}, {"fillAmount", 0.3}}}}},
              {{"name", "Number"}, {"components", {{{"type", "Label"}, {"text", "?"}}}}}}}};
}

// Sets up two parsed panel templates and an empty container for the panels. Modules keeps plain
// pointers to left_ and right_, so they are members and last as long as the test body does.
class TimerPanels : public LifeCycleTest {
protected:
    TimerPanels() {
        std::string error;
        left_ = *engine::ParseTemplate(TimerPanel("PanelLeft"), "test", error);
        right_ = *engine::ParseTemplate(TimerPanel("PanelRight"), "test", error);
        Modules::panelShowEatItemsLeft = &left_;
        Modules::panelShowEatItemsRight = &right_;
        Modules::containMesItems = scene.CreateObject("MesItems");
        // Owning a head start moves the first panel from slot 0 to slot 1, so the totals are
        // cleared here and a test that wants the other layout sets its own.
        Modules::totalHeadStart = 0;
        Modules::totalScoreBooster = 0;
    }
    // A panel already shown in a slot, for a kind no test picks up again.
    void Occupy(int slot) {
        // A bare object with the component is enough here, because the slot tests vary nothing
        // about a shown panel except its numberSlot.
        engine::GameObject* panel = scene.CreateObject("Shown", Modules::containMesItems);
        auto* timer = panel->AddComponent<PanelShowUseItem>();
        timer->numberSlot = slot;
        // The kind must differ from the one a test then picks up: a kind already on show restarts
        // its panel and takes no new slot.
        timer->codeItemNow = TypeItems::balloon;
    }
    // Relies on new children being appended last. Call it after at least one panel exists, since
    // back() needs a non-empty list; the result is null when the newest child has no
    // PanelShowUseItem.
    PanelShowUseItem* Newest() const {
        return Modules::containMesItems->children().back()->GetComponent<PanelShowUseItem>();
    }
    engine::ObjectTemplate left_, right_;
};

// One row of the slot table: whether a head start is owned, the slots already taken, and the slot
// the next panel must get.
struct SlotCase {
    bool ownsHeadStart;
    std::vector<int> shown;
    int slot;
};

class SlotChoice : public TimerPanels, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotChoice, TakesTheFirstFreeSlotOfItsColumns) {
    Modules::totalHeadStart = GetParam().ownsHeadStart ? 1 : 0;
    for (int slot : GetParam().shown) Occupy(slot);
    // The magnet is picked up after the slots are occupied, so Newest() is the panel under test
    // and not one made by Occupy.
    RunPanels::SetPanelShowItem(TypeItems::magnet, "IconMagnet");
    const PanelShowUseItem* panel = Newest();
    ASSERT_NE(panel, nullptr);
    const int slot = GetParam().slot;
    EXPECT_EQ(panel->numberSlot, slot);
    const glm::vec3 at = panel->gameObject().localPosition();
    // Even slots stand in the left column and odd ones in the right, and integer division gives
    // the row. Slot 5 is odd, so x is 250, and 5 / 2 is 2, so y is 120.
    EXPECT_EQ(at, glm::vec3(slot % 2 == 0 ? -490.0f : 250.0f, 60.0f * static_cast<float>(slot / 2), 0.0f));
    // The copy keeps its template's name, which shows that the column picks the template as well
    // as the position.
    EXPECT_EQ(panel->gameObject().name(), slot % 2 == 0 ? "PanelLeft" : "PanelRight");
}

// Without a head start the lowest free slot wins: 0 and 2 taken gives 1. With one, just the odd
// slots count: 1 and 3 taken gives 5, and 0, 1 and 2 taken gives 3, because 1 is the sole taken
// slot in that column.
INSTANTIATE_TEST_SUITE_P(Cases, SlotChoice,
                         ::testing::Values(SlotCase{false, {}, 0}, SlotCase{true, {}, 1},
                                           SlotCase{false, {0, 1}, 2}, SlotCase{false, {0, 2}, 1},
                                           SlotCase{false, {1}, 0}, SlotCase{true, {1, 3}, 5},
                                           SlotCase{true, {3}, 1}, SlotCase{true, {0, 1, 2}, 3}));

TEST_F(TimerPanels, WithoutHeadStartsPanelsFillBothColumnsRisingEveryTwo) {
    std::vector<glm::vec3> places;
    // The four kinds must differ, or a repeat would restart an earlier panel and Newest() would
    // report the same place twice. They take slots 0 to 3 in turn: left, right, then both again 60
    // higher.
    for (TypeItems kind : {TypeItems::sneaker, TypeItems::magnet, TypeItems::jetpack, TypeItems::xpoint}) {
        RunPanels::SetPanelShowItem(kind, "Icon");
        places.push_back(Newest()->gameObject().localPosition());
    }
    EXPECT_THAT(places, ::testing::ElementsAre(glm::vec3(-490, 0, 0), glm::vec3(250, 0, 0), glm::vec3(-490, 60, 0),
                                               glm::vec3(250, 60, 0)));
}

TEST_F(TimerPanels, ANewPanelShowsItsIconAFullBarAndForABoardTheBoardsLeft) {
    // Total and upgrade level are set before the pick-up because the panel takes its number and
    // its time from them.
    Modules::totalSkis = 4;
    Modules::levelUpgradeSkis = 1;
    RunPanels::SetPanelShowItem(TypeItems::hoverboard, "IconSkis");
    engine::GameObject* board = &Newest()->gameObject();
    EXPECT_EQ(Newest()->timeUseItem, FloatPair(13, 15));
    EXPECT_EQ(Newest()->codeItemNow, TypeItems::hoverboard);
    EXPECT_EQ(board->Find("Icon")->GetComponent<engine::Image>()->sprite, "IconSkis");
    EXPECT_EQ(board->Find("RunTime")->GetComponent<engine::Image>()->fillAmount, 1.0f);
    // The panel shows one board fewer than the total: 4 owned gives "3".
    EXPECT_EQ(TextOf(board->Find("Number")), "3");

    RunPanels::SetPanelShowItem(TypeItems::magnet, "IconMagnet");
    // A kind that is not a board must clear the template's "?" and not merely leave the label
    // alone.
    EXPECT_EQ(TextOf(Newest()->gameObject().Find("Number")), "");
}

TEST_F(TimerPanels, TheSamePowerUpAgainRestartsItsPanelWithTheNewDuration) {
    RunPanels::SetPanelShowItem(TypeItems::magnet, "IconMagnet");
    engine::GameObject* panel = &Newest()->gameObject();
    // The template has no animator, so one is added to the live panel. It starts in "Shown" and
    // has a single transition, set off by TriOpen, which makes a later "Opening" proof that the
    // trigger was sent.
    auto* animator = panel->AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->initial = "Shown";
    controller->states = {{"Shown", 0, false, "", {}}, {"Opening", 0, false, "", {}}};
    controller->transitions = {{"", "TriOpen", "Opening"}};
    animator->controller = controller;
    // One frame lets the animator enter its initial state. Without the check that follows, the
    // final one could not tell a restart from a panel that was opening anyway.
    RunFrames(1);
    ASSERT_TRUE(animator->IsInState("Shown"));

    // The level changes between the two pick-ups so that a restart that kept the first duration
    // would be noticed.
    Modules::levelUpgradeMagnet = 4;
    RunPanels::SetPanelShowItem(TypeItems::magnet, "IconMagnet");
    // Still one child: the second pick-up reused the panel.
    EXPECT_EQ(Modules::containMesItems->children().size(), 1u);
    EXPECT_EQ(Newest()->timeUseItem, FloatPair(17, 22));
    // The animator acts on the trigger when it next updates, so a frame has to pass before the
    // state is read.
    RunFrames(1);
    EXPECT_TRUE(animator->IsInState("Opening"));
}

TEST_F(LifeCycleTest, AFloatingFigureShowsTheSignedAmountAndGoesAfterItsTime) {
    engine::ObjectTemplate figure;
    figure.name = "EffectAddPoint";
    engine::ObjectTemplate text;
    text.name = "TextXPoint";
    // The figure is built by hand with a single label, the child whose text the call has to fill
    // in.
    text.components.push_back({"Label", nlohmann::json::object()});
    figure.children.push_back(text);
    Modules::panelEffectAddPoint = &figure;
    engine::GameObject* parent = scene.CreateObject("Effects");

    RunPanels::ShowPanelEffectAddPoint(25, {10, 20, 0}, parent, 0.5f);
    ASSERT_EQ(parent->children().size(), 1u);
    engine::GameObject* copy = parent->children()[0];
    EXPECT_EQ(copy->localPosition(), glm::vec3(10, 20, 0));
    EXPECT_EQ(TextOf(copy->Find("TextXPoint")), "+25");
    // The copy must still be there after 27 frames and be gone after 33 in all. The two checks
    // bracket the half-second life and do not depend on the exact frame of removal.
    RunFrames(27);
    EXPECT_EQ(parent->children().size(), 1u);
    RunFrames(6);
    EXPECT_TRUE(parent->children().empty());

    // Boards spent during a run come back to the menu's counter as a loss.
    RunPanels::ShowPanelEffectAddPoint(-2, {0, 0, 0}, parent, 0.5f);
    // The first figure is already gone, so the sole child is the new one. A loss carries just its
    // own minus sign, with no plus put before it.
    ASSERT_EQ(parent->children().size(), 1u);
    EXPECT_EQ(TextOf(parent->children()[0]->Find("TextXPoint")), "-2");
}

TEST_F(LifeCycleTest, TheHeadStartButtonShowsItsLockWhileTheHeadStartIsLocked) {
    Modules::containButtonBuy = scene.CreateObject("ButtonBuy");
    engine::GameObject* booster = scene.CreateObject("Booster", Modules::containButtonBuy);
    // The codeItem tells the two buttons apart, and both have a child called IconLock, so a search
    // by that name alone could reach the wrong lock.
    booster->AddComponent<ButtonItemBuy>()->codeItem = "scoreBooster";
    engine::GameObject* boosterLock = scene.CreateObject("IconLock", booster);
    engine::GameObject* headStart = scene.CreateObject("HeadStart", Modules::containButtonBuy);
    headStart->AddComponent<ButtonItemBuy>()->codeItem = "headStart";
    engine::GameObject* lock = scene.CreateObject("IconLock", headStart);
    auto* lockImage = lock->AddComponent<engine::Image>();
    // The chain is a child of the lock and has no image. It shows whether the lock's children are
    // switched along with the lock's own image.
    engine::GameObject* chain = scene.CreateObject("Chain", lock);

    RunPanels::SetAllowHoverbike(false);
    EXPECT_FALSE(Modules::allowUseHoverbike);
    EXPECT_TRUE(lockImage->enabled());
    EXPECT_TRUE(chain->activeSelf());
    EXPECT_TRUE(boosterLock->activeSelf()) << "only the head-start button has a lock";

    // Unlocking disables the image component and deactivates the child object, two separate
    // switches, so both are checked.
    RunPanels::SetAllowHoverbike(true);
    EXPECT_FALSE(lockImage->enabled());
    EXPECT_FALSE(chain->activeSelf());

    // The chain is turned back on by hand as a marker: a repeated call that applied the value
    // again would hide it.
    chain->SetActive(true);
    RunPanels::SetAllowHoverbike(true);
    EXPECT_TRUE(chain->activeSelf()) << "an unchanged value touches nothing";
}

TEST_F(LifeCycleTest, TheFirstPlayBonusPaysOnceIntoTheSavedTotals) {
    Modules::bonusFirstBox = scene.CreateObject("BonusFirst");
    // The box starts hidden so that the check below proves the call showed it.
    Modules::bonusFirstBox->SetActive(false);
    Modules::totalCoin = 10;
    RunBanners::ShowBonusFirst();
    EXPECT_TRUE(Modules::bonusFirstBox->activeSelf());
    // The totals are read after the restart and not straight after the call, so they have to
    // survive it. The 10 coins at the start plus a bonus of 5000 give 5010.
    Restart();
    EXPECT_EQ(Modules::totalCoin, 5010);
    EXPECT_THAT(Modules::listSkisUnlock, ::testing::ElementsAre("001", "002"));
    EXPECT_EQ(Modules::bonusFirst, 1);

    // The second call runs with bonusFirst already at 1. ElementsAre checks the whole list, so a
    // second "002" would fail.
    RunBanners::ShowBonusFirst();
    EXPECT_THAT(Modules::listSkisUnlock, ::testing::ElementsAre("001", "002")) << "the board is given once";
}

// A banner as the main page has it: its text lines under its second child.
class Banners : public LifeCycleTest {
protected:
    engine::GameObject* Banner(const std::string& name, int lines) {
        engine::GameObject* banner = scene.CreateObject(name);
        // Creation order matters: Background must come first so that Texts is the second child,
        // where Line looks.
        scene.CreateObject("Background", banner);
        engine::GameObject* texts = scene.CreateObject("Texts", banner);
        for (int i = 0; i < lines; ++i) LabelObject("Line" + std::to_string(i), texts);
        // Hidden at first, so a test that finds the banner active knows the call under test showed
        // it.
        banner->SetActive(false);
        return banner;
    }
    // The index must be below the number of lines given to Banner, as nothing checks it:
    // Line(banner, 2) needs a banner of three lines.
    static engine::Label* Line(engine::GameObject* banner, int i) {
        return banner->children()[1]->children()[static_cast<std::size_t>(i)]->GetComponent<engine::Label>();
    }
};

TEST_F(Banners, TheBonusRoadBannerShowsUnlessOneOfAnotherKindIsShowing) {
    engine::GameObject* banner = Modules::panelTextEffectBonus = Banner("TextEffectBonus", 2);
    RunBanners::ShowMessageBonusRoad(TypeMessage::bonusRoad);
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(Line(banner, 0)->text, "BONUS");
    EXPECT_EQ(Line(banner, 1)->text, "ROAD");
    EXPECT_EQ(Line(banner, 0)->color, Colour(1, 0.59f, 0, 1));
    EXPECT_EQ(Line(banner, 1)->font, "A");
    EXPECT_EQ(Modules::oldTypeMessage, TypeMessage::bonusRoad);

    // The banner is still active from the first call. With another kind recorded as showing, the
    // marker text must survive; had the call gone through, it would read "BONUS" again.
    Line(banner, 0)->text = "other";
    Modules::oldTypeMessage = TypeMessage::lose;
    RunBanners::ShowMessageBonusRoad(TypeMessage::bonusRoad);
    EXPECT_EQ(Line(banner, 0)->text, "other");
}

// The first three fields are the arguments of the call, and the last two are what the banner must
// show afterwards.
struct WinLoseCase {
    TypeMessage type;
    std::string title;
    int bonus;
    std::string heading;  // the title line afterwards
    bool bonusLines;
};

class WinLoseBanner : public Banners, public ::testing::WithParamInterface<WinLoseCase> {};

TEST_P(WinLoseBanner, ShowsTheOutcomeAndANamedBonusWithoutPayingItAgain) {
    engine::GameObject* banner = Modules::panelTextEffectWinLose = Banner("TextEffectWinLose", 3);
    // A marker for the case whose type is neither win nor lose, where the heading must be left as
    // it was.
    Line(banner, 0)->text = "unchanged";
    Modules::totalCoin = 100;
    RunBanners::ShowMessageWinLose(GetParam().type, GetParam().title, GetParam().bonus);
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(Line(banner, 0)->text, GetParam().heading);
    // The bonus title and amount are shown or hidden together.
    for (int line : {1, 2}) EXPECT_EQ(Line(banner, line)->gameObject().activeSelf(), GetParam().bonusLines);
    if (GetParam().bonusLines) {
        EXPECT_EQ(Line(banner, 1)->text, GetParam().title);
        EXPECT_EQ(Line(banner, 2)->text, "+" + std::to_string(GetParam().bonus) + " coins");
    }
    EXPECT_EQ(Modules::totalCoin, 100) << "the streak paid the bonus when it was earned";
}

// The bonus lines need both a title and an amount above zero: 100 coins without a title, or a
// title with 0 coins, hides them. The bonusRoad row shows that they do not depend on the type,
// although the heading does.
INSTANTIATE_TEST_SUITE_P(Cases, WinLoseBanner,
                         ::testing::Values(WinLoseCase{TypeMessage::win, "", 100, "YOU WIN", false},
                                           WinLoseCase{TypeMessage::lose, "Race bonus", 50, "YOU LOSE", true},
                                           WinLoseCase{TypeMessage::win, "Race bonus", 0, "YOU WIN", false},
                                           WinLoseCase{TypeMessage::bonusRoad, "Race bonus", 20, "unchanged", true}));

TEST_F(Banners, TheTitleColourTellsWinFromLose) {
    engine::GameObject* banner = Modules::panelTextEffectWinLose = Banner("TextEffectWinLose", 3);
    // Both calls use the same banner, so the second also shows that the colour is written anew
    // over the earlier green.
    RunBanners::ShowMessageWinLose(TypeMessage::win, "", 0);
    EXPECT_EQ(Line(banner, 0)->color, Colour(0, 1, 0, 1));
    RunBanners::ShowMessageWinLose(TypeMessage::lose, "", 0);
    EXPECT_EQ(Line(banner, 0)->color, Colour(1, 0, 0, 1));
}

} // namespace
} // namespace lifecycletest
