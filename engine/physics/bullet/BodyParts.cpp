/*
 * Builds the Bullet objects behind a body and keeps them in line with its parts. A body has two
 * slots, solid and trigger, each a collision object with a compound shape holding the attached
 * parts of that role. AttachPart and DetachPart edit just the compounds; SyncBody must follow to
 * carry the change into filters, cached contacts, mass and world membership. Pose changes queue in
 * the world state until FlushPoses refreshes the broadphase boxes.
 */
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet/WorldState.h"

namespace engine::physics {
namespace {

// Bullet rounds box corners by this margin; thin boxes get a thinner one so they keep their size.
constexpr float kBoxMargin = 0.04f;

// Serves as a weight for sharing out the body's mass. A capsule is its cylinder plus one whole
// sphere: radius 0.5 and height 2 leave a cylinder of length 1.
float Volume(const Shape& shape) {
    const float pi = glm::pi<float>();
    switch (shape.kind) {
    case ShapeKind::box: return 8 * shape.halfExtents.x * shape.halfExtents.y * shape.halfExtents.z;
    case ShapeKind::sphere: return 4.0f / 3 * pi * shape.radius * shape.radius * shape.radius;
    case ShapeKind::capsule: {
        const float cylinder = std::max(shape.height - 2 * shape.radius, 0.0f);
        return pi * shape.radius * shape.radius * (cylinder + 4.0f / 3 * shape.radius);
    }
    }
    return 0;
}

// Inertia about the body's origin: each solid part gets mass in proportion to its volume, its
// own inertia turned into the body's axes, plus the parallel-axis term of its offset. Only the
// diagonal is kept (Bullet's rigid bodies take principal moments).
btVector3 SolidInertia(const BodyState& body) {
    float totalVolume = 0;
    for (const PartState& part : body.parts) {
        if (part.attached && !part.desc.trigger) totalVolume += Volume(part.desc.shape);
    }
    btVector3 inertia(0, 0, 0);
    // Bullet turns a zero inertia into a zero inverse, so a body without solid volume does not
    // spin under torque.
    if (totalVolume <= 0) return inertia;
    for (const PartState& part : body.parts) {
        if (!part.attached || part.desc.trigger) continue;
        // A body of mass 3 with parts of volume 1 and 2 gives them masses 1 and 2.
        const float mass = body.mass * Volume(part.desc.shape) / totalVolume;
        btVector3 local;
        part.shape->calculateLocalInertia(mass, local);
        const btMatrix3x3 turn(ToBullet(glm::vec3(0), part.desc.rotation).getBasis());
        // Scaling the columns and multiplying by the transpose is R * diag(local) * R^T, the
        // part's inertia seen along the body's axes.
        const btMatrix3x3 rotated = turn.scaled(local) * turn.transpose();
        const glm::vec3 d = part.desc.position;
        // A part of mass 2 at offset (3, 0, 0) adds nothing about x and 18 about both y and z.
        inertia += btVector3(rotated[0][0] + mass * (d.y * d.y + d.z * d.z),
                             rotated[1][1] + mass * (d.x * d.x + d.z * d.z),
                             rotated[2][2] + mass * (d.x * d.x + d.y * d.y));
    }
    return inertia;
}

// Every dynamic body that shares a broadphase pair with the object wakes up: whatever held it
// may be about to change or vanish.
void WakeTouching(WorldState& state, btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    // Without its force argument, activate() leaves static and kinematic objects as they are, so
    // calling it on whatever is found wakes just the dynamic ones.
    object.activate();
    // This walks the pairs of the whole world, so the cost grows with the scene and not with the
    // object. Pairs mean overlapping boxes, so a body that is near but not touching may wake as
    // well.
    btBroadphasePairArray& pairs = state.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphaseProxy* other = pairs[i].m_pProxy0 == proxy   ? pairs[i].m_pProxy1
                                   : pairs[i].m_pProxy1 == proxy ? pairs[i].m_pProxy0
                                                                 : nullptr;
        if (other) static_cast<btCollisionObject*>(other->m_clientObject)->activate();
    }
}

// Reads group and mask from the slot, so SyncSlot must store them first.
void AddSlot(WorldState& state, BodyState& body, ObjectRole role) {
    ObjectSlot& slot = body.slot(role);
    if (role == ObjectRole::solid) {
        state.world.addRigidBody(&body.rigid(), slot.group, slot.mask);
    } else {
        state.world.addCollisionObject(slot.object.get(), slot.group, slot.mask);
    }
    slot.inWorld = true;
}

void RemoveSlot(WorldState& state, BodyState& body, ObjectRole role) {
    ObjectSlot& slot = body.slot(role);
    if (!slot.inWorld) return;
    // Must come before the removal, which destroys the proxy and the pairs that the search relies
    // on.
    WakeTouching(state, *slot.object);
    if (role == ObjectRole::solid) {
        state.world.removeRigidBody(&body.rigid());
    } else {
        state.world.removeCollisionObject(slot.object.get());
    }
    slot.inWorld = false;
}

void SyncSlot(WorldState& state, BodyState& body, ObjectRole role) {
    ObjectSlot& slot = body.slot(role);
    // The object has one filter for all its parts: parts on layers 0 and 3 give group 9, and the
    // mask joins both layer rows. The filter alone therefore cannot tell which part may collide.
    int group = 0;
    int mask = 0;
    for (const PartState& part : body.parts) {
        if (!part.attached || body.RoleOf(part) != role) continue;
        group |= static_cast<int>(1u << part.desc.layer);
        mask |= static_cast<int>(state.layerRows[part.desc.layer]);
    }
    // An empty compound stays out of the world, except the solid one of a dynamic body, which
    // still has to fall and move without parts.
    const bool wanted = slot.compound->getNumChildShapes() > 0 ||
                        (role == ObjectRole::solid && body.kind == BodyKind::dynamic);
    // Bullet raises the compound's revision whenever a child is added or removed, so a difference
    // from the stored number means the parts changed since the last sync.
    const bool reshaped = slot.revision != slot.compound->getUpdateRevision();
    if (slot.inWorld && (!wanted || group != slot.group || mask != slot.mask)) {
        // Bullet keeps existing pairs when filters change: re-adding makes it judge them anew.
        RemoveSlot(state, body, role);
    } else if (slot.inWorld && reshaped) {
        // Cached contacts name children by position in the compound, which just changed.
        WakeTouching(state, *slot.object);
        // Drops the cached contact data but keeps the pairs themselves, so Bullet builds fresh
        // contacts for them.
        state.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(slot.object->getBroadphaseHandle(),
                                                                       &state.dispatcher);
        // The compound's box may have changed with its children, so the broadphase box is queued
        // for refresh as if the body had moved.
        MarkPoseDirty(state, body);
    }
    slot.group = group;
    slot.mask = mask;
    slot.revision = slot.compound->getUpdateRevision();
    // Also puts back an object that was taken out above for a filter change.
    if (!slot.inWorld && wanted) AddSlot(state, body, role);
    // Trigger parts carry no mass, so a change to the solid compound alone calls for new inertia.
    if (role == ObjectRole::solid && reshaped && body.kind == BodyKind::dynamic) UpdateMass(body);
}

} // namespace

