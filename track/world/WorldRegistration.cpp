/*
 * Ties type names to component classes in the global registry, so that object templates can ask
 * for these components by name.
 */
#include "track/world/WorldRegistration.h"

#include "engine/scene/ObjectTemplate.h"
#include "track/world/WorldBend.h"
#include "track/world/WorldDressing.h"
#include "track/world/WorldEffects.h"

void RegisterWorldComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    // The string, not the class name, is what template data has to match: a class can be renamed
    // freely while its string stays the same.
    registry.Register<CurvedWorld>("CurvedWorld");
    registry.Register<CurvedController>("CurvedController");
    registry.Register<ChangeHeightFog>("ChangeHeightFog");
    registry.Register<ChangeLightFence>("ChangeLightFence");
    registry.Register<RotateSkyBox>("RotateSkyBox");
    registry.Register<RotateQuads>("RotateQuads");
    registry.Register<RotateZModels>("RotateZModels");
    registry.Register<RotateParticleSpeed>("RotateParticleSpeed");
    registry.Register<ShadowFixed>("ShadowFixed");
    registry.Register<DestroyParticle>("DestroyParticle");
    registry.Register<AutoDisableMe>("AutoDisableMe");
    registry.Register<DisableMe>("DisableMe");
}
