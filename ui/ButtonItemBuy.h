#pragma once
// The in-run button that spends an owned head start or score booster. The main page creates
// one per owned kind at the start of a run from the "panelShowBuyItems" template, sets
// codeItem, its "Icon" and its "Number" (the count owned). A tap in play spends one, shows the
// new count and starts the item: a head start rides the hoverbike (and ends the first-run
// guide when the guide asks for it), a score booster raises the multiplier by one. When the
// last one is spent the button closes, leaves its column and the other button drops into
// its place.
#include <string>

#include "engine/scene/Component.h"

class ButtonItemBuy : public engine::Component {
public:
    std::string codeItem;      // "headStart" or "scoreBooster"
    float stackHeight = 120;   // the button's height in its column (reference pixels)

    void Configure(engine::Params& params) override;
    void Start() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    // The tap. Nothing outside play, for an unknown code or with none left; a head start also
    // waits while the hoverbike is locked, and during the guide until the guide asks for it;
    // a score booster does nothing during the guide.
    void ClickButton();
    // Scheduled after the closing: the button leaves its column and the others drop.
    void AddForeDown();

private:
    void EndGuide();
    void ShowNumber(int count);
};
