// The save-me offer after a crash: revivals paid through the dialog at doubling prices, the
// need-keys dialog when keys are short, the ring running out, and taps that come too late.
#include "core/LocalTexts.h"
#include "flow/RunLifeCycle.h"
#include "tests/ui/RunEndFixture.h"
#include "ui/MessageBuyKeys.h"

namespace runendtest {
namespace {

class RunEndSaveMeTest : public RunEndTest {
protected:
    RunEndSaveMeTest() { Modules::bonusFirst = 1; }  // the first-play bonus is given: giving up ends the run
};

TEST_F(RunEndSaveMeTest, RevivalsThroughTheDialogCostOneTwoThenFourKeys) {
    Modules::totalKey = 9;
    for (const auto& [price, keysAfter] : {std::pair{1, 8}, {2, 6}, {4, 2}}) {
        Crash();
        Frame();
        EXPECT_EQ(Text(saveMe, "Price"), std::to_string(price));
        EXPECT_EQ(Text(saveMe, "TotalKeys"), std::to_string(keysAfter + price));
        Tap(saveMe, "ButtonSaveMe");
        EXPECT_EQ(Modules::statusGame, StatusGame::play) << price;
        EXPECT_EQ(Modules::totalKey, keysAfter);
        Seconds(0.5);  // the closing clip ends and the dialog hides
        EXPECT_FALSE(saveMe->activeSelf());
        EXPECT_FALSE(buyKeys->activeSelf());
    }
    EXPECT_EQ(Modules::timeSaveMe, 3);

    RunLifeCycle::ResetGame();  // the next run's first revival costs 1 again
    Crash();
    Frame();
    EXPECT_EQ(Text(saveMe, "Price"), "1");
    Restart();
    EXPECT_EQ(Modules::totalKey, 2) << "paid keys are saved";
}

TEST_F(RunEndSaveMeTest, WithKeysShortTheNeedKeysDialogOpensAndNothingIsPaid) {
    // What the need-keys dialog's buttons do with the keys owned when they are pressed.
    struct Case {
        const char* button;
        int keysAtPress;
        bool revived;
        int keysAfter;
    };
    for (const Case& c : {Case{"ButtonApply", 1, false, 1}, Case{"ButtonApply", 5, true, 3},
                          Case{"ButtonCancel", 5, false, 5}}) {
        SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.keysAtPress) + " keys");
        RunLifeCycle::ResetGame();
        Modules::timeSaveMe = 1;  // the second revival of the run: 2 keys
        Modules::totalKey = 1;
        mainPage->SetActive(true);
        results->SetActive(false);
        Crash();
        Frame();
        Tap(saveMe, "ButtonSaveMe");
        EXPECT_EQ(Modules::totalKey, 1);
        EXPECT_EQ(Modules::statusGame, StatusGame::over);
        ASSERT_TRUE(buyKeys->activeSelf());
        EXPECT_EQ(Text(buyKeys, "NeedKeys"), languages::LocalText("playKeyNeed") + " 2");
        EXPECT_EQ(Text(buyKeys, "TotalKeys"), "1");
        Seconds(0.5);
        EXPECT_FALSE(saveMe->activeSelf()) << "the offer closed behind the need-keys dialog";

        Modules::totalKey = c.keysAtPress;
        Tap(buyKeys, c.button);
        buyKeys->GetComponent<MessageBuyKeys>()->ButtonApply();  // a second press while it closes
        Seconds(0.5);
        EXPECT_FALSE(buyKeys->activeSelf());
        EXPECT_EQ(Modules::totalKey, c.keysAfter);
        EXPECT_EQ(Modules::statusGame, c.revived ? StatusGame::play : StatusGame::over);
        EXPECT_EQ(results->activeSelf(), !c.revived) << "a revival given up ends the run";
    }
}

TEST_F(RunEndSaveMeTest, TheRingDrainsOverThreeSecondsAndThenEndsTheRunOnce) {
    Modules::coinPlayer = 37;
    Modules::totalCoin = 500;
    Crash();
    const MessageSaveMe& offer = Offer();
    ASSERT_EQ(offer.totalTime, 150);
    const auto& ring = *slots::ChildImage(saveMe, "Cooldown");
    EXPECT_FLOAT_EQ(ring.fillAmount, 1);
    for (int step = 1; step <= 150; ++step) {
        loop.Frame(0.02);  // one physics step a frame
        ASSERT_EQ(offer.tunTime, step);
        ASSERT_NEAR(ring.fillAmount, 1 - step / 150.0f, 1e-6f);
    }
    EXPECT_TRUE(saveMe->activeSelf()) << "the ring is empty at the last step, still on offer";
    EXPECT_EQ(Modules::totalCoin, 500);

    loop.Frame(0.02);
    EXPECT_FALSE(saveMe->activeSelf());
    EXPECT_FALSE(offer.mesShow);
    EXPECT_EQ(Modules::totalCoin, 537);
    EXPECT_TRUE(results->activeSelf());
    Modules::totalKey = 10;
    saveMe->GetComponent<MessageSaveMe>()->ButtonSaveMeClick();  // too late: nothing happens
    Seconds(4);
    EXPECT_EQ(Modules::totalCoin, 537) << "the run ended once";
    EXPECT_EQ(Modules::totalKey, 10);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
}

TEST_F(RunEndSaveMeTest, PressesDuringTheClosingClipOfAPaidRevivalAreIgnored) {
    Modules::totalKey = 5;
    Crash();
    Frame();
    Tap(saveMe, "ButtonSaveMe");
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    ASSERT_TRUE(saveMe->activeSelf()) << "still closing";
    // A tap beside the dialog or a second press on the ring, delivered while it fades out.
    Offer().PanelOutsideClick();
    Offer().ButtonSaveMeClick();
    Seconds(4);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::totalKey, 4);
    EXPECT_FALSE(results->activeSelf());
    EXPECT_TRUE(mainPage->activeSelf());
}

} // namespace
} // namespace runendtest
