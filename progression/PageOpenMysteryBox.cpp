/*
 * Runs the opening of mystery boxes as a small state machine on two flags, openDone and allowTap.
 * CallStart puts the page in its closed state; the first tap schedules hiding the box, paying the
 * prize and unlocking taps; ShowPrize then sets openDone, so the following tap moves on. The count
 * of boxes left lives in Modules and drops only when a prize is shown, which is how the second tap
 * knows whether to start over or leave.
 */
#include "progression/PageOpenMysteryBox.h"

#include <cmath>

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"
#include "engine/widgets/Widgets.h"
#include "progression/BonusRewards.h"
#include "progression/PageParts.h"

namespace {

constexpr float kBoxGoneSeconds = 0.4f;  // the box's opening, before it disappears
// Keep timeCreateItem below this: openDone is set only with the prize, so a tap let through
// earlier would start a second opening of the same box.
constexpr float kTapLockSeconds = 1.0f;  // taps wait this long after the opening tap

engine::GameObject* PageRoot(engine::GameObject& self) { return self.parent() ? self.parent() : &self; }

} // namespace

// The limits are cumulative, so the chances are 40, 20, 15, 15 and 10 in 100. A draw of 59 still
// gives keys and 60 gives boards; changing one limit shifts the share of the next kind too.
int MysteryPrizeKind(int draw) {
    if (draw < 40) return static_cast<int>(BonusKind::coins);
    if (draw < 60) return static_cast<int>(BonusKind::keys);
    if (draw < 75) return static_cast<int>(BonusKind::boards);
    if (draw < 90) return static_cast<int>(BonusKind::headStarts);
    return static_cast<int>(BonusKind::scoreBoosters);
}

// The return page is stored first and read only in LeavePage, after the last box.
void OpenMysteryBoxPage(std::string_view returnPage) {
    Modules::nextPageOpenBox = std::string(returnPage);
    page_steps::StartPage(Modules::containOpenBox);
}

void PageOpenMysteryBox::Configure(engine::Params& params) {
    params.ReadOptional("timeCreateItem", timeCreateItem);
    params.Read("prizeIcons", prizeIcons);
    params.Read("prizeAmounts", prizeAmounts);
    params.Read("prizeInfo", prizeInfo);
    // Sizes are compared only once the reads succeeded. CreateItemBonus and ShowPrize index these
    // lists by kind without a bounds check and rely on this test.
    if (params.ok() && (prizeIcons.size() != kBonusKinds || prizeAmounts.size() != kBonusKinds ||
                        prizeInfo.size() != kBonusKinds))
        params.Fail("prizeIcons", "needs one entry per prize kind (5) in prizeIcons, prizeAmounts and prizeInfo");
}

void PageOpenMysteryBox::Awake() {
    engine::GameObject* page = PageRoot(gameObject());
    textKey = slots::ChildLabel(page, "Keys");
    textCoin = slots::ChildLabel(page, "Coins");
    textBox = slots::ChildLabel(page, "Boxes");
    textStatus = slots::ChildLabel(page, "Status");
    textTitleItem = slots::ChildLabel(page, "TitleItem");
    textNoteItem = slots::ChildLabel(page, "NoteText");
    mysteryBox = page->FindDescendant("Box");
    containItemBonus = page->FindDescendant("Prize");
    prizeIcon = slots::ChildImage(page, "PrizeIcon");
}

// Invoke in TapScene and StartPage's "CallStart" reach these methods by their text names, so a
// renamed entry must change there as well.
std::span<const engine::NamedMethod> PageOpenMysteryBox::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&PageOpenMysteryBox::CallStart>("CallStart"),
        engine::Named<&PageOpenMysteryBox::TapScene>("TapScene"),
        engine::Named<&PageOpenMysteryBox::CreateItemBonus>("CreateItemBonus"),
        engine::Named<&PageOpenMysteryBox::AllowClickTap>("AllowClickTap"),
        engine::Named<&PageOpenMysteryBox::HideBox>("HideBox"),
    };
    return methods;
}

void PageOpenMysteryBox::CallStart() {
    // Drops calls still pending from an earlier opening, so that a late CreateItemBonus can't pay
    // a prize into the freshly closed page.
    CancelInvoke();
    openDone = false;
    allowTap = true;
    page_steps::SetNumber(textKey, Modules::totalKey);
    page_steps::SetNumber(textCoin, Modules::totalCoin);
    // The label is written only here, so it still counts the box being opened: with 3 boxes it
    // reads 3 until the next CallStart, then 2.
    page_steps::SetNumber(textBox, Modules::totalMysteryBox);
    slots::SetShown(mysteryBox, true);
    slots::SetShown(containItemBonus, false);
    ShowPrizeTexts(false);
    page_steps::SetCaption(textStatus, "otherTapOpen", 'A');
}

