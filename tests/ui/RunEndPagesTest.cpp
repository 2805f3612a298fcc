// After the save-me offer: the first-play bonus once per installation, the results page with
// the run's score and coins, the mystery-box stand-in, and the results page's way back.
#include <algorithm>

#include "core/SaveLoadData.h"
#include "core/SlotHelpers.h"
#include "engine/ads/AdsScript.h"
#include "engine/widgets/Widgets.h"
#include "services/ADSController.h"
#include "engine/anim/Animation.h"
#include "run/HeroAnimation.h"
#include "run/HeroController.h"
#include "core/LocalTexts.h"
#include "tests/ui/RunEndFixture.h"
#include "ui/DialogBox.h"
#include "ui/MessageBonusFirst.h"

namespace runendtest {
namespace {

class RunEndPagesTest : public RunEndTest {
protected:
    // A run that ended below the best score (100), declined with a tap beside the dialog.
    void DeclineRun(float score, int coins) {
        Modules::scorePlayer = score;
        Modules::coinPlayer = coins;
        Crash();
        Frame();
        TapAt({20, 20});
    }
    static int Count(const StringList& list, const std::string& value) {
        return static_cast<int>(std::count(list.begin(), list.end(), value));
    }
};

TEST_F(RunEndPagesTest, DecliningShowsTheResultsPageCountingUpTheRunsScoreAndCoins) {
    Modules::bonusFirst = 1;
    Modules::totalCoin = 1000;
    Modules::totalKey = 3;
    DeclineRun(80.4f, 42);
    ASSERT_TRUE(results->activeSelf());
    EXPECT_FALSE(mainPage->activeSelf());
    EXPECT_FALSE(saveMe->activeSelf());
    EXPECT_EQ(Text(results, "Coins"), "1042");
    EXPECT_EQ(Text(results, "Keys"), "3");
    EXPECT_FALSE(Modules::showScorePlay) << "the page took the run's result";

    Seconds(0.5);
    const int halfway = std::stoi(Text(results, "ScoreValue"));
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 80);
    Seconds(1.0);
    EXPECT_EQ(Text(results, "ScoreValue"), "80");
    EXPECT_EQ(Text(results, "CoinValue"), "42");

    // The hero stands on the page stunned, as a menu model without a body.
    const PageResults& page = ResultsPage();
    ASSERT_TRUE(page.mainCharacter);
    EXPECT_EQ(page.mainCharacter->parent(), results->FindDescendant("Stage"));
    const auto* hero = page.mainCharacter->GetComponent<HeroController>();
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->idHero, Modules::codeHeroUse);
    EXPECT_EQ(hero->onlyShowMenu, 2);
    EXPECT_TRUE(hero->aniHero->IsPlaying(hero->aniOhNoMenu));
    EXPECT_FALSE(page.mainCharacter->GetComponent<engine::Rigidbody>());

    // Opened again from the menu: the best score and the coins owned, one hero, idling.
    ResultsPage().CallStart();
    Seconds(1.5);
    EXPECT_EQ(Text(results, "ScoreValue"), "100");
    EXPECT_EQ(Text(results, "CoinValue"), "1042");
    int heroes = 0;
    for (const engine::GameObject* child : results->FindDescendant("Stage")->children())
        heroes += child->GetComponent<HeroController>() ? 1 : 0;
    EXPECT_EQ(heroes, 1);
    const auto* idling = ResultsPage().mainCharacter->GetComponent<HeroController>();
    const auto& idleClips = idling->clips[static_cast<std::size_t>(TypeAniRun::idleMenu)];
    ASSERT_FALSE(idleClips.empty());
    EXPECT_TRUE(idling->aniHero->IsPlaying(idleClips.front()));

    BackKey();  // as Home
    EXPECT_FALSE(results->activeSelf());
    EXPECT_TRUE(mainPage->activeSelf());
}

// Double coins after a run: the button blinks; a video closed early pays nothing; one watched
// to the end pays the run's coins once more, saved at once, and the button goes quiet. Opened
// from the menu the button offers nothing.
TEST_F(RunEndPagesTest, DoubleCoinsPayTheRunsCoinsAgainForAWatchedVideoOnly) {
    ADSController::Instance().Reset();
    RegisterAdsController();
    std::string error;
    engine::ads::UseProvider(std::make_unique<engine::ads::ScriptedAds>(
        *engine::ads::ParseAdsScript("load=0.2;watch=1;rewarded=closed,watched", error)));
    Modules::bonusFirst = 1;
    Modules::totalCoin = 1000;
    DeclineRun(80.4f, 42);
    ASSERT_TRUE(results->activeSelf());
    auto* button = results->FindDescendant("ButtonDoubleCoin")->GetComponent<engine::Button>();
    EXPECT_TRUE(button->interactable);
    const auto colour = [&] { return results->FindDescendant("ButtonDoubleCoin")->GetComponent<engine::Image>()->color; };
    const glm::vec4 first = colour();
    Seconds(0.55);
    EXPECT_NE(colour(), first) << "it blinks";
    EXPECT_EQ(Text(results, "DoubleCaption"), languages::LocalText("topDoubleCoin"));

    Tap(results, "ButtonDoubleCoin");  // closed early
    Seconds(2);
    EXPECT_EQ(Modules::totalCoin, 1042);
    EXPECT_TRUE(button->interactable);
    Tap(results, "ButtonDoubleCoin");  // watched
    Seconds(2);
    EXPECT_EQ(Modules::totalCoin, 1084);
    EXPECT_EQ(Text(results, "Coins"), "1084");
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "1084") << "saved at once";
    Seconds(1.5);
    EXPECT_EQ(Text(results, "CoinValue"), "84");
    Tap(results, "ButtonDoubleCoin");
    Seconds(2);
    EXPECT_EQ(Modules::totalCoin, 1084) << "paid once";

    ResultsPage().CallStart();  // from the menu
    EXPECT_FALSE(button->interactable);
    engine::ads::UseProvider(nullptr);
    ADSController::Instance().Reset();
}

