#include "run/PickupRegistration.h"

#include "core/RunHooks.h"
#include "engine/scene/ObjectTemplate.h"
#include "run/ItemBonusInformation.h"
#include "run/ItemInformation.h"
#include "run/MagnetController.h"
#include "run/PickupPool.h"
#include "ui/EffectUpScore.h"

namespace {

// Gates and tunnel ends are markers of the track, not pickups: a revival leaves them.
void ClearPickup(engine::GameObject& object) {
    auto* item = object.GetComponent<ItemInformation>();
    if (!item) return;
    switch (item->typeItem) {
        case TypeItems::nextGate:
        case TypeItems::startTunner:
        case TypeItems::endTunner: return;
        default: item->ResetAndHide();
    }
}

} // namespace

void RegisterPickupComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<ItemInformation>("ItemInformation");
    registry.Register<MagnetController>("MagnetController");
    registry.Register<PlayParticle>("PlayParticle");
    registry.Register<HighItemsController>("HighItemsController");
    registry.Register<ItemBonusInformation>("ItemBonusInformation");
    registry.Register<EffectUpScore>("EffectUpScore");
    RunHooks& hooks = LifeCycleHooks();
    hooks.clearPickup = ClearPickup;
    hooks.resetPoolOthers = ResetPoolOthers;
}
