#pragma once
// The scripted provider of headless runs and tests: adverts load after a set time and do, in
// turn, what the script says: watched to the end, closed early, or fail to load. The text
// form (the game's --ads-script flag):
//
//   "load=0.5;watch=2;interstitial=watched;rewarded=watched,closed,fail"
//
// load and watch are seconds (load: from the request to "loaded"; watch: how long a shown
// advert runs; one closed early closes halfway); each format's list is used one entry per
// load, the last one repeating. Every key is optional; the default is the example without
// its rewarded list (everything watched).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/TimedProvider.h"

namespace engine::ads {

enum class Outcome { watched, closedEarly, failed };

struct AdsScript {
    double loadSeconds = 0.5;
    double watchSeconds = 2;
    std::vector<Outcome> interstitial{Outcome::watched};
    std::vector<Outcome> rewardedVideo{Outcome::watched};
};

// The script of the text form; nothing, with `error` naming the part, when it does not read.
std::optional<AdsScript> ParseAdsScript(std::string_view text, std::string& error);

class ScriptedAds : public TimedProvider {
public:
    explicit ScriptedAds(AdsScript script) : script_(std::move(script)) {}
    void Load(Format format) override;
    void Show(Format format) override;

private:
    AdsScript script_;
    std::size_t used_[2] = {0, 0};
    Outcome loadedOutcome_[2] = {Outcome::watched, Outcome::watched};
    std::atomic<bool> loading_[2] = {false, false};  // cleared by the worker
};

} // namespace engine::ads
