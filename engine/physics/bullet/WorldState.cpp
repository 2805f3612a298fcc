#include "engine/physics/bullet/WorldState.h"

#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

namespace engine::physics {
namespace {

const BodyState* BodyOf(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object ? static_cast<const BodyState*>(object->getUserPointer()) : nullptr;
}

// Bullet asks this before testing two child shapes of two compounds against each other: the
// per-part layer test, finer than the per-object broadphase groups.
bool ChildPartsTouch(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* bodyA = static_cast<const BodyState*>(a->getUserPointer());
    const auto* bodyB = static_cast<const BodyState*>(b->getUserPointer());
    if (!bodyA || !bodyB) return true;
    return bodyA->world->LayersTouch(a->getUserIndex2(), b->getUserIndex2());
}

} // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask)) return false;
    if (!(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask)) return false;
    const BodyState* body0 = BodyOf(proxy0);
    const BodyState* body1 = BodyOf(proxy1);
    if (!body0 || !body1) return true;
    if (body0 == body1) return false;
    return body0->kind != BodyKind::fixed || body1->kind != BodyKind::fixed;
}

WorldState::WorldState() {
    layerRows.fill(kAllLayers);
    // Moving objects get broadphase boxes stretched ahead of them by a fifth of their size, so a
    // sliding segment re-sorts its tree leaf every few steps instead of every step.
    broadphase.setVelocityPrediction(0.2f);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Active objects are refreshed by Bullet each step; moved sleeping or static ones by FlushPoses.
    world.setForceUpdateAllAabbs(false);
    gCompoundCompoundChildShapePairCallback = &ChildPartsTouch;
}

WorldState::~WorldState() {
    // Bullet's world must forget the objects before they are freed.
    for (auto& body : bodies) {
        if (body) RemoveFromWorld(*this, *body);
    }
}

BodyState* WorldState::Find(BodyId id) const {
    if (!id.valid() || id.slot >= bodies.size() || generations[id.slot] != id.generation) return nullptr;
    return bodies[id.slot].get();
}

} // namespace engine::physics
