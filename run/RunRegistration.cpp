/*
 * Puts six component types, PlaySparksSkis among them, into the global registry under their class
 * names, the strings by which object templates refer to them.
 */
#include "run/RunRegistration.h"

#include "engine/scene/ObjectTemplate.h"
#include "run/CameraController.h"
#include "run/EnemyController.h"
#include "run/HeroController.h"
#include "run/HoverboardParts.h"

void RegisterRunComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<HeroController>("HeroController");
    registry.Register<EnemyController>("EnemyController");
    registry.Register<CameraController>("CameraController");
    registry.Register<SkisController>("SkisController");
    registry.Register<PlaySparksSkis>("PlaySparksSkis");
    registry.Register<CheckUseSkis>("CheckUseSkis");
}