void PageOpenMysteryBox::TapScene() {
    if (!allowTap) return;
    if (!openDone) {
        // Locks taps until AllowClickTap. With the default timing the box goes at 0.4 s, the prize
        // comes at 0.5 s and taps return at 1.0 s.
        allowTap = false;
        Modules::PlayAudioClipFree(Modules::audioOpenBox, false);
        slots::FireTrigger(mysteryBox, "TriOpen");
        Invoke("HideBox", kBoxGoneSeconds);
        Invoke("CreateItemBonus", timeCreateItem);
        Invoke("AllowClickTap", kTapLockSeconds);
        return;
    }
    page_steps::ButtonSound();
    // ShowPrize has already taken off the opened box, so 1 here means another one waits. CallStart
    // only closes the page again; the next box needs its own tap.
    if (Modules::totalMysteryBox >= 1) return CallStart();
    LeavePage();
}

// Any name other than "ShopItems" leads to the results page; an unknown one is also logged.
void PageOpenMysteryBox::LeavePage() {
    engine::GameObject* next = Modules::nextPageOpenBox == "ShopItems" ? Modules::containShopItem : Modules::containAchievement;
    if (Modules::nextPageOpenBox != "ShopItems" && Modules::nextPageOpenBox != "ShowAchievement")
        engine::log::Warn("box page: unknown return page '{}'; the results page follows", Modules::nextPageOpenBox);
    page_steps::StartPage(next);
    slots::SetShown(Modules::containOpenBox, false);
}

// The prize's title and its note, with the panel the note stands on.
void PageOpenMysteryBox::ShowPrizeTexts(bool shown) {
    if (textTitleItem) textTitleItem->gameObject().SetActive(shown);
    if (!textNoteItem) return;
    // The parent is switched along with the label only if it is named "Note"; otherwise both calls
    // act on the label itself.
    engine::GameObject& note = textNoteItem->gameObject();
    (note.parent() && note.parent()->name() == "Note" ? *note.parent() : note).SetActive(shown);
    note.SetActive(shown);
}

void PageOpenMysteryBox::HideBox() { slots::SetShown(mysteryBox, false); }

void PageOpenMysteryBox::AllowClickTap() { allowTap = true; }

void PageOpenMysteryBox::CreateItemBonus() {
    const int kind = MysteryPrizeKind(engine::GameRandom().Range(0, 100));
    const glm::vec2 range = prizeAmounts[static_cast<std::size_t>(kind)];
    // The amount is drawn as a float and rounded, so with even draws over [1, 3] the ends 1 and 3
    // each come up half as often as 2.
    ShowPrize(kind, static_cast<int>(std::nearbyint(engine::GameRandom().Range(range.x, range.y))));
}

void PageOpenMysteryBox::ShowPrize(int kind, int drawn) {
    const std::size_t row = static_cast<std::size_t>(kind);
    // Pays before the totals are written below, so the labels include the prize. The returned
    // amount, not the drawn one, goes into the title.
    const int shown = PayBonus(kind, drawn);
    page_steps::SetNumber(textKey, Modules::totalKey);
    page_steps::SetNumber(textCoin, Modules::totalCoin);

    slots::SetShown(containItemBonus, true);
    slots::FireTrigger(containItemBonus, "TriOpen");
    if (prizeIcon) prizeIcon->sprite = prizeIcons[row];
    // Coins and keys read as "500 name", the other kinds as "3x name".
    const bool counted = kind != static_cast<int>(BonusKind::coins) && kind != static_cast<int>(BonusKind::keys);
    const std::string name = languages::LocalText("otherNameItemBonus", prizeInfo[row]);
    page_steps::SetLocalText(textTitleItem, std::to_string(shown) + (counted ? "x " : " ") + name, 'A');
    page_steps::SetLocalText(textNoteItem, languages::LocalText("otherInfoItemBonus", prizeInfo[row]), 'B');
    ShowPrizeTexts(true);

    // The floor keeps the count at 0 if a box is opened when none is left.
    Modules::totalMysteryBox = std::max(Modules::totalMysteryBox - 1, 0);
    page_steps::SetCaption(textStatus, "otherTapContinue", 'A');
    openDone = true;
}
