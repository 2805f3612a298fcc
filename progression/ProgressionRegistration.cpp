#include "progression/ProgressionRegistration.h"

#include "engine/scene/ObjectTemplate.h"
#include "progression/BuyItemController.h"
#include "progression/ButtonBuyItem.h"
#include "progression/ButtonUpgradesItem.h"
#include "progression/ChangeImageClick.h"
#include "progression/PageConstructHero.h"
#include "progression/PageShopItems.h"
#include "progression/UpgradesController.h"

void RegisterProgressionComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<PageShopItems>("PageShopItems");
    registry.Register<BuyItemController>("BuyItemController");
    registry.Register<ButtonBuyItem>("ButtonBuyItem");
    registry.Register<UpgradesController>("UpgradesController");
    registry.Register<ButtonUpgradesItem>("ButtonUpgradesItem");
    registry.Register<PageConstructHero>("PageConstructHero");
    registry.Register<ChangeImageClick>("ChangeImageClick");
}
