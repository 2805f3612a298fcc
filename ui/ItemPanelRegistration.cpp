/*
 * Enters the item panel components and the count-up figure in the global registry under the names
 * templates use for them; EffectUpScore becomes nameable here too, though pages outside the run
 * also use it.
 */
#include "ui/ItemPanelRegistration.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "ui/ButtonDownItem.h"
#include "ui/ButtonItemBuy.h"
#include "ui/EffectUpScore.h"
#include "ui/ItemPanelStack.h"
#include "ui/PanelShowUseItem.h"

void RegisterItemPanelComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<PanelShowUseItem>("PanelShowUseItem");
    registry.Register<ButtonItemBuy>("ButtonItemBuy");
    registry.Register<ButtonDownItem>("ButtonDownItem");
    registry.Register<ItemPanelStack>("ItemPanelStack");
    registry.Register<EffectUpScore>("EffectUpScore");
}
