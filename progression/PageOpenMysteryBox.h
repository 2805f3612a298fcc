#pragma once
// The mystery-box page: boxes open one at a time. A tap opens the closed box (taps are held
// off for a second while it opens), the prize shows with its amount, name and note, and the
// next tap opens the next box or goes back to the page the boxes came from: the results page
// after a run, the shop after a purchase. Boxes still to open are Modules::totalMysteryBox.
//
// Sits on the page's child "MainCamera" (the root is Modules::containOpenBox). Children by
// name below the root: "Keys", "Coins", "Boxes" (labels), "Status" (the tap prompt), "Box"
// (the closed box), "Prize" (shown once open) with "PrizeIcon" and "TitleItem", "NoteText".
//
// Content: "prizeIcons", "prizeAmounts" ([lowest, highest] each) and "prizeInfo" (row of the
// prize name and note texts), one entry per prize kind in the bonus kinds' order.
#include <glm/vec2.hpp>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Label;
class Image;
} // namespace engine

// The prize kind of a draw from 0 to 99: coins 0-39, keys 40-59, boards 60-74, head starts
// 75-89, score boosters 90-99.
int MysteryPrizeKind(int draw);

// Shows the box page in place of the page that calls it and prepares its first box. The page
// returns to `returnPage` ("ShowAchievement": the results page, "ShopItems": the shop) when
// the boxes are done: every caller says where, so no earlier caller's choice lingers.
void OpenMysteryBoxPage(std::string_view returnPage);

class PageOpenMysteryBox : public engine::Component {
public:
    float timeCreateItem = 0.5f;   // from the opening tap to the prize
    bool openDone = false;         // the current box is open
    bool allowTap = true;
    std::vector<std::string> prizeIcons;
    std::vector<glm::vec2> prizeAmounts;
    std::vector<int> prizeInfo;

    engine::Label* textKey = nullptr;
    engine::Label* textCoin = nullptr;
    engine::Label* textBox = nullptr;
    engine::Label* textStatus = nullptr;
    engine::Label* textTitleItem = nullptr;
    engine::Label* textNoteItem = nullptr;
    engine::GameObject* mysteryBox = nullptr;
    engine::GameObject* containItemBonus = nullptr;
    engine::Image* prizeIcon = nullptr;

    void Configure(engine::Params& params) override;
    void Awake() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    void CallStart();
    void TapScene();
    void CreateItemBonus();
    // Pays a prize of `kind` drawn as `drawn` and shows it: the title has the amount drawn
    // (coins as paid), also when a cap kept the total lower.
    void ShowPrize(int kind, int drawn);
    void AllowClickTap();
    void HideBox();

private:
    void LeavePage();
    void ShowPrizeTexts(bool shown);
};
