#pragma once
// Clears the way around a revived hero or a breaking hoverboard.
#include <glm/vec3.hpp>

namespace engine {
class PhysicsBridge;
}

// Every barrier inside the sphere that may be cleared (not neverDestroy) is disarmed when its
// root has a controller and hidden in any case; every pickup inside is reset and hidden,
// except gates and tunnel ends, which are markers of the track.
void ClearWayAround(engine::PhysicsBridge& physics, glm::vec3 centre, float radius);
