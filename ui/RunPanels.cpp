// The run's panels that the game state makes: the power-up timer panels in their two
// columns, the floating "+N" figures, and the head-start button's lock.
#include "ui/RunPanels.h"

#include <algorithm>
#include <set>

#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Widgets.h"
#include "run/PowerUps.h"
#include "ui/ButtonItemBuy.h"
#include "ui/PanelShowUseItem.h"

namespace {

// Destroys its object when the time given at creation is up.
class DestroyAfter : public engine::Component {
public:
    void DestroyNow() { scene().Destroy(&gameObject()); }
    std::span<const engine::NamedMethod> NamedMethods() const override {
        static const engine::NamedMethod methods[] = {engine::Named<&DestroyAfter::DestroyNow>("DestroyNow")};
        return methods;
    }
};

// The next free slot. While the player owns a head start or a score booster their buttons
// take the left column, so timer panels keep to the odd (right) slots.
int ChooseSlot(const std::vector<PanelShowUseItem*>& panels) {
    const bool leftTaken = Modules::totalHeadStart != 0 || Modules::totalScoreBooster != 0;
    if (panels.empty()) return leftTaken ? 1 : 0;
    std::set<int> used;
    for (const PanelShowUseItem* panel : panels) used.insert(panel->numberSlot);
    const int highest = *used.rbegin();
    for (int slot = 0; slot <= highest + 2; ++slot)
        if (!used.count(slot) && (!leftTaken || slot % 2 == 1)) return slot;
    return highest + 1;  // not reached: one of highest + 1 and highest + 2 is odd and free
}

void RestartOpening(engine::GameObject& panel) {
    auto* animator = panel.GetComponent<engine::Animator>();
    if (!animator) return;
    animator->ResetTrigger("TriOpen");
    animator->ResetTrigger("TriClose");
    animator->SetTrigger("TriOpen");
}

} // namespace

void RunPanels::SetPanelShowItem(TypeItems codeItem, const SpriteName& icon) {
    if (!containMesItems) return;
    const std::vector<PanelShowUseItem*> panels = TimerPanels();
    for (PanelShowUseItem* panel : panels) {
        if (panel->codeItemNow != codeItem) continue;
        RestartOpening(panel->gameObject());
        panel->ResetTime(GetTimeItemUse(codeItem));
        return;
    }
    const int slot = ChooseSlot(panels);
    const bool left = slot % 2 == 0;
    TemplateSlot source = left ? panelShowEatItemsLeft : panelShowEatItemsRight;
    if (!source) return;
    engine::GameObject* copy = containMesItems->scene().Instantiate(*source, containMesItems);
    copy->SetLocalPosition({left ? -490.0f : 250.0f, 60.0f * static_cast<float>(slot / 2), 0.0f});
    auto* panel = copy->GetComponent<PanelShowUseItem>();
    if (!panel) panel = copy->AddComponent<PanelShowUseItem>();
    panel->numberSlot = slot;
    panel->codeItemNow = codeItem;
    panel->timeUseItem = GetTimeItemUse(codeItem);
    if (engine::Image* picture = slots::ChildImage(copy, "Icon")) picture->sprite = icon;
    if (engine::Image* bar = slots::ChildImage(copy, "RunTime")) bar->fillAmount = 1.0f;
    if (engine::Label* number = slots::ChildLabel(copy, "Number"))
        number->text = codeItem == TypeItems::hoverboard ? std::to_string(totalSkis - 1) : "";
    slots::FireTrigger(copy, "TriOpen");
}

void RunPanels::ShowPanelEffectAddPoint(int pointAdd, glm::vec3 location, engine::GameObject* parent,
                                        float timeDestroy) {
    if (!panelEffectAddPoint || !parent) return;
    engine::GameObject* copy = parent->scene().Instantiate(*panelEffectAddPoint, parent);
    copy->SetLocalPosition(location);
    copy->SetLocalRotation(glm::quat(1, 0, 0, 0));
    // A gain shows as "+3"; a loss (boards spent in a run, seen back in the menu) as "-2".
    if (engine::Label* text = slots::ChildLabel(copy, "TextXPoint"))
        text->text = (pointAdd >= 0 ? "+" : "") + std::to_string(pointAdd);
    copy->AddComponent<DestroyAfter>()->Invoke("DestroyNow", timeDestroy);
}

void RunPanels::SetAllowHoverbike(bool valueSet) {
    if (allowUseHoverbike == valueSet) return;
    allowUseHoverbike = valueSet;
    if (!containButtonBuy) return;
    for (engine::GameObject* child : containButtonBuy->children()) {
        const auto* button = child->GetComponent<ButtonItemBuy>();
        if (!button || button->codeItem != "headStart") continue;
        engine::GameObject* lock = Modules::GetChildGameObject(child, "IconLock");
        if (!lock) return;
        if (auto* image = lock->GetComponent<engine::Image>()) image->SetEnabled(!valueSet);
        for (engine::GameObject* part : lock->children()) part->SetActive(!valueSet);
        return;
    }
}
