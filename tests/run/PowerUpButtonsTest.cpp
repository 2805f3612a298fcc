// The in-run head-start and score-booster buttons on a running hero: what a press spends,
// saves and starts, when a press does nothing, the first-run guide's last step, and the
// spent button giving its place to the other.
#include <gmock/gmock.h>

#include "RunFixture.h"
#include "engine/widgets/Widgets.h"
#include "ui/ButtonItemBuy.h"
#include "ui/ItemPanelTemplates.h"
#include "ui/PanelShowUseItem.h"
#include "ui/RunPanels.h"

namespace runtest {
namespace {

// A long road and the containers that the buttons and timer panels are put in. Both button
// pointers stay null until CreateButtons makes them, and a count of 0 leaves its button null.
class ItemButtons : public RunTest {
protected:
    ItemButtons() {
        itempaneltest::PublishTimerPanels();
        Modules::containMesItems = scene.CreateObject("MesItems");
        Modules::containButtonBuy = scene.CreateObject("ButtonBuy");
        // Forty pieces of 40 reach from depth -20 to 1580, enough road for a ride at raised speed.
        for (int i = 0; i < 40; ++i) AddSegment(-20 + 40.0f * static_cast<float>(i), 40);
    }
    // The buttons as the main page lays them out at the start of a run.
    void CreateButtons(int headStarts, int boosters) {
        Modules::totalHeadStart = headStarts;
        Modules::totalScoreBooster = boosters;
        // The starting counts are saved as well, so a later load gives these numbers back unless a
        // press has saved others.
        Modules::SaveHeadStart();
        Modules::SaveScoreBooster();
        float y = 0;
        // The comma keeps both steps under the condition: the booster sits at 120 above a
        // head-start button, and at 0 when there is none.
        if (headStarts >= 1) headStart = Button("headStart", headStarts, y), y = 120;
        if (boosters >= 1) booster = Button("scoreBooster", boosters, y);
        StartRun();
        RunFrames(2);
    }
    ButtonItemBuy* Button(const std::string& code, int count, float y) {
        engine::GameObject* copy =
            scene.Instantiate(*itempaneltest::ItemPanelTemplates().Find("panelShowBuyItems"), Modules::containButtonBuy);
        copy->SetLocalPosition({0, y, 0});
        auto* button = copy->GetComponent<ButtonItemBuy>();
        // The copies come from one shared template, so this code is what tells a head-start button
        // from a booster.
        button->codeItem = code;
        copy->Find("Number")->GetComponent<engine::Label>()->text = std::to_string(count);
        return button;
    }
    static std::string Number(const ButtonItemBuy* button) {
        return button->gameObject().Find("Number")->GetComponent<engine::Label>()->text;
    }
    // The totals as the next start-up reads them back.
    static int SavedHeadStarts() {
        // Loading overwrites the totals in Modules with the saved ones, so call this after the
        // checks on the values in memory.
        Modules::LoadDataSave();
        return Modules::totalHeadStart;
    }
    void Press(ButtonItemBuy* button) { button->gameObject().GetComponent<engine::Button>()->Click(); }

