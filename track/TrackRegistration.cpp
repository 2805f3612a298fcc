#include "track/TrackRegistration.h"

#include "engine/scene/ObjectTemplate.h"
#include "run/BarrierController.h"
#include "run/BarrierInformation.h"
#include "run/BonusRoadDown.h"
#include "track/TerrainInformation.h"

void RegisterTrackComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<TerrainInformation>("TerrainInformation");
    registry.Register<BarrierInformation>("BarrierInformation");
    registry.Register<BarrierController>("BarrierController");
    registry.Register<BonusRoadDown>("BonusRoadDown");
}
