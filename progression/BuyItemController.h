#pragma once
// A single-use row of the shop: it shows what the player holds of its item ("Total: 3"), or
// for the mystery box that the box opens right after purchase. The row's button
// (ButtonBuyItem) sells the item; both know it by the same code.
//
// Item codes: 2 hoverboard (totalSkis, capped at maxHoverboard), 3 mystery box (not held: it
// opens at once), 4 head start (totalHeadStart, maxHeadstart), 5 score booster
// (totalScoreBooster, maxScorebooster). Children by name: "Note" (the status line).
#include <span>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Label;
}

// What the player holds of a single-use item, its cap and how it is saved.
struct SingleUseItem {
    int* holding;
    const int* cap;
    void (*save)();
};

inline constexpr int kMysteryBoxCode = 3;
// The held item of a code; nullptr for the mystery box and for codes the shop does not sell.
const SingleUseItem* SingleUseItemOf(int codeItem);
// Whether the shop sells a single-use item under this code.
bool IsSingleUseCode(int codeItem);
// The row's normal status line: "Total:" and the holding, or the mystery box's note.
std::string SingleUseStatus(int codeItem);

class BuyItemController : public engine::Component {
public:
    int codeItem = 2;
    engine::Label* textTotal = nullptr;

    void Configure(engine::Params& params) override;
    void Awake() override;
    void Start() override;
    // Shows the status line in the current language.
    void LoadDataNow();
};
