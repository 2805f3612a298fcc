#pragma once
// The shop page: two tabs, single-use items (hoverboards, the mystery box, head starts, score
// boosters) and upgrades that lengthen the power-ups, bought with the coins earned in play.
// The rows sell (ButtonBuyItem, ButtonUpgradesItem); the page labels them, keeps the counters
// and leads back: Play starts a run at once, Home returns to the menu (the back key too),
// Rank opens the results page.
//
// The page root is the game state's containShopItem; this component sits on its child
// "MainCamera". Children by name, anywhere below the page root: "Keys", "Coins", "HighScore"
// (counters), "panelBuyItem", "panelUpgrades" (the tabs), "Panel" (the page's box, which
// scales in when the page opens), the caption labels named like the fields below, and the
// rows (each carrying its BuyItemController or UpgradesController).
#include <span>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Label;
}
class BuyItemController;

class PageShopItems : public engine::Component {
public:
    engine::Label* textKey = nullptr;
    engine::Label* textCoin = nullptr;
    engine::Label* textHighScore = nullptr;
    engine::GameObject* panelBuyItem = nullptr;
    engine::GameObject* panelUpgrades = nullptr;
    std::vector<BuyItemController*> listSingleItems;

    void Awake() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    // Prepares the page when it is opened.
    void CallStart();
    void UpdateCoins();
    void UpdateKeys();
    void ChangeAllLanguage();
    void ButtonBuyItemClick();
    void ButtonUpgradesClick();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonRankClick();

private:
    void ShowTab(bool items);
    engine::GameObject& PageRoot() const;
};
