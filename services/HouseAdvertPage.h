#pragma once
// The full-screen card a house advert shows: a feature of the game with its picture, a title
// and a line of text in the player's language, an "advert" badge, the countdown and the close
// button. The cards are content (content/ads/houseads.json); the engine's house-advert
// provider picks one in turn and drives the timing, this page draws it.
//
// Children by name: "Card" (image: the background, its gradient from the card's colours),
// "Icon" (image), "Title", "Text", "Badge", "Countdown" (labels), "Progress" (image with a
// horizontal fill: how much of a video has run), "ButtonClose" (calls ButtonCloseClick) with
// its label "CloseCaption".
#include <glm/vec4.hpp>

#include <span>
#include <string>
#include <vector>

#include "engine/ads/HouseAds.h"
#include "engine/scene/Component.h"

struct HouseAdCard {
    std::string name;
    std::string titleKey, textKey;  // language table keys
    std::string icon;
    glm::vec4 top{1}, bottom{1};    // the card's gradient
};

// The cards of content/ads/houseads.json; the error line naming file and field, or "".
std::string ReadHouseAdCards(std::vector<HouseAdCard>& cards);

class HouseAdvertPage : public engine::Component, public engine::ads::HouseAdView {
public:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    void Open(const std::string& card, engine::ads::Format format) override;
    void Tick(double secondsLeft, bool closable) override;
    void Close() override;
    void ButtonCloseClick();

private:
    engine::ads::HouseAds* Provider() const;
    std::vector<HouseAdCard> cards_;
    engine::ads::Format format_ = engine::ads::Format::interstitial;
    double videoSeconds_ = 15;
    float pulse_ = 0;
};

// The house-advert provider with the content's cards; nothing (and the error) when the
// cards do not read.
std::unique_ptr<engine::ads::HouseAds> MakeHouseAds(std::string& error);
