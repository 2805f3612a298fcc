#pragma once
// What the run's life cycle asks of the run side that the run side has not built yet: the
// hero's power-ups and the pickups. The run side fills these when it registers its
// components; while one is empty, the step that needs it is counted as a service call
// (engine/sdk/ServiceCalls.h) or, for the pickup clearing, skipped. And the clearing of the way
// that a revival and a breaking hoverboard share.
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class PhysicsBridge;
} // namespace engine

struct RunHooks {
    // The hero drops every power-up in force (timers, worn models, flags).
    void (*resetItemUse)(engine::GameObject& hero) = nullptr;
    // An object inside a revival's clearing sphere: when it is a pickup of a kind that is
    // cleared (every kind but gates and tunnel ends), resets and hides it.
    void (*clearPickup)(engine::GameObject& object) = nullptr;
    // Every pickup and effect held in the second pool (poolOthers) back to rest.
    void (*resetPoolOthers)(engine::GameObject& pool) = nullptr;
};

// The process's hooks, filled once at registration.
RunHooks& LifeCycleHooks();

// Clears the way around a revived hero or a breaking hoverboard: every barrier inside the
// sphere that may be cleared (not neverDestroy) is disarmed when its root has a controller
// and hidden in any case; every object inside is offered to clearPickup.
void ClearWayAround(engine::PhysicsBridge& physics, glm::vec3 centre, float radius);
