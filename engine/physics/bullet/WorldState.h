#pragma once
// The Bullet objects behind PhysicsWorld. Included by the physics sources only.
//
// Each body holds two Bullet collision objects that always share one pose: a rigid body whose
// compound shape holds the solid parts, and a no-response object whose compound holds the
// trigger parts (Bullet's response flag is per object, not per child shape). An object is in
// the Bullet world only while its compound has children, except a dynamic body's rigid body,
// which must stay to be simulated.
//
// Identity: each collision object's user pointer is its BodyState and its user index says
// which of the two it is; each child shape's user pointer is the BodyState too, its user index
// the part index and its second user index the part's layer. So every Bullet contact point,
// ray hit and child pair can be traced back to (body, part) without any address ordering.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine::physics {

struct WorldState;

enum class ObjectRole : int { solid = 0, trigger = 1 };

struct PartState {
    PartDesc desc;
    std::unique_ptr<btCollisionShape> shape;  // null once the part is removed
    bool attached = false;                    // currently a child of its role's compound
};

struct ObjectSlot {
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody for the solid role
    bool inWorld = false;
    int group = 0;  // layers of the attached parts
    int mask = 0;   // layers those parts touch
    int revision = -1;  // the compound's revision the world last saw
};

struct BodyState {
    BodyId id;
    WorldState* world = nullptr;
    BodyKind kind = BodyKind::fixed;
    float mass = 1;
    float friction = 0.5f;
    bool useGravity = true;
    bool freezeRotation = false;
    void* user = nullptr;
    std::vector<PartState> parts;  // indexed by PartId::index
    std::array<ObjectSlot, 2> slots;  // indexed by ObjectRole
    bool poseDirty = false;           // broadphase boxes lag behind the pose

    ObjectSlot& slot(ObjectRole role) { return slots[static_cast<int>(role)]; }
    const ObjectSlot& slot(ObjectRole role) const { return slots[static_cast<int>(role)]; }
    btRigidBody& rigid() { return static_cast<btRigidBody&>(*slots[0].object); }
    const btRigidBody& rigid() const { return static_cast<const btRigidBody&>(*slots[0].object); }
    ObjectRole RoleOf(const PartState& part) const { return part.desc.trigger ? ObjectRole::trigger : ObjectRole::solid; }
};

// Bullet's broadphase filter: layer groups, and never two parts of one body or two static bodies.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// A touching pair of parts found by the last step (a < b).
struct Touch {
    PartRef a;
    PartRef b;
    int pointCount = 0;
    std::array<ContactPoint, 4> points{};
};

struct WorldState {
    WorldState();
    ~WorldState();

    PairFilter pairFilter;  // outlives the broadphase that points to it
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::array<std::uint32_t, kLayerCount> layerRows;  // bit b of row a: layers a and b touch
    std::vector<std::unique_ptr<BodyState>> bodies;    // indexed by BodyId::slot
    std::vector<std::uint32_t> generations;            // of each slot, bumped on removal
    std::vector<std::uint32_t> freeSlots;
    std::vector<BodyId> dirtyPoses;

    std::vector<Touch> touches;      // of the last step, sorted by (a, b)
    std::vector<Touch> newTouches;   // scratch for the step being collected
    std::vector<ContactEvent> events;
    btAlignedObjectArray<const btDbvtNode*> rayStack;  // kept between ray casts to spare allocations

    bool LayersTouch(int a, int b) const { return (layerRows[a] >> b) & 1u; }
    BodyState* Find(BodyId id) const;
};

// ---- bodies and parts (BodyParts.cpp) ----
bool ShapeIsValid(const Shape& shape);
std::unique_ptr<btCollisionShape> MakeBulletShape(const Shape& shape);
btTransform ToBullet(const glm::vec3& position, const glm::quat& rotation);
inline btVector3 ToBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
glm::quat ToGlm(const btQuaternion& q);

std::unique_ptr<BodyState> MakeBody(WorldState& state, BodyId id, const BodyDesc& desc);
void AttachPart(BodyState& body, std::uint32_t index);
void DetachPart(BodyState& body, std::uint32_t index);
// Brings the body's Bullet objects in line with its parts, kind and layers: world membership,
// broadphase filters, stale contact caches, mass properties.
void SyncBody(WorldState& state, BodyState& body);
void RemoveFromWorld(WorldState& state, BodyState& body);
// Sets flags, mass, activation and gravity for the body's kind; a body changing kind starts at rest.
void ApplyKind(BodyState& body);
void UpdateMass(BodyState& body);
void ApplyGravity(BodyState& body);
void MarkPoseDirty(WorldState& state, BodyState& body);
// Pushes moved bodies' boxes into the broadphase (skipping those Bullet refreshes itself).
void FlushPoses(WorldState& state, bool skipActive);
// The part behind a child of one of the body's compounds (writing its index); nullptr for a
// child the world did not make.
const PartState* PartAt(const BodyState& body, const btCollisionObject& object, int child, std::uint32_t& index);
PartRef RefOf(const BodyState& body, const PartState& part, std::uint32_t index);
// The world transform of a part, from its body's rigid body (the one pose both objects share).
btTransform PartWorldTransform(const BodyState& body, const PartState& part);

// ---- contacts (ContactEvents.cpp) ----
void CollectEvents(WorldState& state);

} // namespace engine::physics
