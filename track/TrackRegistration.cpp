/*
 * Ties the component names used in object templates to their C++ types in the global registry, and
 * leaves the components of the world's look to RegisterWorldComponents.
 */
#include "track/TrackRegistration.h"

#include "engine/scene/ObjectTemplate.h"
#include "track/BarrierController.h"
#include "track/BarrierInformation.h"
#include "track/BonusRoadDown.h"
#include "track/TerrainInformation.h"
#include "track/world/WorldRegistration.h"

void RegisterTrackComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<TerrainInformation>("TerrainInformation");
    registry.Register<BarrierInformation>("BarrierInformation");
    registry.Register<BarrierController>("BarrierController");
    registry.Register<BonusRoadDown>("BonusRoadDown");
    RegisterWorldComponents();
}
