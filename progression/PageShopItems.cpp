/*
 * Fills in, refreshes and switches the shop page. Awake gathers the labels, panels and item rows
 * below the page root, and CallStart writes the captions, counters and rows from the static state
 * in Modules each time the page is opened. The two tab buttons go through ShowTab, while the other
 * buttons hand the page root to the page_steps helpers. Awake has to come before CallStart, since
 * the opening works on the pointers stored there.
 */
#include "progression/PageShopItems.h"

#include <cmath>
#include <string>

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Widgets.h"
#include "progression/BuyItemController.h"
#include "progression/PageParts.h"
#include "progression/UpgradesController.h"

namespace {

// A caption of the page: its label's name, font list and text key; with a name key the text
// is the key's text, a blank and that name ("Increase time to use JETPACK").
struct ShopCaption {
    const char* label;
    char fontList;
    const char* key;
    const char* nameKey = nullptr;
};

// The six upgrade notes share the text shopDetailUpgrades and differ in the name key put behind
// it. Font list 'B' goes to the notes, 'A' to the titles and buttons.
constexpr ShopCaption kCaptions[] = {
    {"textBuyItemA", 'A', "shopBuyItem"},
    {"textBuyItemB", 'A', "shopBuyItem"},
    {"textUpgradeA", 'A', "shopUpgrades"},
    {"textUpgradeB", 'A', "shopUpgrades"},
    {"textSingleUse", 'A', "shopSingleUse"},
    {"textPlay", 'A', "menuPlay"},
    {"textHome", 'A', "playGoHome"},
    {"textRank", 'A', "menuTopRun"},
    {"textHoverboard", 'A', "shopHoverboard"},
    {"textHoverboardNote", 'B', "shopDetailHoverboard"},
    {"textChestBox", 'A', "shopChestBox"},
    {"textChestBoxNote", 'B', "shopDetailChestbox"},
    {"textHeadStart", 'A', "shopHeadStart"},
    {"textHeadStartNote", 'B', "shopDetailHeadstart"},
    {"textScoreBooster", 'A', "shopScoreBooster"},
    {"textScoreBoosterNote", 'B', "shopDetailScoreBooster"},
    {"textJetpack", 'A', "shopJetpack"},
    {"textJetpackNote", 'B', "shopDetailUpgrades", "shopJetpack"},
    {"textSuperSneaker", 'A', "shopSneaker"},
    {"textSuperSneakerNote", 'B', "shopDetailUpgrades", "shopSneaker"},
    {"textMagnet", 'A', "shopCoinMagnet"},
    {"textMagnetNote", 'B', "shopDetailUpgrades", "shopCoinMagnet"},
    {"textMultiplier", 'A', "shop2xMultiplier"},
    {"textMultiplierNote", 'B', "shopDetailUpgrades", "shop2xMultiplier"},
    {"textHoverbike", 'A', "shopHoverbike"},
    {"textHoverbikeNote", 'B', "shopDetailUpgrades", "shopHoverbike"},
    {"textHoverboardU", 'A', "shopHoverboard"},
    {"textHoverboardUNote", 'B', "shopDetailUpgrades", "shopHoverboard"},
};

// Every descendant of `object` named `name`.
void CollectNamed(const engine::GameObject& object, std::string_view name, std::vector<engine::GameObject*>& found) {
    // Goes depth first and also searches below a match, so nested objects of the same name are all
    // found. The starting object itself is not tested.
    for (engine::GameObject* child : object.children()) {
        if (child->name() == name) found.push_back(child);
        CollectNamed(*child, name, found);
    }
}

void MarkShopTabs(engine::GameObject* page, bool items) {
    // The open tab's name goes first and the other one second: with items true that is TabItems,
    // then TabUpgrades.
    page_steps::MarkTabs(page, items ? "TabItems" : "TabUpgrades", items ? "TabUpgrades" : "TabItems");
}

} // namespace

engine::GameObject& PageShopItems::PageRoot() const {
    // The component sits on a child of the page, so the parent is the root. Without a parent its
    // own object serves, which keeps the reference valid.
    return gameObject().parent() ? *gameObject().parent() : gameObject();
}