TEST_F(RunEndPagesTest, TheFirstGiveUpOfAnInstallationPaysTheBonusOnceAndNeverAfterARestart) {
    ASSERT_EQ(Modules::bonusFirst, 0);
    const int coinsAtStart = Modules::totalCoin;
    ASSERT_EQ(Count(Modules::listSkisUnlock, "002"), 0);

    DeclineRun(10, 7);
    ASSERT_TRUE(bonusFirst->activeSelf());
    EXPECT_FALSE(results->activeSelf()) << "the run ends when the box closes";
    EXPECT_EQ(Modules::totalCoin, coinsAtStart + 5000);
    EXPECT_EQ(Count(Modules::listSkisUnlock, "002"), 1);
    Seconds(0.5);
    Tap(bonusFirst, "ButtonCloseBox");
    bonusFirst->GetComponent<MessageBonusFirst>()->ButtonCloseBox();  // a second press while it closes
    Seconds(0.5);
    EXPECT_FALSE(bonusFirst->activeSelf());
    EXPECT_TRUE(results->activeSelf());
    EXPECT_EQ(Modules::totalCoin, coinsAtStart + 5007) << "the run ended once";

    Restart();  // the bonus was saved with the coins and the board
    EXPECT_EQ(Modules::bonusFirst, 1);
    EXPECT_EQ(Modules::totalCoin, coinsAtStart + 5007);
    EXPECT_EQ(Count(Modules::listSkisUnlock, "002"), 1);
    results->SetActive(false);
    mainPage->SetActive(true);
    DeclineRun(10, 3);
    EXPECT_FALSE(bonusFirst->activeSelf());
    EXPECT_TRUE(results->activeSelf());
    EXPECT_EQ(Modules::totalCoin, coinsAtStart + 5010);
    EXPECT_EQ(Count(Modules::listSkisUnlock, "002"), 1);
}

TEST_F(RunEndPagesTest, TwoBoxesFromARunOpenWithTheirTapsAndLeadToTheResultsPage) {
    Modules::bonusFirst = 1;
    Modules::totalMysteryBox = 2;
    Modules::nextPageOpenBox = "ShopItems";  // left by a box bought in the shop before this run
    DeclineRun(50, 12);
    ASSERT_TRUE(openBox->activeSelf());
    EXPECT_FALSE(results->activeSelf());
    EXPECT_EQ(Text(openBox, "Boxes"), "2");
    EXPECT_EQ(Text(openBox, "Status"), languages::LocalText("otherTapOpen"));
    Seconds(0.3);
    const auto owned = [] {
        return static_cast<long long>(Modules::totalCoin) + Modules::totalKey + Modules::totalSkis +
               Modules::totalHeadStart + Modules::totalScoreBooster;
    };
    for (int box = 1; box <= 2; ++box) {
        const long long before = owned();
        TapAt({240, 400});  // opens the box
        EXPECT_FALSE(openBox->FindDescendant("Prize")->activeSelf());
        TapAt({240, 400});  // held off while it opens
        Seconds(0.6);
        EXPECT_TRUE(openBox->FindDescendant("Prize")->activeSelf()) << "box " << box;
        EXPECT_EQ(Modules::totalMysteryBox, 2 - box);
        EXPECT_EQ(Text(openBox, "Status"), languages::LocalText("otherTapContinue"));
        EXPECT_GT(owned(), before) << "box " << box << " paid its prize";
        EXPECT_EQ(Text(openBox, "Boxes"), std::to_string(3 - box)) << "the counter keeps the value the box started with";
        TapAt({240, 400});  // still held off: no second prize from a quick double tap
        EXPECT_EQ(Modules::totalMysteryBox, 2 - box);
        Seconds(0.5);
        if (box == 1) {
            TapAt({240, 400});  // the next box
            EXPECT_EQ(Text(openBox, "Boxes"), "1");
            EXPECT_TRUE(openBox->activeSelf());
        }
    }
    TapAt({240, 400});
    EXPECT_FALSE(openBox->activeSelf());
    ASSERT_TRUE(results->activeSelf());
    Seconds(1.5);
    EXPECT_EQ(Text(results, "ScoreValue"), "50") << "still the run's result";
    EXPECT_EQ(Text(results, "CoinValue"), "12");

    // A box from the shop goes back to the shop; the back key taps like a finger.
    engine::GameObject* shop = scene.CreateObject("Shop", mainPage->parent());
    Modules::containShopItem = shop;
    shop->SetActive(false);
    results->SetActive(false);
    Modules::nextPageOpenBox = "ShopItems";
    openBox->SetActive(true);
    slots::CallOn(openBox->Find("MainCamera"), "CallStart");
    BackKey();
    Seconds(1.1);
    EXPECT_TRUE(openBox->activeSelf()) << "the first press opened the box";
    BackKey();
    EXPECT_FALSE(openBox->activeSelf());
    EXPECT_TRUE(shop->activeSelf());
    EXPECT_FALSE(results->activeSelf());
}

} // namespace
} // namespace runendtest
