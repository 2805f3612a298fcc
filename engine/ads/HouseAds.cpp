/*
 * Loads cards on the worker through At, but times a shown advert by comparing now() with shownAt_.
 * Show and Finish push their events straight away instead of setting them for later. An advert
 * ends in Advance, when a video reaches its length, or in CloseClicked; both go through Finish,
 * which pushes closed last.
 */
#include "engine/ads/HouseAds.h"

#include <mutex>


namespace engine::ads {
namespace {
std::mutex cardsMutex;  // loadedCard_ is written by the worker, read on the main thread
}

void HouseAds::Load(Format format) {
    const int i = Index(format);
    if (loading_[i] || IsLoaded(format)) return;  // the next card may load while one shows
    loading_[i] = true;
    At(now() + timing_.loadSeconds, [this, format, i] {
        if (cards_.empty()) {
            Raise(format, EventKind::failedToLoad);
        } else {
            {
                const std::lock_guard lock(cardsMutex);
                // Both formats draw from one counter: with three cards, successive loads get 0, 1,
                // 2, then 0 again.
                loadedCard_[i] = cards_[nextCard_++ % cards_.size()];
            }
            Raise(format, EventKind::loaded);
        }
        loading_[i] = false;
    });
}

void HouseAds::Show(Format format) {
    if (!IsLoaded(format) || showing_) return;
    Unload(format);
    showing_ = true;
    shownFormat_ = format;
    shownAt_ = now();
    std::string card;
    {
        const std::lock_guard lock(cardsMutex);
        card = loadedCard_[Index(format)];
    }
    if (view_) view_->Open(card, format);
    Events().Push({format, EventKind::opened});
    if (format == Format::rewardedVideo) Events().Push({format, EventKind::started});
}

// Pushes no events and leaves the loaded flags alone. Dating shownAt_ back lets the usual
// countdown carry on from there.
void HouseAds::ShowShownFor(Format format, double seconds) {
    showing_ = true;
    shownFormat_ = format;
    shownAt_ = now() - seconds;
    if (!view_) return;
    view_->Open(cards_.empty() ? std::string() : cards_.front(), format);
    TickView();
}

void HouseAds::Advance(double now) {
    // The base call comes first because it updates the clock that now() returns, which TickView
    // reads.
    TimedProvider::Advance(now);
    if (!showing_) return;
    const bool video = shownFormat_ == Format::rewardedVideo;
    if (video && now - shownAt_ >= timing_.videoSeconds) return Finish(true);
    TickView();
}

void HouseAds::TickView() {
    const bool video = shownFormat_ == Format::rewardedVideo;
    const double length = video ? timing_.videoSeconds : timing_.interstitialCloseAfter;
    // An interstitial with a 3 second countdown, shown for 1, gives 2 and not closable; from 3 on
    // it gives 0 and closable.
    const double left = std::max(0.0, length - (now() - shownAt_));
    if (view_) view_->Tick(left, video || left <= 0);
}

void HouseAds::CloseClicked() {
    if (!showing_) return;
    const bool video = shownFormat_ == Format::rewardedVideo;
    if (!video && now() - shownAt_ < timing_.interstitialCloseAfter) return;
    Finish(false);
}

void HouseAds::Finish(bool rewarded) {
    showing_ = false;
    if (view_) view_->Close();
    if (rewarded) Events().Push({shownFormat_, EventKind::rewarded});
    Events().Push({shownFormat_, EventKind::closed});
}

} // namespace engine::ads