    ButtonItemBuy* headStart = nullptr;
    ButtonItemBuy* booster = nullptr;
};

TEST_F(ItemButtons, AHeadStartPressRidesTheHoverbikeAndSavesTheCount) {
    CreateButtons(2, 1);
    EXPECT_EQ(Number(headStart), "2");
    EXPECT_EQ(Number(booster), "1");

    Press(headStart);
    EXPECT_EQ(Number(headStart), "1");
    EXPECT_TRUE(Modules::useCable);
    EXPECT_EQ(TimerPanelsOf(TypeItems::hoverbike).size(), 1u);
    // The ride needs time to climb; by now it must have levelled off at height 20.
    RunSeconds(3);
    EXPECT_NEAR(HeroY(), 20, 0.01);

    Press(booster);
    EXPECT_EQ(Number(booster), "0");
    EXPECT_EQ(Modules::xPointPlayer, 2);
    EXPECT_EQ(Modules::totalScoreBooster, 0);
    // Read back from the save, which shows that the press itself stored the count of 1 and did not
    // just lower it in memory.
    EXPECT_EQ(SavedHeadStarts(), 1);
}

TEST_F(ItemButtons, TheLastHeadStartClosesItsButtonAndTheBoosterDropsIntoItsPlace) {
    CreateButtons(1, 1);
    RunFrames(20);
    // While the head-start button is open the booster keeps its upper place; once that button has
    // closed it moves from 120 down to 0.
    EXPECT_NEAR(booster->gameObject().localPosition().y, 120, 2);
    Press(headStart);
    EXPECT_EQ(Number(headStart), "0");
    EXPECT_EQ(Modules::totalHeadStart, 0);
    RunSeconds(1);
    EXPECT_FALSE(headStart->gameObject().activeSelf());
    EXPECT_NEAR(booster->gameObject().localPosition().y, 0, 2);

    Modules::totalHeadStart = 0;
    // The object still exists though it is hidden, so it can be clicked; the total must stay at 0
    // and not turn negative.
    Press(headStart);
    EXPECT_EQ(Modules::totalHeadStart, 0) << "a spent button changes nothing";
}

// One reason for a head-start press to be refused. `why` goes into the failure messages, and the
// other fields are set after the buttons are created.
struct RefusedCase {
    const char* why;
    StatusGame status;
    bool hoverbikeAllowed;
    bool guide;
};

class RefusedPress : public ItemButtons, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPress, KeepsTheItemAndStartsNothing) {
    CreateButtons(2, 2);
    Modules::statusGame = GetParam().status;
    RunPanels::SetAllowHoverbike(GetParam().hoverbikeAllowed);
    if (GetParam().guide) {
        Modules::gameGuide = "YES";
        // Step 3 comes before step 5, the one at which the guide accepts a head start.
        Modules::stepGuide = 3;
    }
    Press(headStart);
    EXPECT_EQ(Modules::totalHeadStart, 2) << GetParam().why;
    EXPECT_FALSE(Modules::useCable) << GetParam().why;
    EXPECT_EQ(Number(headStart), "2");
    // A locked hoverbike holds back the head start alone, so the booster is pressed just in the
    // cases where the state or the guide should refuse it too.
    if (GetParam().guide || GetParam().status != StatusGame::play) {
        Press(booster);
        EXPECT_EQ(Modules::totalScoreBooster, 2) << GetParam().why;
        EXPECT_EQ(Modules::xPointPlayer, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedPress,
                         ::testing::Values(RefusedCase{"not in play", StatusGame::bonusEffect, true, false},
                                           RefusedCase{"hoverbike locked", StatusGame::play, false, false},
                                           RefusedCase{"guide before its last step", StatusGame::play, true, true}));

TEST_F(ItemButtons, AtTheGuidesLastStepTheHeadStartEndsTheGuide) {
    Modules::panelGameGuide = scene.CreateObject("GameGuide");
    engine::GameObject* text = scene.CreateObject("TextGuide", Modules::panelGameGuide);
    auto* label = text->AddComponent<engine::Label>();
    auto* icon = scene.CreateObject("IconItemBuy", Modules::panelGameGuide)->AddComponent<engine::Image>();
    CreateButtons(1, 1);
    Modules::gameGuide = "YES";
    Modules::stepGuide = 5;

    // The booster goes first, while the guide is still at step 5. After the head start has ended
    // the guide this press would no longer show that the guide blocks it.
    Press(booster);
    EXPECT_EQ(Modules::totalScoreBooster, 1) << "the booster waits for the guide to end";
    Press(headStart);
    EXPECT_EQ(Modules::stepGuide, 6);
    EXPECT_EQ(Modules::gameGuide, "NO");
    EXPECT_THAT(label->text, ::testing::HasSubstr("Gorgeous moves!"));
    EXPECT_FALSE(icon->enabled());
    EXPECT_TRUE(Modules::useCable);
    // The two waits bracket the closing: the panel is still up 0.9 s after the press and gone by
    // 1.1 s.
    RunSeconds(0.9);
    EXPECT_TRUE(Modules::panelGameGuide->activeSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(Modules::panelGameGuide->activeSelf());
    // Reloading replaces the value in memory, so the "NO" below can come from nowhere but the
    // save.
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::gameGuide, "NO") << "saved";
}

} // namespace
} // namespace runtest
