/*
 * Turns a one-line script into times and outcome lists, then plays them back as advert events.
 * Load picks an outcome and sets its result for later through At; Show takes the loaded advert
 * down and sets its opening and closing the same way. Events are raised only once a later Advance
 * reaches their time, so a caller gets none from inside Load or Show.
 */
#include "engine/ads/AdsScript.h"

#include <charconv>

namespace engine::ads {
namespace {

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one empty part. That is
// why a trailing ';' or an empty outcome list is refused by the callers.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

bool ReadSeconds(std::string_view text, double& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be used up, so "2s" fails although out already holds 2. NaN and infinity
    // fail the range test.
    return error == std::errc() && end == text.data() + text.size() && out >= 0 && out <= 3600;
}

bool ReadOutcomes(std::string_view text, std::vector<Outcome>& out) {
    out.clear();
    for (std::string_view word : Split(text, ',')) {
        if (word == "watched") out.push_back(Outcome::watched);
        else if (word == "closed") out.push_back(Outcome::closedEarly);
        else if (word == "fail") out.push_back(Outcome::failed);
        else return false;
    }
    return true;
}

} // namespace

std::optional<AdsScript> ParseAdsScript(std::string_view text, std::string& error) {
    AdsScript script;
    if (text.empty()) return script;
    for (std::string_view part : Split(text, ';')) {
        const std::size_t equals = part.find('=');
        const std::string_view key = part.substr(0, equals);
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : part.substr(equals + 1);
        bool ok = equals != std::string_view::npos;
        if (!ok) {
        } else if (key == "load") ok = ReadSeconds(value, script.loadSeconds);
        else if (key == "watch") ok = ReadSeconds(value, script.watchSeconds);
        else if (key == "interstitial") ok = ReadOutcomes(value, script.interstitial);
        else if (key == "rewarded") ok = ReadOutcomes(value, script.rewardedVideo);
        else ok = false;
        if (!ok) {
            error = "ads script: '" + std::string(part) +
                    "' is not load=SECONDS, watch=SECONDS, interstitial=LIST or rewarded=LIST (of watched, closed, fail)";
            return std::nullopt;
        }
    }
    return script;
}

void ScriptedAds::Load(Format format) {
    const int i = Index(format);
    if (loading_[i] || IsLoaded(format)) return;
    const std::vector<Outcome>& list = format == Format::interstitial ? script_.interstitial : script_.rewardedVideo;
    // With three entries the loads use 0, 1, 2, 2 and so on. The list must hold at least one
    // entry, since size() - 1 would wrap on an empty one.
    const Outcome outcome = list[std::min(used_[i]++, list.size() - 1)];
    loading_[i] = true;
    At(now() + script_.loadSeconds, [this, format, outcome] {
        Raise(format, outcome == Outcome::failed ? EventKind::failedToLoad : EventKind::loaded);
    });
    loadedOutcome_[i] = outcome;
    // Set after the raise for the same time, so it runs second: a loaded advert is already marked
    // when loading_ clears, and a failed one can then be requested again.
    At(now() + script_.loadSeconds, [this, i] { loading_[i] = false; });
}

void ScriptedAds::Show(Format format) {
    if (!IsLoaded(format)) return;
    Unload(format);
    const bool video = format == Format::rewardedVideo;
    const bool watched = loadedOutcome_[Index(format)] == Outcome::watched;
    At(now(), [this, format, video] {
        Raise(format, EventKind::opened);
        if (video) Raise(format, EventKind::started);
    });
    // With watch=2 a watched advert closes after 2 seconds, one closed early after 1. The outcome
    // is captured because a Load while the advert runs may overwrite loadedOutcome_.
    At(now() + (watched ? script_.watchSeconds : script_.watchSeconds / 2), [this, format, video, watched] {
        if (video && watched) Raise(format, EventKind::rewarded);
        Raise(format, EventKind::closed);
    });
}

} // namespace engine::ads
