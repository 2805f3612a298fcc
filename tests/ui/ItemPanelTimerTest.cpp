// The power-up timer panels on their own: how long they count, when they stand still, how
// they close, and how the two columns close their gaps as 2D bodies.
#include <gmock/gmock.h>

#include "flow/LifeCycleFixture.h"
#include "engine/base/Time.h"
#include "flow/RunLifeCycle.h"
#include "ui/ItemPanelStack.h"
#include "ui/ItemPanelTemplates.h"
#include "ui/PanelShowUseItem.h"
#include "ui/RunPanels.h"

namespace itempaneltest {
namespace {

// Fixture for the timer panels without the main page: it publishes the panel templates, supplies
// the container the panels are put into and sets the state to play. The tests then drive the
// panels through RunPanels and advance the loop themselves.
class TimerPanelTest : public lifecycletest::LifeCycleTest {
protected:
    TimerPanelTest() {
        PublishTimerPanels();
        Modules::containMesItems = scene.CreateObject("MesItems");
        // With no head starts or boosters in hand, the first panel shown gets slot 0, which the
        // slot numbers and heights below rely on.
        Modules::totalHeadStart = Modules::totalScoreBooster = 0;
        Modules::statusGame = StatusGame::play;
    }
    // Gives the panel that shows the kind, new or already there. The call reads front(), so the
    // kind must really have a panel after SetPanelShowItem.
    PanelShowUseItem* Show(TypeItems kind) {
        RunPanels::SetPanelShowItem(kind, "Icon");
        return TimerPanelsOf(kind).front();
    }
    // Runs frames until `steps` more physics steps have run (a 60 Hz frame holds at most one).
    void RunSteps(int steps) {
        // The end is an absolute step number, because some frames run no physics step and a frame
        // count would fall short of the steps asked for.
        const std::int64_t until = engine::Time().stepCount + steps;
        while (engine::Time().stepCount < until) RunFrames(1);
    }
};

// The count runs in physics steps, 50 to a second, so a drawn time of 11 to 16 s gives a totalTime
// of 550 to 800.
TEST_F(TimerPanelTest, AMagnetCountsItsDrawnWholeSecondsWithTheUpgradeAndThenCloses) {
    Modules::levelUpgradeMagnet = 2;  // 5..10 s become 11..16 s
    PanelShowUseItem* panel = Show(TypeItems::magnet);
    RunFrames(1);
    EXPECT_EQ(panel->numberSlot, 0);
    EXPECT_EQ(panel->timeUseItem, FloatPair(11, 16));
    EXPECT_EQ(panel->totalTime % 50, 0) << "a whole number of seconds";
    EXPECT_GE(panel->totalTime, 550);
    EXPECT_LE(panel->totalTime, 800);

    const int total = panel->totalTime;
    // Steps already counted are subtracted. With a total of 600 and one step done, 299 more bring
    // the count to 300, where the bar is half full.
    RunSteps(total / 2 - panel->runTimeCool);
    EXPECT_NEAR(panel->imgProgressBar->fillAmount, 0.5f, 0.01f) << "the bar drains with the count";
    // Reaching the total does not close the panel yet; the step after it does, so the two sides of
    // that boundary are checked one step apart.
    RunSteps(total - panel->runTimeCool);
    EXPECT_FALSE(panel->IsEnding());
    RunSteps(1);
    EXPECT_TRUE(panel->IsEnding());
    EXPECT_EQ(panel->imgProgressBar->fillAmount, 0.0f);
    // 17 frames at 60 Hz are about 0.28 s, just short of the closing time; the three after them
    // make 0.33 s, just past it.
    RunFrames(17);
    EXPECT_EQ(Modules::containMesItems->children().size(), 1u) << "the closing lasts 0.3 s";
    RunFrames(3);
    EXPECT_TRUE(Modules::containMesItems->children().empty());
}

// A second pick-up of the same kind must reuse its panel instead of adding one, so the pointer
// from the first Show stays the one under test.
TEST_F(TimerPanelTest, TheSamePowerUpAgainRestartsTheCountEvenWhileThePanelCloses) {
    PanelShowUseItem* panel = Show(TypeItems::magnet);
    RunSteps(100);
    EXPECT_GT(panel->runTimeCool, 90);
    RunPanels::SetPanelShowItem(TypeItems::magnet, "Icon");
    EXPECT_EQ(panel->runTimeCool, 0);
    EXPECT_EQ(TimerPanels().size(), 1u);

    // Taken again in the 0.3 s of its closing: the panel stays and counts a new duration.
    panel->RemovePanel(true);
    RunSteps(2);
    ASSERT_TRUE(panel->IsEnding());
    RunPanels::SetPanelShowItem(TypeItems::magnet, "Icon");
    // One second is well past the 0.3 s closing, so a closing that was not cancelled would have
    // removed the panel by now. About 50 steps pass, hence a count above 40.
    RunFrames(60);
    ASSERT_EQ(TimerPanels().size(), 1u);
    EXPECT_FALSE(panel->IsEnding());
    EXPECT_GT(panel->runTimeCool, 40);
}

// One game situation and whether a panel of the given kind goes on counting in it.
struct FreezeCase {
    TypeItems kind;
    StatusGame status;
    bool rocket, jumper, cable;
    bool counts;
};

class TimerFreeze : public TimerPanelTest, public ::testing::WithParamInterface<FreezeCase> {};

// A counting panel must advance by exactly the 25 steps run and a frozen one by none, so a partly
// slowed count fails too.
TEST_P(TimerFreeze, OnlyTheFlightsCountOutsidePlainPlay) {
    const FreezeCase& c = GetParam();
    PanelShowUseItem* panel = Show(c.kind);
    // The panel gets its first frame in plain play. The count is read only after the situation is
    // set, so steps from this frame do not enter the difference.
    RunFrames(1);
    Modules::statusGame = c.status;
    Modules::useRocket = c.rocket;
    Modules::useJumper = c.jumper;
    Modules::useCable = c.cable;
    const int before = panel->runTimeCool;
    RunSteps(25);
    EXPECT_EQ(panel->runTimeCool - before, c.counts ? 25 : 0);
}

// The first row is the plain case that counts. Then each flag and each of two other states is
// tried alone and freezes its panel, while the last two rows show jetpack and hoverbike counting
// under conditions that stop the other kinds.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerFreeze,
    ::testing::Values(FreezeCase{TypeItems::magnet, StatusGame::play, false, false, false, true},
                      FreezeCase{TypeItems::magnet, StatusGame::play, true, false, false, false},
                      FreezeCase{TypeItems::sneaker, StatusGame::play, false, true, false, false},
                      FreezeCase{TypeItems::xpoint, StatusGame::play, false, false, true, false},
                      FreezeCase{TypeItems::hoverboard, StatusGame::flyScene, false, false, false, false},
                      FreezeCase{TypeItems::magnet, StatusGame::bonusEffect, false, false, false, false},
                      FreezeCase{TypeItems::jetpack, StatusGame::play, true, false, false, true},
                      FreezeCase{TypeItems::hoverbike, StatusGame::flyScene, false, false, true, true}));

// Two ways for a panel to go: RemovePanel clears handleContent at once but leaves the start of the
// closing to the next step, while the over state removes panels without a closing.
TEST_F(TimerPanelTest, ARemovedPanelClosesAtTheNextStepAndTheEndOfARunTakesPanelsAtOnce) {
    PanelShowUseItem* panel = Show(TypeItems::sneaker);
    RunSteps(10);
    panel->RemovePanel(false);
    EXPECT_FALSE(panel->handleContent);
    RunSteps(1);
    EXPECT_TRUE(panel->IsEnding());

    // Three steps are about 0.06 s, so the sneaker panel is still closing when the run ends. The
    // empty container therefore covers a closing panel as well as a counting one.
    Show(TypeItems::magnet);
    RunSteps(3);
    Modules::statusGame = StatusGame::over;
    RunFrames(1);
    EXPECT_TRUE(Modules::containMesItems->children().empty());
}

// Local heights of the panels, by kind.
float HeightOf(TypeItems kind) { return TimerPanelsOf(kind).front()->gameObject().localPosition().y; }

// Even slots stand on the left and odd ones on the right, 60 units a row: slot 3 is in row 1 at
// height 60, slot 4 in row 2 at 120.
TEST_F(TimerPanelTest, AClosingPanelLetsTheOnesAboveItInItsColumnDropIntoItsRow) {
    // Slots 0..4 in turn: the left column holds 0, 2, 4 and the right 1, 3.
    for (TypeItems kind : {TypeItems::sneaker, TypeItems::magnet, TypeItems::jetpack, TypeItems::xpoint,
                           TypeItems::hoverbike})
        Show(kind);
    RunFrames(30);
    EXPECT_NEAR(HeightOf(TypeItems::sneaker), 0, 2);
    EXPECT_NEAR(HeightOf(TypeItems::jetpack), 60, 2);
    EXPECT_NEAR(HeightOf(TypeItems::hoverbike), 120, 2);
    EXPECT_NEAR(HeightOf(TypeItems::xpoint), 60, 2);

    TimerPanelsOf(TypeItems::sneaker).front()->RemovePanel(false);
    // These 60 frames cover the step that starts the closing, its 0.3 s and the fall of the panels
    // above.
    RunFrames(60);
    ASSERT_TRUE(TimerPanelsOf(TypeItems::sneaker).empty());
    // A panel that drops a row gives up two slot numbers, since the slots alternate between the
    // columns: 2 becomes 0 and 4 becomes 2.
    EXPECT_EQ(TimerPanelsOf(TypeItems::jetpack).front()->numberSlot, 0);
    EXPECT_EQ(TimerPanelsOf(TypeItems::hoverbike).front()->numberSlot, 2);
    EXPECT_EQ(TimerPanelsOf(TypeItems::magnet).front()->numberSlot, 1) << "the other column keeps its slots";
    EXPECT_EQ(TimerPanelsOf(TypeItems::xpoint).front()->numberSlot, 3);
    EXPECT_NEAR(HeightOf(TypeItems::jetpack), 0, 2);
    EXPECT_NEAR(HeightOf(TypeItems::hoverbike), 60, 2);
    EXPECT_NEAR(HeightOf(TypeItems::magnet), 0, 2);
    EXPECT_NEAR(HeightOf(TypeItems::xpoint), 60, 2);
    // The drop is straight down; the panel keeps the x of the left column.
    EXPECT_EQ(TimerPanelsOf(TypeItems::jetpack).front()->gameObject().localPosition().x, -490);

    // The next panel takes the freed slot at the top of the left column.
    EXPECT_EQ(Show(TypeItems::magnet)->numberSlot, 1) << "a kind already shown restarts instead";
    // Slots 0 to 3 are taken after the drop, so the new panel gets slot 4, the third row on the
    // left.
    EXPECT_EQ(Show(TypeItems::hoverboard)->numberSlot, 4);
    RunFrames(30);
    EXPECT_NEAR(HeightOf(TypeItems::hoverboard), 120, 2);
}

// Both containers are filled before the reset, because the reset has to empty the item buttons as
// well as the timers.
TEST_F(TimerPanelTest, AfterResetGameNoPanelOrBodyIsLeftAndTheColumnsStartEmpty) {
    for (TypeItems kind : {TypeItems::sneaker, TypeItems::magnet, TypeItems::jetpack}) Show(kind);
    Modules::containButtonBuy = scene.CreateObject("ButtonBuy");
    engine::GameObject* button = scene.Instantiate(*ItemPanelTemplates().Find("panelShowBuyItems"), Modules::containButtonBuy);
    button->SetLocalPosition({0, 120, 0});
    RunFrames(10);

    RunLifeCycle::ResetGame();
    RunFrames(1);
    EXPECT_TRUE(Modules::containMesItems->children().empty());
    EXPECT_TRUE(Modules::containButtonBuy->children().empty());

    // The bodies of the old panels went too: a new panel rests on the floor, not on them.
    Modules::statusGame = StatusGame::play;
    PanelShowUseItem* panel = Show(TypeItems::xpoint);
    // Lifted one row in the left column, where the old sneaker panel stood below. A body left
    // behind would hold the new panel near 60 instead of letting it fall to 0.
    panel->gameObject().SetLocalPosition({-490, 60, 0});
    RunFrames(40);
    EXPECT_EQ(panel->numberSlot, 0);
    EXPECT_NEAR(panel->gameObject().localPosition().y, 0, 2);
}

} // namespace
} // namespace itempaneltest
