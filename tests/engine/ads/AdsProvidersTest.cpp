// The advert providers on their own: the script's text form, and the house adverts' timing
// (an interstitial closable only after its countdown, a video that pays only at its end),
// with every event taken from the queue on this thread.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ads/AdsScript.h"
#include "engine/ads/HouseAds.h"

namespace {

using engine::ads::Event;
using engine::ads::EventKind;
using engine::ads::Format;

TEST(AdsScriptTest, ScriptsThatDoNotReadAreRefusedWithTheirPart) {
    const char* bad[] = {"load", "load=-1", "load=abc", "watch=1e9", "rewarded=watched,maybe", "interstitial=",
                         "colour=blue", "load=0.5;;watch=1"};
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(engine::ads::ParseAdsScript(text, error)) << text;
        EXPECT_NE(error.find("ads script"), std::string::npos) << text;
    }
    std::string error;
    const auto script = engine::ads::ParseAdsScript("load=0.25;rewarded=fail,closed", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->loadSeconds, 0.25);
    EXPECT_EQ(script->watchSeconds, 2);
    EXPECT_EQ(script->rewardedVideo, (std::vector{engine::ads::Outcome::failed, engine::ads::Outcome::closedEarly}));
}

// Records what the house advert page would draw.
class ViewLog : public engine::ads::HouseAdView {
public:
    void Open(const std::string& card, Format) override { cards.push_back(card); }
    void Tick(double, bool canClose) override { closable = canClose; }
    void Close() override { closed += 1; }
    std::vector<std::string> cards;
    bool closable = false;
    int closed = 0;
};

class HouseAdsTest : public ::testing::Test {
protected:
    HouseAdsTest() { ads.SetView(&view); }
    // The provider advanced as the loop does, the events it raised collected.
    void Until(double time) {
        for (; now < time; now += 1.0 / 60.0) {
            ads.Advance(now);
            for (const Event& event : engine::ads::Events().TakeAll()) events.push_back(event);
        }
    }
    std::vector<EventKind> Kinds(Format format) const {
        std::vector<EventKind> out;
        for (const Event& event : events)
            if (event.format == format) out.push_back(event.kind);
        return out;
    }
    ViewLog view;
    engine::ads::HouseAds ads{{"jetpack", "boards"}, engine::ads::HouseAdTiming{0.3, 3, 15}};
    std::vector<Event> events;
    double now = 0;
};

TEST_F(HouseAdsTest, AnInterstitialClosesOnlyAfterItsCountdown) {
    ads.Load(Format::interstitial);
    Until(0.5);
    ASSERT_TRUE(ads.IsLoaded(Format::interstitial));
    ads.Show(Format::interstitial);
    Until(2);
    EXPECT_FALSE(view.closable);
    ads.CloseClicked();
    EXPECT_TRUE(ads.showing()) << "the countdown still runs";
    ads.Load(Format::interstitial);  // the next one loads while this one shows
    Until(3.6);
    EXPECT_TRUE(ads.IsLoaded(Format::interstitial));
    EXPECT_TRUE(view.closable);
    ads.CloseClicked();
    Until(3.7);
    EXPECT_EQ(view.closed, 1);
    EXPECT_EQ(Kinds(Format::interstitial),
              (std::vector{EventKind::loaded, EventKind::opened, EventKind::loaded, EventKind::closed}));
    EXPECT_EQ(view.cards, (std::vector<std::string>{"jetpack"}));
}

TEST_F(HouseAdsTest, AVideoPaysAtItsEndAndNotWhenClosedEarly) {
    ads.Load(Format::rewardedVideo);
    Until(0.5);
    ads.Show(Format::rewardedVideo);
    Until(5);
    ads.CloseClicked();  // closed early
    Until(5.1);
    ads.Load(Format::rewardedVideo);
    Until(5.5);
    ads.Show(Format::rewardedVideo);
    Until(21);
    EXPECT_FALSE(ads.showing());
    const std::vector<EventKind> kinds = Kinds(Format::rewardedVideo);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), EventKind::rewarded), 1);
    EXPECT_EQ(kinds.back(), EventKind::closed);
    EXPECT_EQ(view.cards, (std::vector<std::string>{"jetpack", "boards"})) << "the cards in turn";
}

} // namespace
