/*
 * Times a power-up in physics steps and closes its panel when the time is up. Start places the
 * panel in its column and draws the duration, FixedUpdate counts and drains the bar, and
 * SetClosePanel schedules DestroyPanel, which ends the power-up and moves the remaining panels
 * down. ResetTime can call off a closing until DestroyPanel has run. The flag ending_ covers the
 * time from the order to go, while closing_ covers just the closing animation.
 */
#include "ui/PanelShowUseItem.h"

#include <cmath>

#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Widgets.h"
#include "run/HeroController.h"
#include "ui/ItemPanelStack.h"

namespace {

bool CountsAlways(TypeItems kind) { return kind == TypeItems::jetpack || kind == TypeItems::hoverbike; }

bool HeroFlying() { return Modules::useRocket || Modules::useJumper || Modules::useCable; }

// Ends the power-up a closing panel timed. The jetpack and the hoverbike end at the apex of
// their flight instead, once their panel is gone.
void EndPowerUp(TypeItems kind) {
    HeroController* hero = MainHero();
    if (!hero) return;
    switch (kind) {
        case TypeItems::sneaker: hero->RemovePowerItem(); break;
        case TypeItems::magnet: hero->RemoveMagnetItem(true); break;
        case TypeItems::xpoint: hero->RemoveXPointItem(); break;
        case TypeItems::hoverboard: hero->RemoveSkisItem(true); break;
        default: break;
    }
}

} // namespace

// Returns a new list of pointers, so callers may renumber or destroy panels while they walk it.
// The panels still belong to the scene, so the list should not be kept.
std::vector<PanelShowUseItem*> TimerPanels() {
    std::vector<PanelShowUseItem*> panels;
    if (!Modules::containMesItems) return panels;
    for (engine::GameObject* child : Modules::containMesItems->children())
        if (auto* panel = child->GetComponent<PanelShowUseItem>(); panel && !child->IsDestroyed()) panels.push_back(panel);
    return panels;
}

std::vector<PanelShowUseItem*> TimerPanelsOf(TypeItems kind) {
    std::vector<PanelShowUseItem*> panels = TimerPanels();
    std::erase_if(panels, [kind](const PanelShowUseItem* panel) { return panel->codeItemNow != kind; });
    return panels;
}

bool FlightTimerRunning() {
    // A flight panel that was told to go no longer counts, even though it stays in the list until
    // it is destroyed.
    for (const PanelShowUseItem* panel : TimerPanels())
        if (CountsAlways(panel->codeItemNow) && !panel->IsEnding()) return true;
    return false;
}

void PanelShowUseItem::Configure(engine::Params& params) {
    params.ReadOptional("stackHeight", stackHeight);
    params.ReadOptional("handleContent", handleContent);
}

std::span<const engine::NamedMethod> PanelShowUseItem::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&PanelShowUseItem::DestroyPanel>("DestroyPanel"),
    };
    return methods;
}

void PanelShowUseItem::Start() {
    if (engine::GameObject* column = gameObject().parent()) {
        ItemPanelStack& stack = ItemPanelStack::Of(*column);
        // The panel joins the column with its height before it is pushed.
        stack.Join(gameObject(), stackHeight);
        stack.Push(gameObject());
    }
    // A panel told to go before its first step keeps that order.
    if (!ending_) ResetTime(timeUseItem);
    imgProgressBar = slots::ChildImage(&gameObject(), "RunTime");
}

void PanelShowUseItem::ResetTime(FloatPair newTime) {
    timeUseItem = newTime;
    const float drawn = engine::GameRandom().Range(newTime.x, newTime.y);
    // Rounded to whole seconds before the change to steps: under the default rounding mode, a draw
    // of 6.5 gives 6 and 7.5 gives 8.
    totalTime = Modules::SecondsToTimePerFrame(static_cast<int>(std::nearbyint(drawn)));
    runTimeCool = 0;
    ending_ = false;
    if (closing_) {
        // Taken again while closing: the panel stays and its power-up goes on.
        closing_ = false;
        // Without this, the destruction already scheduled would still remove the refreshed panel.
        CancelInvoke("DestroyPanel");
    }
}

void PanelShowUseItem::RemovePanel(bool handleContentInput) {
    handleContent = handleContentInput;
    // Marks the time as used up, so the next FixedUpdate takes its normal closing path.
    runTimeCool = totalTime;
    ending_ = true;
}

void PanelShowUseItem::FixedUpdate() {
    if (Modules::statusGame == StatusGame::over) {
        // The run has ended: the panel goes, its power-up is left to the revival or the reset.
        scene().Destroy(&gameObject());
        return;
    }
    // While closing, the panel just waits for DestroyPanel; otherwise each step would fire the
    // trigger and schedule the destruction again.
    if (closing_) return;
    // Tested before counting, which also keeps a duration of 0 away from the division below. With
    // 100 steps, the first leaves the bar at 0.99, the hundredth empties it, and the next one
    // closes the panel.
    if (runTimeCool >= totalTime) {
        if (imgProgressBar) imgProgressBar->fillAmount = 0;
        SetClosePanel();
        return;
    }
    if (CountsAlways(codeItemNow) || (Modules::statusGame == StatusGame::play && !HeroFlying())) runTimeCool += 1;
    if (imgProgressBar)
        imgProgressBar->fillAmount = static_cast<float>(totalTime - runTimeCool) / static_cast<float>(totalTime);
}

void PanelShowUseItem::SetClosePanel() {
    closing_ = true;
    // Set here too, so a timer that ran out by itself also reports that it is ending.
    ending_ = true;
    slots::FireTrigger(&gameObject(), "TriClose");
    Invoke("DestroyPanel", 0.3f);
}

void PanelShowUseItem::DestroyPanel() {
    // Skipped when RemovePanel asked for the panel alone to go.
    if (handleContent) EndPowerUp(codeItemNow);
    const int column = numberSlot % 2;
    for (PanelShowUseItem* other : TimerPanels()) {
        // Slots of one column share the same parity, so a panel drops one row by losing 2. When
        // slot 1 goes, slots 3 and 5 become 1 and 3, while slots 0 and 2 stay.
        if (other == this || other->numberSlot % 2 != column || other->numberSlot <= numberSlot) continue;
        other->numberSlot -= 2;
        if (engine::GameObject* parent = gameObject().parent()) ItemPanelStack::Of(*parent).Push(other->gameObject());
    }
    scene().Destroy(&gameObject());
}