// The comparison rejects NaN and isfinite rejects infinity. A capsule's height may be zero or
// negative, because its cylinder length is clamped to zero and it then acts as a sphere.
bool ShapeIsValid(const Shape& shape) {
    const auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    switch (shape.kind) {
    case ShapeKind::box: return positive(shape.halfExtents.x) && positive(shape.halfExtents.y) && positive(shape.halfExtents.z);
    case ShapeKind::sphere: return positive(shape.radius);
    case ShapeKind::capsule: return positive(shape.radius) && std::isfinite(shape.height);
    }
    return false;
}

std::unique_ptr<btCollisionShape> MakeBulletShape(const Shape& shape) {
    switch (shape.kind) {
    case ShapeKind::box: {
        auto box = std::make_unique<btBoxShape>(ToBullet(shape.halfExtents));
        // Half extents (1.5, 0.1, 10) give a margin of 0.025; from a thinnest half extent of 0.16
        // upwards the full 0.04 applies.
        const float thinnest = std::min({shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z});
        box->setMargin(std::min(kBoxMargin, thinnest / 4));
        return box;
    }
    case ShapeKind::sphere: return std::make_unique<btSphereShape>(shape.radius);
    case ShapeKind::capsule:
        // Bullet wants the length between the cap centres, not the total height: height 2 and
        // radius 0.5 pass 1.
        return std::make_unique<btCapsuleShape>(shape.radius, std::max(shape.height - 2 * shape.radius, 0.0f));
    }
    return nullptr;
}

btTransform ToBullet(const glm::vec3& position, const glm::quat& rotation) {
    const glm::quat q = glm::normalize(rotation);
    // btQuaternion takes w last, while the glm::quat constructor takes it first.
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBullet(position));
}

glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

std::unique_ptr<BodyState> MakeBody(WorldState& state, BodyId id, const BodyDesc& desc) {
    auto body = std::make_unique<BodyState>();
    body->id = id;
    body->world = &state;
    body->kind = desc.kind;
    body->mass = desc.mass;
    body->friction = desc.friction;
    body->useGravity = desc.useGravity;
    body->freezeRotation = desc.freezeRotation;
    body->user = desc.user;
    // The compounds start empty and must exist before the objects below, which keep raw pointers
    // to them.
    for (ObjectSlot& slot : body->slots) slot.compound = std::make_unique<btCompoundShape>(true, 0);

    const btTransform start = ToBullet(desc.position, desc.rotation);
    // The zero mass is a placeholder until ApplyKind sets the real one. With no motion state, the
    // pose lives in the Bullet object itself.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, body->slot(ObjectRole::solid).compound.get());
    info.m_startWorldTransform = start;
    info.m_friction = desc.friction;
    body->slot(ObjectRole::solid).object = std::make_unique<btRigidBody>(info);
    auto trigger = std::make_unique<btCollisionObject>();
    trigger->setCollisionShape(body->slot(ObjectRole::trigger).compound.get());
    trigger->setWorldTransform(start);
    body->slot(ObjectRole::trigger).object = std::move(trigger);
    for (int role = 0; role < 2; ++role) {
        // Leads from a Bullet object back to its body and slot. The body is heap-allocated, so
        // this address holds when the unique_ptr is moved.
        body->slots[role].object->setUserPointer(body.get());
        body->slots[role].object->setUserIndex(role);
    }
    // The kind flags must be set before SyncBody adds the objects, since Bullet treats static
    // bodies differently on adding.
    ApplyKind(*body);
    SyncBody(state, *body);
    return body;
}

void ApplyKind(BodyState& body) {
    btRigidBody& rigid = body.rigid();
    UpdateMass(body);  // before the flags: a zero mass makes Bullet mark the body static
    const int kindFlag = body.kind == BodyKind::fixed       ? btCollisionObject::CF_STATIC_OBJECT
                         : body.kind == BodyKind::kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                            : 0;
    const int typeFlags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setCollisionFlags((rigid.getCollisionFlags() & ~typeFlags) | kindFlag);
    btCollisionObject& trigger = *body.slot(ObjectRole::trigger).object;
    // The trigger object of a dynamic body is flagged kinematic as well: Bullet does not simulate
    // it, so its pose has to be set from outside.
    trigger.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                              (body.kind == BodyKind::fixed ? btCollisionObject::CF_STATIC_OBJECT
                                                            : btCollisionObject::CF_KINEMATIC_OBJECT));
    // Moving triggers stay awake so they keep meeting static parts; kinematic bodies stay awake
    // because nothing in Bullet would wake them when they start moving again.
    const int moving = body.kind == BodyKind::fixed ? ISLAND_SLEEPING : DISABLE_DEACTIVATION;
    // The plain setter refuses to leave DISABLE_DEACTIVATION, so a body switched from kinematic to
    // dynamic could otherwise never fall asleep.
    trigger.forceActivationState(moving);
    rigid.forceActivationState(body.kind == BodyKind::dynamic ? ACTIVE_TAG : moving);
    rigid.setDeactivationTime(0);

    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    // Bullet derives a kinematic body's velocity from the gap between this transform and the world
    // transform; a stale one would show up as a sudden move.
    rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
    rigid.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    rigid.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    rigid.setAngularFactor(body.freezeRotation ? 0 : 1);
    ApplyGravity(body);
}

// setMassProps also sets the static flag for zero mass and clears it otherwise. For a kinematic
// body the flags must therefore be restored afterwards, as ApplyKind does; SyncSlot calls this for
// dynamic bodies alone.
void UpdateMass(BodyState& body) {
    btRigidBody& rigid = body.rigid();
    if (body.kind == BodyKind::dynamic) {
        rigid.setMassProps(body.mass, SolidInertia(body));
    } else {
        rigid.setMassProps(0, btVector3(0, 0, 0));
    }
    // Recomputes the world-space inverse inertia from the new values and the current rotation.
    rigid.updateInertiaTensor();
}

