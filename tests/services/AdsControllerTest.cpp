// The advert controller's state machines against the scripted provider: loads asked for once,
// the interstitial's pacing, one reward per video watched to the end, failures told to the
// requester, and events raised on the provider's thread reaching game state on the main one.
#include <gtest/gtest.h>

#include <thread>

#include "core/Modules.h"
#include "engine/ads/AdsScript.h"
#include "flow/RunLifeCycle.h"
#include "services/ADSController.h"

namespace {

using engine::ads::Format;

// The scripted provider, counting its loads and shows and where it raised its events.
class CountingAds : public engine::ads::ScriptedAds {
public:
    using ScriptedAds::ScriptedAds;
    void Load(Format format) override {
        loads[format == Format::interstitial ? 0 : 1] += 1;
        ScriptedAds::Load(format);
    }
    void Show(Format format) override {
        shows[format == Format::interstitial ? 0 : 1] += 1;
        ScriptedAds::Show(format);
    }
    int loads[2] = {0, 0};
    int shows[2] = {0, 0};
};

class AdsControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Modules::Reset();
        ADSController::Instance().Reset();
        RegisterAdsController();
    }
    void TearDown() override {
        engine::ads::UseProvider(nullptr);
        ADSController::Instance().Reset();
        Modules::Reset();
    }
    CountingAds& Use(const std::string& script) {
        std::string error;
        auto provider = std::make_unique<CountingAds>(*engine::ads::ParseAdsScript(script, error));
        CountingAds& ads = *provider;
        engine::ads::UseProvider(std::move(provider));
        return ads;
    }
    // Frames of the unscaled clock, as the game loop runs them.
    void Seconds(double seconds) {
        for (const double end = now_ + seconds; now_ < end;) engine::ads::Update(now_ += 1.0 / 60.0);
    }
    ADSController& ads = ADSController::Instance();
    double now_ = 0;
};

TEST_F(AdsControllerTest, TwoPressesWhileTheVideoLoadsStartOneLoadAndTheLastCallbackHearsTheReward) {
    CountingAds& provider = Use("load=1;watch=2;rewarded=watched");
    std::vector<bool> first, second;
    ads.RequestRewardBasedVideo(true, [&](bool done) { first.push_back(done); });
    Seconds(0.5);
    ads.RequestRewardBasedVideo(true, [&](bool done) { second.push_back(done); });
    EXPECT_EQ(provider.loads[1], 1);
    EXPECT_EQ(ads.rewardState, AdsState::Loading);
    Seconds(0.6);  // loaded: shown at once
    EXPECT_EQ(provider.shows[1], 1);
    EXPECT_EQ(ads.rewardState, AdsState::None);
    Seconds(2.1);
    EXPECT_TRUE(first.empty()) << "the newer request took the callback over";
    EXPECT_EQ(second, (std::vector<bool>{false, true})) << "available, then earned once";
}

TEST_F(AdsControllerTest, AVideoClosedEarlyPaysNothingAndAFailedLoadIsToldAndRetried) {
    CountingAds& provider = Use("load=0.5;watch=2;rewarded=closed,fail,watched");
    int rewards = 0, told = 0;
    const auto handler = [&](bool done) { done ? ++rewards : ++told; };
    ads.RequestRewardBasedVideo(true, handler);
    Seconds(3);
    EXPECT_EQ(rewards, 0) << "closed before its end";
    ads.RequestRewardBasedVideo(true, handler);
    Seconds(1);
    EXPECT_EQ(ads.rewardState, AdsState::Error);
    EXPECT_EQ(told, 2);  // loaded once, failed once
    ads.RequestRewardBasedVideo(true, handler);
    Seconds(3);
    EXPECT_EQ(provider.loads[1], 3) << "an error loads again";
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdsControllerTest, AVideoLoadedWithoutAutoShowIsShownByTheNextRequestWithIt) {
    CountingAds& provider = Use("load=0.5;watch=1");
    ads.RequestRewardBasedVideo(false, [](bool) {});
    Seconds(1);
    EXPECT_EQ(ads.rewardState, AdsState::Loaded);
    ads.RequestRewardBasedVideo(false, [](bool) {});  // asked again, still without showing
    Seconds(1);
    EXPECT_EQ(ads.rewardState, AdsState::Loaded) << "not left waiting for a load that never answers";
    EXPECT_EQ(provider.shows[1], 0);
    ads.RequestRewardBasedVideo(true, [](bool) {});
    EXPECT_EQ(provider.shows[1], 1);
    EXPECT_EQ(provider.loads[1], 1);
}

TEST_F(AdsControllerTest, EveryOtherRunEndShowsTheInterstitialAndTheSettingTurnsItOff) {
    CountingAds& provider = Use("load=0.2;watch=1");
    std::vector<int> shownAt;
    for (int run = 1; run <= 6; ++run) {
        ads.RequestInterstitial(false);  // the menu preloads
        ads.RequestInterstitial(false);
        Seconds(0.5);
        const int before = provider.shows[0];
        RunLifeCycle::CheckShowAds();
        if (provider.shows[0] > before) shownAt.push_back(run);
        Seconds(1.2);
    }
    EXPECT_EQ(shownAt, (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(provider.loads[0], 3) << "one load per advert shown";

    Modules::adsEnabled = 0;
    for (int run = 1; run <= 4; ++run) {
        ads.RequestInterstitial(false);
        Seconds(0.5);
        RunLifeCycle::CheckShowAds();
    }
    EXPECT_EQ(provider.shows[0], 3);
    EXPECT_EQ(provider.loads[0], 3);
}

// A provider that raises its events on its worker and notes the thread they came from.
class ThreadNotingAds : public engine::ads::TimedProvider {
public:
    void Load(Format format) override {
        At(now(), [this, format] {
            raisedOn = std::this_thread::get_id();
            Raise(format, engine::ads::EventKind::loaded);
        });
    }
    void Show(Format) override {}
    std::thread::id raisedOn;
};

TEST_F(AdsControllerTest, EventsRaisedOnTheProvidersThreadReachGameStateOnTheMainThread) {
    auto provider = std::make_unique<ThreadNotingAds>();
    ThreadNotingAds& raw = *provider;
    engine::ads::UseProvider(std::move(provider));
    std::thread::id heardOn;
    ads.RequestRewardBasedVideo(false, [&](bool) { heardOn = std::this_thread::get_id(); });
    Seconds(0.1);
    EXPECT_NE(raw.raisedOn, std::thread::id());
    EXPECT_NE(raw.raisedOn, std::this_thread::get_id()) << "the provider raised it on its own thread";
    EXPECT_EQ(heardOn, std::this_thread::get_id()) << "the requester heard it on the main thread";
    EXPECT_EQ(ads.rewardState, AdsState::Loaded);
    // Handed straight to the controller from another thread, an event stops the game.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(std::thread([&] { ads.HandleEvent({Format::rewardedVideo, engine::ads::EventKind::rewarded}); }).join(),
                 "off the main thread");
}

} // namespace
