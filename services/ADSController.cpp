/*
 * Loads and shows interstitials and rewarded videos through the current provider, keeping a state
 * and an auto-show flag for each format. A request starts a load at most once and returns; the
 * provider's later event moves the state on, shows the advert if that was asked for, and reports
 * to the rewarded video's handler. RegisterAdsController must have run, or no event arrives and a
 * state stays at Loading. Everything belongs to the main thread, so there are no locks.
 */
#include "services/ADSController.h"

#include <cstdio>
#include <cstdlib>

#include "core/Modules.h"
#include "engine/ads/Ads.h"
#include "engine/base/Log.h"

namespace {

using engine::ads::EventKind;
using engine::ads::Format;

engine::ads::Provider* Provider() { return engine::ads::CurrentProvider(); }
// Also covers a missing provider, which is why the show methods can use Provider() unchecked after
// it.
bool Loaded(Format format) { return Provider() && Provider()->IsLoaded(format); }
bool AdvertsOn() { return Modules::adsEnabled != 0; }

} // namespace

const char* AdsStateName(AdsState state) {
    switch (state) {
        case AdsState::None: return "None";
        case AdsState::Created: return "Created";
        case AdsState::Loading: return "Loading";
        case AdsState::Loaded: return "Loaded";
        case AdsState::Error: return "Error";
    }
    return "?";
}

ADSController& ADSController::Instance() {
    static ADSController controller;
    return controller;
}

void ADSController::RequestInterstitial(bool autoShow) {
    // The adverts switch governs interstitials only; a rewarded video is still available with it
    // off.
    if (!AdvertsOn()) return;
    if (interstitialState == AdsState::Loaded && autoShow) return ShowInterstitial();
    if (interstitialState != AdsState::Loading && !Loaded(Format::interstitial) && Provider()) {
        Provider()->Load(Format::interstitial);
        interstitialState = AdsState::Loading;
    }
    // Set even when a load is already under way, so the latest request decides whether that advert
    // shows itself.
    interstitialAutoShow = autoShow;
}

void ADSController::ShowInterstitial() {
    // The switch is tested again because it may have been turned off while the advert was loading.
    if (!AdvertsOn() || !Loaded(Format::interstitial)) return;
    Provider()->Show(Format::interstitial);
    interstitialAutoShow = false;
    interstitialState = AdsState::None;
}

void ADSController::RequestRewardBasedVideo(bool autoShow, std::function<void(bool)> handler) {
    // Replaced before any early return, so a request made during a load takes over that load's
    // answer and the earlier handler hears nothing more.
    callBack = std::move(handler);
    if (rewardState == AdsState::Loaded && autoShow) return ShowRewardBasedVideo();
    if (rewardState == AdsState::Loading) {
        rewardVideoAutoShow = autoShow;
        return;
    }
    // A video already loaded (asked for without showing) waits for its show: no second load,
    // which the provider would not answer.
    if (Loaded(Format::rewardedVideo)) {
        rewardState = AdsState::Loaded;
        rewardVideoAutoShow = autoShow;
        return;
    }
    // The state follows the events only; "Loading" marks a load asked for and not yet answered,
    // so a second press while it loads starts no second load.
    if (Provider()) {
        Provider()->Load(Format::rewardedVideo);
        rewardState = AdsState::Loading;
    } else {
        engine::log::Info("ads: no advert provider; the rewarded video cannot load");
    }
    rewardVideoAutoShow = autoShow;
}

void ADSController::ShowRewardBasedVideo() {
    if (!Loaded(Format::rewardedVideo)) return;
    Provider()->Show(Format::rewardedVideo);
    // The shown video is used up: None lets the next request load another, and clearing the flag
    // keeps that one from showing unasked.
    rewardState = AdsState::None;
    rewardVideoAutoShow = false;
}

void ADSController::HandleEvent(const engine::ads::Event& event) {
    if (!engine::ads::OnMainThread()) {
        // Game state is the main thread's alone: an event here would race with the frame.
        std::fprintf(stderr, "ads: a %s event arrived off the main thread\n", engine::ads::EventName(event.kind));
        std::abort();
    }
    // A handler may be called more than once for one video: false when it loads, then true when
    // the reward is earned. Only true stands for a reward.
    const auto tell = [this](bool completed) {
        if (callBack) callBack(completed);
    };
    if (event.format == Format::interstitial) {
        if (event.kind == EventKind::loaded) {
            // Set before showing, because ShowInterstitial puts the state back to None; the other
            // order would leave a used advert marked as loaded.
            interstitialState = AdsState::Loaded;
            if (interstitialAutoShow) ShowInterstitial();
        } else if (event.kind == EventKind::failedToLoad) {
            interstitialState = AdsState::Error;
        } else {
            engine::log::Info("ads: interstitial {}", engine::ads::EventName(event.kind));
        }
        return;
    }
    switch (event.kind) {
        case EventKind::loaded:
            rewardState = AdsState::Loaded;
            tell(false);
            if (rewardVideoAutoShow) ShowRewardBasedVideo();
            break;
        case EventKind::failedToLoad:
            // Not a final state: the next request finds neither Loading nor a loaded video and
            // tries again.
            rewardState = AdsState::Error;
            tell(false);
            break;
        case EventKind::rewarded: tell(true); break;
        default: engine::log::Info("ads: rewarded video {}", engine::ads::EventName(event.kind)); break;
    }
}

// Clears both states, both flags and the handler in place, so the instance keeps its address. A
// load in progress is not cancelled; its event still sets the state, but shows nothing and calls
// no one unless a new request came first.
void ADSController::Reset() { *this = ADSController(); }

void RegisterAdsController() {
    engine::ads::SetListener([](const engine::ads::Event& event) { ADSController::Instance().HandleEvent(event); });
}
