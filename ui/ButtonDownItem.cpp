/*
 * Animates a list row between its closed and open layout heights, one physics step at a time. A
 * click only sets the direction and restarts the step counter; FixedUpdate does the growing or
 * shrinking and changes statusOpen on the last step. While mesRun is set, ButtonDown and ButtonUp
 * both return at once, so a direction can't reverse midway. Opening also zeroes the scroll view's
 * elasticity and deceleration until the row is fully open.
 */
#include "ui/ButtonDownItem.h"

#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Widgets.h"

namespace {

constexpr float kReferenceHeight = 800;

} // namespace

void ButtonDownItem::Configure(engine::Params& params) {
    params.ReadOptional("minHeightItem", minHeightItem);
    params.ReadOptional("maxHeightItem", maxHeightItem);
    params.ReadOptional("timeRun", timeRun);
    params.ReadOptional("pointWorld", pointWorld);
    params.ReadOptional("listItems", listPath_);
    params.ReadOptional("objParent", parentPath_);
    params.ReadOptional("myScrollrect", scrollPath_);
    // Start divides by timeRun to get the height per step, so zero must not get through.
    if (timeRun < 1) params.Fail("timeRun", "must be at least 1");
}

std::span<const engine::NamedMethod> ButtonDownItem::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&ButtonDownItem::ButtonClick>("ButtonClick"),
        engine::Named<&ButtonDownItem::ButtonDown>("ButtonDown"),
        engine::Named<&ButtonDownItem::ButtonUp>("ButtonUp"),
    };
    return methods;
}

void ButtonDownItem::Start() {
    engine::Scene& world = scene();
    // A reference set before Start wins over its path, and an empty path leaves the reference
    // null.
    if (!listItems && !listPath_.empty()) listItems = world.Find(listPath_);
    if (!objParent && !parentPath_.empty()) objParent = world.Find(parentPath_);
    if (!myScrollrect && !scrollPath_.empty())
        if (engine::GameObject* scroll = world.Find(scrollPath_)) myScrollrect = scroll->GetComponent<engine::ScrollView>();
    if (myScrollrect) {
        originElas = myScrollrect->elasticity;
        originDeceler = myScrollrect->decelerationRate;
    }
    // With the defaults this is (160 - 80) / 10 = 8 a step.
    stepRun = (maxHeightItem - minHeightItem) / static_cast<float>(timeRun);
    engine::GameObject* parent = gameObject().parent();
    engine::GameObject* row = parent ? parent->parent() : nullptr;
    layoutEdit = row ? row->GetComponent<engine::LayoutElement>() : nullptr;
}

void ButtonDownItem::ButtonClick() {
    if (!statusOpen) ButtonDown();
    else ButtonUp();
}

void ButtonDownItem::ButtonDown() {
    // An open row opening again would grow past its open height before snapping back.
    if (mesRun || statusOpen) return;
    typeRun = 1;
    mesRun = true;
    runTime = 0;
    if (myScrollrect) {
        myScrollrect->elasticity = 0;
        myScrollrect->decelerationRate = 0;
    }
    const float screenHeight = static_cast<float>(engine::device::Screen().height);
    // The press is scaled to the reference height before comparing: y 300 on a screen 1600 high
    // becomes 150, which is below a pointWorld of 200. With the default of -1, no press at height
    // zero or above moves the content.
    pullUp = engine::input::Pointer().position.y * kReferenceHeight / screenHeight < pointWorld;
    CloseOtherRows();
}

void ButtonDownItem::ButtonUp() {
    if (mesRun || !statusOpen) return;
    typeRun = -1;
    mesRun = true;
    runTime = 0;
}

void ButtonDownItem::CloseOtherRows() {
    if (!listItems) return;
    for (engine::GameObject* row : listItems->children()) {
        // Children without this structure are passed over, so the list may hold other things than
        // rows.
        engine::GameObject* elements = row->Find("AllElements");
        engine::GameObject* expander = elements ? elements->Find("ButDown") : nullptr;
        auto* other = expander ? expander->GetComponent<ButtonDownItem>() : nullptr;
        if (other && other != this && other->statusOpen && !other->mesRun) other->ButtonUp();
    }
}

void ButtonDownItem::FixedUpdate() {
    if (!mesRun) return;
    if (runTime < timeRun) {
        runTime += 1;
        const float change = static_cast<float>(typeRun) * stepRun;
        if (layoutEdit) layoutEdit->preferredHeight += change;
        // statusOpen stays false until the last step, so this holds throughout an opening; a
        // closing never moves the content.
        if (objParent && !statusOpen && pullUp)
            if (auto* rect = objParent->GetComponent<engine::RectTransform>())
                rect->anchoredPosition = {0, rect->anchoredPosition.y + change};
    }
    if (runTime < timeRun) return;
    const bool opening = typeRun > 0;
    // The exact height is set at the end, so rounding in the steps can't build up over many
    // openings.
    if (layoutEdit) layoutEdit->preferredHeight = opening ? maxHeightItem : minHeightItem;
    statusOpen = opening;
    if (opening && myScrollrect) {
        myScrollrect->elasticity = originElas;
        myScrollrect->decelerationRate = originDeceler;
    }
    mesRun = false;
    pullUp = false;
}
