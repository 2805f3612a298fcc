// The shop: buying upgrades and single-use items through the page's buttons, the price rule,
// the caps and errors, the mystery box's way through its page, and what survives a restart.
#include "core/LocalTexts.h"
#include "engine/widgets/Widgets.h"
#include "progression/UpgradesController.h"
#include "run/PowerUps.h"
#include "tests/progression/PagesFixture.h"

namespace pagestest {
namespace {

// Buys through taps on the page's own buttons and checks the outcome in three places: the counters
// in Modules, the widgets of the row, and what a restart loads back from the store. The tests that
// buy set the coins in Modules before the page opens. Upgrade rows sit behind a tab that must be
// shown and laid out before a tap can reach them, while the item rows are tapped as soon as the
// page is open.
class ShopTest : public PagesTest {
protected:
    // Rows are named after the upgrade's code, with no offset as in ItemRow: code 0 is the jetpack
    // and code 2 the magnet.
    engine::GameObject* UpgradeRow(int code) { return shop->Find("MainCamera")->FindDescendant("panelUpgrades")->FindDescendant("Row" + std::to_string(code)); }
    // Single-use rows in code order 2, 3, 4, 5.
    engine::GameObject* ItemRow(int code) { return shop->FindDescendant("panelBuyItem")->FindDescendant("Row" + std::to_string(code - 2)); }
    // Must come before a Buy on an upgrade row: taps land at the middle of a widget, and the rows
    // have their places only after the tab's first frame.
    void ShowUpgrades() {
        Tap(shop, "TabUpgrades");
        Frame();  // laid out
    }
    void Buy(engine::GameObject* row) { Tap(row, "ButtonBuy"); }
    // Asks for visibility through all parents, so a note inside a hidden panel counts as not
    // shown.
    bool NoteShown(engine::GameObject* row) { return row->FindDescendant("Note")->activeInHierarchy(); }
    glm::vec4 NoteColour(engine::GameObject* row) { return slots::ChildLabel(row, "Note")->color; }
};

// One purchase traced through: 1000 coins less the price of 500 leave 500, level 0 becomes 1, and
// the next price doubles to 1000.
TEST_F(ShopTest, MagnetUpgradeCostsItsPriceRaisesTheLevelAndLastsLongerAfterARestart) {
    Modules::totalCoin = 1000;
    Open(shop);
    ShowUpgrades();
    engine::GameObject* magnet = UpgradeRow(2);
    EXPECT_EQ(Text(magnet, "Price"), "500");
    EXPECT_EQ(Text(magnet, "LevelText"), "0/10");

    // Drops what has played so far, so the count of one below belongs to this tap alone.
    engine::audio::ClearPlayed();
    Buy(magnet);
    EXPECT_EQ(BuySounds(), 1);
    EXPECT_EQ(Modules::totalCoin, 500);
    EXPECT_EQ(Modules::levelUpgradeMagnet, 1);
    EXPECT_EQ(Text(magnet, "Price"), "1000");
    EXPECT_EQ(Text(magnet, "LevelText"), "1/10");
    // The bar is filled by level over the ten levels: 1 / 10 = 0.1.
    EXPECT_FLOAT_EQ(slots::ChildImage(magnet, "Level")->fillAmount, 0.1f);
    Seconds(1.0);
    EXPECT_EQ(Text(shop, "Coins"), "500") << "the counter counts to the new total";

    // Nothing here saves by hand. Restart resets Modules and loads the store again, so the values
    // below survive only if the purchase itself wrote them.
    Restart();
    EXPECT_EQ(Modules::totalCoin, 500);
    EXPECT_EQ(Modules::levelUpgradeMagnet, 1);
    EXPECT_EQ(UpgradePrice(Modules::levelUpgradeMagnet, 256000), 1000);
    // The next magnet's duration range: both ends 3 s longer than the base (5, 10).
    EXPECT_EQ(GetTimeItemUse(TypeItems::magnet), FloatPair(8, 13));
}

// The price is 500 doubled once per level: level 9 gives 500 * 512 = 256000, exactly the cap, so
// levels 10 and 11 are the first that the cap holds down.
TEST_F(ShopTest, UpgradePricesDoubleEveryLevelUpToTheCap) {
    const int expected[] = {500, 1000, 2000, 4000, 8000, 16000, 32000, 64000, 128000, 256000, 256000, 256000};
    for (int level = 0; level < static_cast<int>(std::size(expected)); ++level)
        EXPECT_EQ(UpgradePrice(level, 256000), expected[level]) << "level " << level;
    // Sixty doublings of 500 do not fit even in 64 bits, so the cap has to hold without the full
    // product being computed.
    EXPECT_EQ(UpgradePrice(60, 256000), 256000) << "far past the last level the cap still holds";
}

TEST_F(ShopTest, UpgradeErrorsCheckCoinsFirstSpendNothingAndClearAfterASecond) {
    struct Case {
        int level, coins;
        std::string message;
        int levelAfter, coinsAfter;
    };
    const Case cases[] = {
        {10, 100, languages::LocalText("shopNotEnough"), 10, 100},        // at the top and short of coins: coins first
        {10, 300000, languages::LocalText("shopMaxLevel"), 10, 300000},    // at the top with coins
        {3, 3999, languages::LocalText("shopNotEnough"), 3, 3999},        // one coin short of 4000
        {9, 256000, "", 10, 0},                  // exactly enough for the last level
    };
    // Level and coins are set before the page opens, as the row is filled from them. The
    // successful case stands last because the checks after the loop expect its level 10 and 0
    // coins in the store.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Modules::levelUpgradeRocket = c.level;
        Modules::totalCoin = c.coins;
        Open(shop);
        ShowUpgrades();
        engine::GameObject* jetpack = UpgradeRow(0);
        Buy(jetpack);
        EXPECT_EQ(Modules::levelUpgradeRocket, c.levelAfter);
        EXPECT_EQ(Modules::totalCoin, c.coinsAfter);
        // An empty message marks the case where the purchase goes through.
        if (c.message.empty()) {
            EXPECT_FALSE(NoteShown(jetpack));
            EXPECT_EQ(Text(jetpack, "LevelText"), "10/10");
            continue;
        }
        EXPECT_TRUE(NoteShown(jetpack));
        // The error note takes the level bar's place in the row, so one is hidden while the other
        // shows.
        EXPECT_FALSE(jetpack->FindDescendant("LevelBar")->activeSelf());
        EXPECT_EQ(Text(jetpack, "Note"), c.message);
        EXPECT_EQ(NoteColour(jetpack), glm::vec4(0.9f, 0.12f, 0.12f, 1));
        // Just past the one second an error stays up.
        Seconds(1.1);
        EXPECT_FALSE(NoteShown(jetpack));
        EXPECT_TRUE(jetpack->FindDescendant("LevelBar")->activeSelf());
    }
    Restart();
    EXPECT_EQ(Modules::levelUpgradeRocket, 10) << "the last level bought was saved";
    EXPECT_EQ(Modules::totalCoin, 0);
}

// Starts at the cap of 10 with exactly the price in coins, so only the cap can be the reason for
// the first refusal.
TEST_F(ShopTest, SingleUseItemsStopAtTheirCapAndExactCoinsLeaveNothing) {
    Modules::totalHeadStart = 10;
    Modules::totalCoin = 2000;
    Open(shop);
    engine::GameObject* headStart = ItemRow(4);
    EXPECT_EQ(Text(headStart, "Price"), "2000");
    EXPECT_EQ(Text(headStart, "Note"), "Total: 10");
    Buy(headStart);
    // An item row has one Note label for both the total and the error, so the text and the colour
    // must both come back afterwards.
    EXPECT_EQ(Text(headStart, "Note"), languages::LocalText("shopMaxNumber"));
    EXPECT_EQ(NoteColour(headStart), glm::vec4(0.9f, 0.12f, 0.12f, 1));
    EXPECT_EQ(Modules::totalHeadStart, 10);
    EXPECT_EQ(Modules::totalCoin, 2000) << "nothing is spent at the cap";
    Seconds(1.1);
    EXPECT_EQ(Text(headStart, "Note"), "Total: 10");
    EXPECT_NE(NoteColour(headStart), glm::vec4(0.9f, 0.12f, 0.12f, 1));

    // Lowered by hand with the page still open; the 2000 coins are those the refused purchase left
    // alone.
    Modules::totalHeadStart = 4;
    Buy(headStart);
    EXPECT_EQ(Modules::totalHeadStart, 5);
    EXPECT_EQ(Modules::totalCoin, 0) << "exactly enough coins leaves none";
    EXPECT_EQ(Text(headStart, "Note"), "Total: 5");
    // Five is well below the cap, so this refusal can come only from the empty purse.
    Buy(headStart);
    EXPECT_EQ(Text(headStart, "Note"), languages::LocalText("shopNotEnough"));
    EXPECT_EQ(Modules::totalHeadStart, 5);

    Restart();
    EXPECT_EQ(Modules::totalHeadStart, 5);
    EXPECT_EQ(Modules::totalCoin, 0);
}

TEST_F(ShopTest, ThePricePaidIsTheContentsNumberNotTheLabel) {
    Modules::totalCoin = 1500;
    Open(shop);
    engine::GameObject* board = ItemRow(2);
    slots::ChildLabel(board, "Price")->text = "";  // an empty label must not make the board free
    Buy(board);
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::totalSkis, 6);
}