void ApplyGravity(BodyState& body) {
    btRigidBody& rigid = body.rigid();
    const bool gravity = body.useGravity && body.kind == BodyKind::dynamic;
    // Adding a rigid body to the world, or changing the world's gravity, overwrites the body's own
    // gravity unless this flag is set. Without it, a body that opted out would start falling after
    // SyncSlot re-adds it.
    rigid.setFlags(gravity ? rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(gravity ? body.world->world.getGravity() : btVector3(0, 0, 0));
}

// Does nothing for a part that is attached already, disabled or without a shape. The index stored
// on the shape is the part's place in body.parts, which PartAt reads back, so it must stay the
// same while attached.
void AttachPart(BodyState& body, std::uint32_t index) {
    PartState& part = body.parts[index];
    if (part.attached || !part.shape || !part.desc.enabled) return;
    part.shape->setUserPointer(&body);
    part.shape->setUserIndex(static_cast<int>(index));
    // This is a copy taken on attaching; a later change of desc.layer does not reach it by itself.
    part.shape->setUserIndex2(part.desc.layer);
    body.slot(body.RoleOf(part)).compound->addChildShape(ToBullet(part.desc.position, part.desc.rotation),
                                                         part.shape.get());
    part.attached = true;
}

// The part must still have the role it was attached under, because RoleOf chooses the compound to
// search. Change the role after detaching, not before.
void DetachPart(BodyState& body, std::uint32_t index) {
    PartState& part = body.parts[index];
    if (!part.attached) return;
    btCompoundShape& compound = *body.slot(body.RoleOf(part)).compound;
    for (int child = compound.getNumChildShapes() - 1; child >= 0; --child) {
        if (compound.getChildShape(child) == part.shape.get()) {
            // Bullet moves the last child into the gap, so child indices shift. That is why the
            // child is looked up by pointer and why SyncSlot drops cached contacts.
            compound.removeChildShapeByIndex(child);
            break;
        }
    }
    part.attached = false;
}

// One call covers any number of attached and detached parts, and changes nothing in the world if
// filters and compounds are as they were.
void SyncBody(WorldState& state, BodyState& body) {
    SyncSlot(state, body, ObjectRole::solid);
    SyncSlot(state, body, ObjectRole::trigger);
}

// Must run before the body is destroyed, as Bullet holds raw pointers to its objects.
void RemoveFromWorld(WorldState& state, BodyState& body) {
    RemoveSlot(state, body, ObjectRole::solid);
    RemoveSlot(state, body, ObjectRole::trigger);
}

// The flag keeps a body from being queued twice. The queue holds ids, not pointers, so a body
// removed before the flush is simply skipped.
void MarkPoseDirty(WorldState& state, BodyState& body) {
    if (body.poseDirty) return;
    body.poseDirty = true;
    state.dirtyPoses.push_back(body.id);
}

void FlushPoses(WorldState& state, bool skipActive) {
    for (BodyId id : state.dirtyPoses) {
        BodyState* body = state.Find(id);
        if (!body) continue;
        body->poseDirty = false;
        for (ObjectSlot& slot : body->slots) {
            // Bullet's step refreshes the boxes of active objects itself, so skipActive avoids
            // doing that work twice. The queue is emptied either way.
            if (slot.inWorld && !(skipActive && slot.object->isActive())) state.world.updateSingleAabb(slot.object.get());
        }
    }
    state.dirtyPoses.clear();
}

// Maps a child position reported by Bullet to a part. The object must be one of the body's two,
// since the cast is unchecked, and the position is good just until the compound changes. On
// nullptr, index is left untouched.
const PartState* PartAt(const BodyState& body, const btCollisionObject& object, int child, std::uint32_t& index) {
    const auto& compound = static_cast<const btCompoundShape&>(*object.getCollisionShape());
    if (child < 0 || child >= compound.getNumChildShapes()) return nullptr;
    const int part = compound.getChildShape(child)->getUserIndex();
    if (part < 0 || static_cast<std::size_t>(part) >= body.parts.size()) return nullptr;
    index = static_cast<std::uint32_t>(part);
    return &body.parts[index];
}

PartRef RefOf(const BodyState& body, const PartState& part, std::uint32_t index) {
    return {{body.id, index}, body.user, part.desc.user, part.desc.layer, part.desc.trigger};
}

// Works from the description, so it also serves parts that are not attached. Trigger parts use the
// solid object's pose too.
btTransform PartWorldTransform(const BodyState& body, const PartState& part) {
    return body.rigid().getWorldTransform() * ToBullet(part.desc.position, part.desc.rotation);
}

} // namespace engine::physics
