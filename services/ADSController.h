#pragma once
// The game's side of the adverts: the interstitial shown between runs and the rewarded video
// that pays for the free keys and boards and the doubled coins. It keeps a state per format,
// asks the engine's provider (engine/ads) for loads and shows, and receives the provider's
// events on the main thread, through the engine's queue, never on the thread that raised them.
//
// The requester of a video hands a callback: it hears false when the video has loaded or
// failed to, and true once when the player has watched it to the end, and pays only on true.
// With adverts switched off in the settings (Modules::adsEnabled 0) no interstitial loads or
// shows; a rewarded video is the player's own choice and stays available.
#include <cstdint>
#include <functional>

namespace engine::ads {
struct Event;
}

enum class AdsState : std::int32_t { None = 0, Created = 1, Loading = 2, Loaded = 3, Error = 4 };
const char* AdsStateName(AdsState state);

class ADSController {
public:
    static ADSController& Instance();

    bool interstitialAutoShow = false;
    AdsState interstitialState = AdsState::None;
    bool rewardVideoAutoShow = false;
    AdsState rewardState = AdsState::None;
    std::function<void(bool)> callBack;

    // Preloads an interstitial (shown at once when it loads with autoShow).
    void RequestInterstitial(bool autoShow);
    // Shows the loaded interstitial; nothing when none is loaded.
    void ShowInterstitial();
    void RequestRewardBasedVideo(bool autoShow, std::function<void(bool)> callBack);
    void ShowRewardBasedVideo();

    // The provider's events, on the main thread.
    void HandleEvent(const engine::ads::Event& event);
    // Back to the first state (a new provider, a test).
    void Reset();
};

// Makes the controller the listener of the engine's advert events.
void RegisterAdsController();
