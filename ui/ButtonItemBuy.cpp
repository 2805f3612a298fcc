/*
 * Spends one owned item on a tap and starts its effect on the hero. A small table ties each
 * codeItem to its counter, its save function and the item to start, so both kinds share
 * ClickButton apart from the hoverbike and guide checks. Those checks and the count come before
 * the spending, so a refused tap costs no item. Once the count reaches zero the button closes, and
 * AddForeDown later takes it out of the column's stack and pushes the others again.
 */
#include "ui/ButtonItemBuy.h"

#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"
#include "engine/widgets/Widgets.h"
#include "run/HeroController.h"
#include "ui/ItemPanelStack.h"

namespace {

// What one kind of button spends and starts.
struct BuyKind {
    std::string_view code;
    // Points at the live counter in Modules, so lowering it through the table changes the value
    // that save is then called for.
    int* total;
    void (*save)();
    TypeItems start;
};
const BuyKind kBuyKinds[] = {
    {"headStart", &Modules::totalHeadStart, &Modules::SaveHeadStart, TypeItems::hoverbike},
    {"scoreBooster", &Modules::totalScoreBooster, &Modules::SaveScoreBooster, TypeItems::scoreBooster},
};

const BuyKind* KindOf(std::string_view code) {
    for (const BuyKind& kind : kBuyKinds)
        if (kind.code == code) return &kind;
    return nullptr;
}

} // namespace

void ButtonItemBuy::Configure(engine::Params& params) {
    params.ReadOptional("codeItem", codeItem);
    params.ReadOptional("stackHeight", stackHeight);
}

std::span<const engine::NamedMethod> ButtonItemBuy::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&ButtonItemBuy::ClickButton>("ClickButton"),
        engine::Named<&ButtonItemBuy::AddForeDown>("AddForeDown"),
    };
    return methods;
}

void ButtonItemBuy::Start() {
    if (engine::GameObject* column = gameObject().parent()) ItemPanelStack::Of(*column).Join(gameObject(), stackHeight);
    // The lock shows the head start's state from the start; other buttons have none to show.
    if (engine::GameObject* lock = Modules::GetChildGameObject(&gameObject(), "IconLock")) {
        // Worked out once here for the picture only; ClickButton tests the flag again at each tap.
        const bool locked = codeItem == "headStart" && !Modules::allowUseHoverbike;
        if (auto* image = lock->GetComponent<engine::Image>()) image->SetEnabled(locked);
        for (engine::GameObject* part : lock->children()) part->SetActive(locked);
    }
}

void ButtonItemBuy::ClickButton() {
    if (Modules::statusGame != StatusGame::play) return;
    const BuyKind* kind = KindOf(codeItem);
    if (!kind) return;
    const bool guide = Modules::gameGuide == "YES";
    if (kind->start == TypeItems::hoverbike) {
        if (!Modules::allowUseHoverbike) return;
        // During the guide a head start works only at step 5. EndGuide then sets gameGuide to
        // \"NO\", so later taps take the ordinary path.
        if (guide && Modules::stepGuide != 5) return;
        if (guide) EndGuide();
    } else if (guide) {
        return;
    }
    if (*kind->total < 1) return;
    *kind->total -= 1;
    kind->save();
    ShowNumber(*kind->total);
    if (HeroController* hero = MainHero()) hero->RunFunctionItem(kind->start, hero->gameObject().position().x, true);
    if (*kind->total <= 0) {
        *kind->total = 0;
        slots::FireTrigger(&gameObject(), "TriClose");
        // The button stays active for 0.3 seconds after the closing trigger, and taps in that time
        // stop at the count check above.
        Invoke("AddForeDown", 0.3f);
    }
}

void ButtonItemBuy::EndGuide() {
    Modules::stepGuide = 6;
    HeroController* hero = MainHero();
    if (hero) hero->ShowGuideText("playBeginMove");
    if (engine::Image* icon = slots::ChildImage(Modules::panelGameGuide, "IconItemBuy")) icon->SetEnabled(false);
    Modules::gameGuide = "NO";
    Modules::SaveGameGuide();
    // The guide panel goes a second later; the hero's own scheduled step takes it away.
    if (hero) hero->Invoke("RemoveGuide", 1.0f);
}

void ButtonItemBuy::ShowNumber(int count) {
    if (engine::Label* number = slots::ChildLabel(&gameObject(), "Number")) number->text = std::to_string(count);
}

void ButtonItemBuy::AddForeDown() {
    engine::GameObject* column = gameObject().parent();
    if (!column) return;
    ItemPanelStack& stack = ItemPanelStack::Of(*column);
    // The spent button leaves its place, and the other buttons drop into it.
    stack.Leave(gameObject());
    gameObject().SetActive(false);
    for (engine::GameObject* child : column->children()) {
        const auto* other = child->GetComponent<ButtonItemBuy>();
        // The spent button is still a child of the column; comparing codes leaves it out along
        // with any other of its kind. After the last head start, only the score booster is pushed.
        if (other && other->codeItem != codeItem) stack.Push(*child);
    }
}
