#pragma once
// The save-me offer after a crash that may be revived: a ring drains over timeCooldown
// seconds while the player may pay 2^timeSaveMe keys (1, 2, 4, ... within one run) to run on.
// Paying with too few keys opens the need-keys dialog instead; a tap beside the dialog or
// the ring running out gives the revival up.
//
// Children by name: "Title" (label), "Cooldown" (the ring: an image with a fill), "Price"
// (label: keys this revival costs), "TotalKeys" (label: keys owned), "ButtonShareVideo" with
// its caption "VideoCaption"; buttons call ButtonSaveMeClick and PanelOutsideClick by name.
#include <span>

#include "engine/scene/Component.h"

namespace engine {
class Image;
class Label;
} // namespace engine

class MessageSaveMe : public engine::Component {
public:
    int timeCooldown = 3;  // seconds the offer stays open
    bool mesShow = false;  // the offer is counting
    int totalTime = 0;     // the offer's length in physics steps
    int tunTime = 0;       // steps elapsed

    engine::Image* iconCooldown = nullptr;
    engine::Label* textKey = nullptr;
    engine::Label* totalTextKey = nullptr;
    engine::Label* textSaveMe = nullptr;
    engine::Label* textButUpVideo = nullptr;
    engine::GameObject* butShareVideo = nullptr;

    void Configure(engine::Params& params) override;
    void Awake() override;
    void FixedUpdate() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    // Starts the offer; the hero calls it after showing the dialog.
    void StartShowMessage();
    // Pays and revives, or opens the need-keys dialog. Only while the offer counts: a press
    // after the ring ran out, or during the closing clip that follows a press, does nothing.
    void ButtonSaveMeClick();
    // A tap beside the dialog gives up at once, again only while the offer counts.
    void PanelOutsideClick();
    // The share-video button: the main page shares the recorded video.
    void ButtonShareVideoClick();
};

// Giving a revival up: the first time on this installation it pays the first-play bonus
// and shows its box (whose closing ends the run), afterwards it ends the run.
void GiveUpRevival();
