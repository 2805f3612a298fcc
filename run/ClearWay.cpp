/*
 * Walks over everything the physics finds in a sphere and takes obstacles and pickups off the
 * track. An object is tested for both roles, one after the other.
 */
#include "run/ClearWay.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Physics.h"
#include "run/ItemInformation.h"
#include "track/BarrierController.h"
#include "track/BarrierInformation.h"

namespace {

// Does nothing for an object that is not a pickup.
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

void ClearWayAround(engine::PhysicsBridge& physics, glm::vec3 centre, float radius) {
    for (engine::GameObject* object : physics.OverlapSphere(centre, radius)) {
        // The part that was hit leads to its obstacle's root, and the whole obstacle is hidden
        // even if only one part lies inside the sphere. Disarming comes before hiding.
        if (const auto* barrier = object->GetComponent<BarrierInformation>();
            barrier && barrier->parentBarrier && !barrier->neverDestroy) {
            // An obstacle whose root has no controller has nothing to disarm; it is hidden all the same.
            if (auto* controller = barrier->parentBarrier->GetComponent<BarrierController>()) controller->ResetBarrier();
            barrier->parentBarrier->SetActive(false);
        }
        ClearPickup(*object);
    }
}