TEST_F(ShopTest, TheMysteryBoxOpensOnItsPageWhichReturnsToTheShop) {
    Modules::totalCoin = 5000;
    Open(shop);
    // The box costs 3000, which leaves 2000 of the 5000 coins.
    Buy(ItemRow(3));
    EXPECT_EQ(Modules::totalCoin, 2000);
    EXPECT_EQ(Modules::nextPageOpenBox, "ShopItems");
    EXPECT_TRUE(openBox->activeSelf());
    EXPECT_FALSE(shop->activeSelf());
    EXPECT_EQ(Text(openBox, "Coins"), "2000");
    EXPECT_EQ(Text(openBox, "Boxes"), "0") << "a bought box is not one of a run's boxes";

    // The same widget is tapped twice: the first tap opens the box, and once the prize is shown
    // the second one leaves the page.
    Tap(openBox, "Status");
    Seconds(1.1);
    EXPECT_TRUE(openBox->FindDescendant("Prize")->activeSelf());
    EXPECT_EQ(Modules::totalMysteryBox, 0);
    // Read after the prize is out, so the checks below hold whether or not the prize was coins.
    const int coins = Modules::totalCoin;
    Tap(openBox, "Status");
    EXPECT_TRUE(shop->activeSelf()) << "the box page goes back to the shop";
    EXPECT_FALSE(openBox->activeSelf());
    EXPECT_EQ(Text(shop, "Coins"), std::to_string(coins));
    Restart();
    EXPECT_EQ(Modules::totalCoin, coins);
}

TEST_F(ShopTest, HomeAndRankLeaveThePage) {
    Open(shop);
    Tap(shop, "ButtonRank");
    EXPECT_TRUE(results->activeSelf());
    EXPECT_FALSE(shop->activeSelf());
    // Open hides only the main page, so the results page must be put away by hand or it would stay
    // active beside the shop.
    results->SetActive(false);
    Open(shop);
    Tap(shop, "ButtonHome");
    EXPECT_TRUE(mainPage->activeSelf());
    EXPECT_FALSE(shop->activeSelf());
}

} // namespace
} // namespace pagestest
