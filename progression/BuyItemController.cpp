/*
 * Maps the shop's single-use codes to the totals, caps and save functions behind them, and writes
 * a row's status line from that. The buy button uses the same lookups, so the row and its button
 * agree on what a code means. BuyItemController finds its label in Awake and fills it in Start.
 */
#include "progression/BuyItemController.h"

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "progression/PageParts.h"

const SingleUseItem* SingleUseItemOf(int codeItem) {
    // The entries point at the live totals, so a write through holding changes the game state
    // itself.
    static const SingleUseItem hoverboard{&Modules::totalSkis, &Modules::maxHoverboard, &Modules::SaveSkis};
    static const SingleUseItem headStart{&Modules::totalHeadStart, &Modules::maxHeadstart, &Modules::SaveHeadStart};
    static const SingleUseItem booster{&Modules::totalScoreBooster, &Modules::maxScorebooster, &Modules::SaveScoreBooster};
    switch (codeItem) {
    case 2: return &hoverboard;
    case 4: return &headStart;
    case 5: return &booster;
    default: return nullptr;
    }
}

// The mystery box is tested by itself because it has no entry in the table.
bool IsSingleUseCode(int codeItem) { return codeItem == kMysteryBoxCode || SingleUseItemOf(codeItem); }

std::string SingleUseStatus(int codeItem) {
    if (const SingleUseItem* item = SingleUseItemOf(codeItem))
        return languages::TextWithValue("shopTotal", std::to_string(*item->holding));
    return languages::LocalText("shopUseRight");
}

void BuyItemController::Configure(engine::Params& params) {
    params.Read("codeItem", codeItem);
    if (params.ok() && !IsSingleUseCode(codeItem)) params.Fail("codeItem", "is not a single-use item code (2, 3, 4, 5)");
}

void BuyItemController::Awake() { textTotal = slots::ChildLabel(&gameObject(), "Note"); }

void BuyItemController::Start() { LoadDataNow(); }

void BuyItemController::LoadDataNow() { page_steps::SetLocalText(textTotal, SingleUseStatus(codeItem), 'B'); }
