#include "ui/ItemPanelRegistration.h"

#include "core/RunHooks.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "run/HeroController.h"
#include "ui/ButtonDownItem.h"
#include "ui/ButtonItemBuy.h"
#include "ui/ItemPanelStack.h"
#include "ui/PanelShowUseItem.h"

void RegisterItemPanelComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<PanelShowUseItem>("PanelShowUseItem");
    registry.Register<ButtonItemBuy>("ButtonItemBuy");
    registry.Register<ButtonDownItem>("ButtonDownItem");
    registry.Register<ItemPanelStack>("ItemPanelStack");
    LifeCycleHooks().resetItemUse = [](engine::GameObject& hero) {
        if (auto* controller = hero.GetComponent<HeroController>()) controller->ResetItemUse();
    };
}