void PageShopItems::Awake() {
    engine::GameObject* page = &PageRoot();
    textKey = slots::ChildLabel(page, "Keys");
    textCoin = slots::ChildLabel(page, "Coins");
    textHighScore = slots::ChildLabel(page, "HighScore");
    panelBuyItem = Modules::GetChildGameObject(page, "panelBuyItem");
    panelUpgrades = Modules::GetChildGameObject(page, "panelUpgrades");
    // The item rows are gathered once, so a row added later would be missed when ChangeAllLanguage
    // reloads them. The upgrade rows are looked up afresh in CallStart.
    listSingleItems = page->GetComponentsInChildren<BuyItemController>(true);
}

// The table is static because the returned span merely points at it and must stay valid after the
// call.
std::span<const engine::NamedMethod> PageShopItems::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&PageShopItems::CallStart>("CallStart"),
        engine::Named<&PageShopItems::ButtonBuyItemClick>("ButtonBuyItemClick"),
        engine::Named<&PageShopItems::ButtonUpgradesClick>("ButtonUpgradesClick"),
        engine::Named<&PageShopItems::ButtonPlayClick>("ButtonPlayClick"),
        engine::Named<&PageShopItems::ButtonGoHomeClick>("ButtonGoHomeClick"),
        engine::Named<&PageShopItems::ButtonRankClick>("ButtonRankClick"),
    };
    return methods;
}

void PageShopItems::CallStart() {
    // This also reloads the item rows, as ChangeAllLanguage ends with them; the upgrade rows need
    // their own loop below.
    ChangeAllLanguage();
    UpdateCoins();
    UpdateKeys();
    // The counter takes whole numbers, so a score of 1234.6 counts up to 1235.
    page_steps::CountUp(textHighScore, std::lround(Modules::totalScore));
    for (auto* row : PageRoot().GetComponentsInChildren<UpgradesController>(true)) row->LoadDataNow();
    slots::FireTrigger(Modules::GetChildGameObject(&PageRoot(), "Panel"), "TriOpen");
    // The upgrades panel alone decides: if it is missing or hidden, the items tab is marked.
    MarkShopTabs(&PageRoot(), !panelUpgrades || !panelUpgrades->activeSelf());  // the page opens on the tab it was left on
}

void PageShopItems::UpdateCoins() { page_steps::SetNumber(textCoin, Modules::totalCoin); }
void PageShopItems::UpdateKeys() { page_steps::SetNumber(textKey, Modules::totalKey); }

void PageShopItems::ChangeAllLanguage() {
    engine::GameObject* page = &PageRoot();
    for (const ShopCaption& caption : kCaptions) {
        engine::Label* label = slots::ChildLabel(page, caption.label);
        // The combined caption is already a finished text in the current language, so it is set as
        // text, while a plain caption is passed on as its key.
        if (caption.nameKey)
            page_steps::SetLocalText(label, languages::TextWithValue(caption.key, languages::LocalText(caption.nameKey)),
                                     caption.fontList);
        else page_steps::SetCaption(label, caption.key, caption.fontList);
    }
    std::vector<engine::GameObject*> buyCaptions;
    // Several objects may carry the name "textBuy", and ChildLabel gives back a single label, so
    // they are collected over the whole tree.
    CollectNamed(*page, "textBuy", buyCaptions);
    for (engine::GameObject* holder : buyCaptions)
        page_steps::SetCaption(holder->GetComponent<engine::Label>(), "shopButtonBuy", 'A');
    for (BuyItemController* row : listSingleItems) row->LoadDataNow();
}

// Both panels and the tab marks follow the same flag, so one panel is shown while the other is
// hidden and the marks agree with them.
void PageShopItems::ShowTab(bool items) {
    page_steps::ButtonSound();
    slots::SetShown(panelBuyItem, items);
    slots::SetShown(panelUpgrades, !items);
    MarkShopTabs(&PageRoot(), items);
}

void PageShopItems::ButtonBuyItemClick() { ShowTab(true); }
void PageShopItems::ButtonUpgradesClick() { ShowTab(false); }

// The flag is what separates Play from Home: true goes on into a run, false stops at the menu.
void PageShopItems::ButtonPlayClick() { page_steps::ReturnToMainPage(&PageRoot(), true); }

void PageShopItems::ButtonGoHomeClick() { page_steps::ReturnToMainPage(&PageRoot(), false); }

void PageShopItems::ButtonRankClick() { page_steps::OpenRanking(&PageRoot()); }
