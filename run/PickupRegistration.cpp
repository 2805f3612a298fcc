/*
 * Enters five pickup component types into the global registry, each under its class name; object
 * templates refer to them by that exact string, so a changed string must change there too.
 */
#include "run/PickupRegistration.h"

#include "engine/scene/ObjectTemplate.h"
#include "run/ItemBonusInformation.h"
#include "run/ItemInformation.h"
#include "run/MagnetController.h"
#include "run/PickupPool.h"

void RegisterPickupComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<ItemInformation>("ItemInformation");
    registry.Register<MagnetController>("MagnetController");
    registry.Register<PlayParticle>("PlayParticle");
    registry.Register<HighItemsController>("HighItemsController");
    registry.Register<ItemBonusInformation>("ItemBonusInformation");
}
