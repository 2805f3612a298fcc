#pragma once
// House adverts: full-screen cards for the game's own features, drawn by the game from its
// content (the game hands the card names over; its view draws one). Loading reads the
// next card on the worker thread. A shown interstitial can be closed once its countdown has
// run; a rewarded video runs its full length with a close button that is there from the start,
// and pays only when it has run to the end.
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/TimedProvider.h"

namespace engine::ads {

struct HouseAdTiming {
    double loadSeconds = 0.3;
    double interstitialCloseAfter = 3;  // the countdown before the interstitial may close
    double videoSeconds = 15;           // a rewarded video's length
};

// What draws a card: the game's house-advert page.
class HouseAdView {
public:
    virtual ~HouseAdView() = default;
    virtual void Open(const std::string& card, Format format) = 0;
    // Every frame while open: seconds until it may close (interstitial) or pays (video).
    virtual void Tick(double secondsLeft, bool closable) = 0;
    virtual void Close() = 0;
};

class HouseAds : public TimedProvider {
public:
    // `cards`: the names of the cards to show, in turn.
    HouseAds(std::vector<std::string> cards, HouseAdTiming timing) : cards_(std::move(cards)), timing_(timing) {}
    void SetView(HouseAdView* view) { view_ = view; }
    void Load(Format format) override;
    void Show(Format format) override;
    void Advance(double now) override;
    // The view's close button; nothing while the interstitial's countdown runs.
    void CloseClicked();
    bool showing() const { return showing_; }
    Format shownFormat() const { return shownFormat_; }
    // Seconds of the unscaled clock the advert on view has been shown, as of the last Advance.
    double shownFor() const { return now() - shownAt_; }
    // Puts an advert on view as if it had been shown `seconds` ago (a replayed run that began
    // with one on view); one already on view is replaced.
    void ShowShownFor(Format format, double seconds);

private:
    void Finish(bool rewarded);
    void TickView();
    std::vector<std::string> cards_;
    HouseAdTiming timing_;
    HouseAdView* view_ = nullptr;
    std::atomic<std::size_t> nextCard_ = 0;   // advanced by the worker as it loads
    std::string loadedCard_[2];
    std::atomic<bool> loading_[2] = {false, false};
    bool showing_ = false;
    Format shownFormat_ = Format::interstitial;
    double shownAt_ = 0;
};

} // namespace engine::ads
