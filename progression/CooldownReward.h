#pragma once
// The free-keys and free-boards dialogs (one component, two dialogs told apart by content):
// once a cooldown has passed since the last reward, the player may watch a rewarded video for
// a key or for one or two boards. The cooldown is measured on the device's clock from a saved
// time ("GetKey", "GetSkis"), which a press of the watch button saves anew, watched or not.
// A clock set back before the saved time restarts the cooldown; nothing owned is taken away.
//
// Children by name: "Title", "Info", "Status" (labels), "Progress" (image with a fill: the
// cooldown bar on the watch button "ButtonViewAds"), "ButtonClose".
// Content: "reward" ("Key" or "Skis"), "secondsCooldown" (15 by default).
#include <span>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Image;
class Label;
} // namespace engine

// Pays the reward a completed rewarded video was watched for (Modules::itemBonusViewAds):
// "Skis" a whole number of boards from numberSkisBonus (x included, y excluded), capped;
// "Key" the same from numberKeyBonus. Anything else pays nothing.
void RewardKeysSkis();

class CooldownReward : public engine::Component {
public:
    std::string reward = "Key";  // "Key" or "Skis"
    int secondsCooldown = 15;
    bool allowClick = false;

    void Configure(engine::Params& params) override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    // Labels the dialog and starts its once-a-second update; the main page calls it before
    // it opens the dialog.
    void ShowMessageBox();
    void UpdateTime();
    void ButtonViewAdsClick();
    void ButtonCloseClick();

private:
    void FindParts();
    const char* SavedTime() const { return reward == "Key" ? "GetKey" : "GetSkis"; }
    engine::Label* textTitle_ = nullptr;
    engine::Label* textInfo_ = nullptr;
    engine::Label* textStatus_ = nullptr;
    engine::Image* runProgress_ = nullptr;
    bool videoAsked_ = false;  // a video was asked for since the dialog opened
};
