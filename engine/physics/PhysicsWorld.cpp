/*
 * Turns handle-based calls on bodies and their parts into changes of Bullet objects. Calls look up
 * the handle, check the values, update the stored state and then bring Bullet into line: pose
 * changes go through Place, and changes to an attached part go through Reshape. Moved bodies are
 * only marked dirty; Step flushes them before simulating, then copies the new poses to the trigger
 * objects and collects the contact events.
 */
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/bullet/WorldState.h"

namespace engine::physics {
namespace {

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Finite, or refused with a warning naming the call.
bool Usable(const glm::vec3& v, const char* call) {
    if (IsFinite(v)) return true;
    log::Warn("physics: {} refused a value that is not finite", call);
    return false;
}
// Layers index layerRows and serve as shift counts in 32-bit masks, so anything outside 0..31 has
// to be stopped here.
bool IsLayer(int layer) { return layer >= 0 && layer < kLayerCount; }
bool IsRotation(const glm::quat& q) {
    // The squared length. A quaternion need not be normalised, (2,0,0,0) gives 4 and passes, but
    // all zeros or NaN describe no rotation.
    const float norm = glm::dot(q, q);
    return std::isfinite(norm) && norm > 0;
}

BodyState* FindBody(WorldState& state, BodyId id, const char* call) {
    BodyState* body = state.Find(id);
    if (!body) log::Warn("physics: {} on unknown body {}:{}", call, id.slot, id.generation);
    return body;
}

// A part exists while its shape is set; a removed one leaves an empty entry behind. The owner is
// written even when the part is missing, so callers test the returned part. The pointer goes into
// body->parts and lasts until that array grows.
PartState* FindPart(WorldState& state, PartId id, const char* call, BodyState** owner = nullptr) {
    BodyState* body = state.Find(id.body);
    PartState* part = body && id.index < body->parts.size() && body->parts[id.index].shape ? &body->parts[id.index] : nullptr;
    if (!part) log::Warn("physics: {} on unknown part {}:{}/{}", call, id.body.slot, id.body.generation, id.index);
    if (owner) *owner = body;
    return part;
}

// Detaches a part, lets `change` edit it, attaches it again and tells Bullet.
template <typename Change>
void Reshape(WorldState& state, BodyState& body, PartId id, Change change) {
    // The part must come off before it is edited: a Bullet compound keeps raw pointers to its
    // children, and SetPartShape's change destroys the old shape.
    DetachPart(body, id.index);
    change(body.parts[id.index]);
    AttachPart(body, id.index);
    SyncBody(state, body);
}

Aabb ToAabb(const btVector3& min, const btVector3& max) { return {ToGlm(min), ToGlm(max)}; }

// Places the body; a kinematic body's previous pose stays as Bullet's interpolation pose, and
// Bullet turns the difference into its velocity for the next step.
void Place(WorldState& state, BodyState& body, const btTransform& pose) {
    // Each body has a rigid object and a trigger object, and both must be given the same pose.
    btRigidBody& rigid = body.rigid();
    rigid.setWorldTransform(pose);
    // For the other kinds both poses match, so a jump by hand is not read as motion.
    if (body.kind != BodyKind::kinematic) rigid.setInterpolationWorldTransform(pose);
    body.slot(ObjectRole::trigger).object->setWorldTransform(pose);
    // A sleeping body would otherwise hang where it was put until something touched it.
    if (body.kind == BodyKind::dynamic) rigid.activate(true);
    if (body.kind == BodyKind::kinematic && rigid.getActivationState() == ISLAND_SLEEPING) {
        // Undoes an earlier Sleep: a kinematic body that is being moved has to take part in the
        // simulation again.
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    }
    MarkPoseDirty(state, body);
}

} // namespace

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<WorldState>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// ---- world ----

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    if (!Usable(gravity, "SetGravity")) return;
    state_->world.setGravity(ToBullet(gravity));  // reaches every body that uses gravity
}

glm::vec3 PhysicsWorld::Gravity() const { return ToGlm(state_->world.getGravity()); }

void PhysicsWorld::Step(float dt) {
    WorldState& state = *state_;
    // The negated form refuses NaN as well as zero and negative steps.
    if (!(std::isfinite(dt) && dt > 0)) {
        log::Warn("physics: step of {} s refused", dt);
        return;
    }
    // Poses set by hand since the last step must reach Bullet's boxes before it looks for pairs.
    FlushPoses(state, true);
    // With a maximum of 0 substeps Bullet runs one step of exactly dt: 0.02 advances the world by
    // 0.02, with nothing carried over to the next call.
    state.world.stepSimulation(dt, 0, dt);
    // Sleeping bodies did not move and the other kinds are moved by the caller, so only active
    // dynamic bodies need their trigger object updated.
    for (auto& body : state.bodies) {
        if (!body || body->kind != BodyKind::dynamic || !body->rigid().isActive()) continue;
        // The trigger object rides along; both boxes are refreshed before the next query.
        body->slot(ObjectRole::trigger).object->setWorldTransform(body->rigid().getWorldTransform());
        MarkPoseDirty(state, *body);
    }
    CollectEvents(state);
}

// Refers to the world's own list, so copy the events to keep them past the next Step.
const std::vector<ContactEvent>& PhysicsWorld::Events() const { return state_->events; }

void PhysicsWorld::SetLayersCollide(int layerA, int layerB, bool collide) {
    if (!IsLayer(layerA) || !IsLayer(layerB)) {
        log::Warn("physics: no layer pair {}/{}", layerA, layerB);
        return;
    }
    WorldState& state = *state_;
    // The table is symmetric and both halves must be written. Allowing layers 1 and 3 sets bit 3
    // in row 1 and bit 1 in row 3.
    const auto set = [&](int row, int column) {
        if (collide) {
            state.layerRows[row] |= 1u << column;
        } else {
            state.layerRows[row] &= ~(1u << column);
        }
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // Existing bodies are synced again so that the new rule applies to them too, which makes the
    // cost grow with the number of bodies.
    for (auto& body : state.bodies) {
        if (body) SyncBody(state, *body);
    }
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    return IsLayer(layerA) && IsLayer(layerB) && state_->LayersTouch(layerA, layerB);
}

// ---- bodies ----

BodyId PhysicsWorld::AddBody(const BodyDesc& desc) {
    WorldState& state = *state_;
    BodyDesc checked = desc;
    // Bad values are replaced, not refused, so the caller gets a usable handle in every case. The
    // mass is checked for all kinds, so a fixed body described with mass 0 also warns and stores
    // 1.
    if (!(std::isfinite(desc.mass) && desc.mass > 0)) {
        log::Warn("physics: body mass {} replaced by 1", desc.mass);
        checked.mass = 1;
    }
    // One bad half resets both: a valid position is dropped when the rotation is unusable.
    if (!IsFinite(desc.position) || !IsRotation(desc.rotation)) {
        log::Warn("physics: body pose must be finite; placed at the origin");
        checked.position = glm::vec3(0);
        checked.rotation = glm::quat(1, 0, 0, 0);
    }
    std::uint32_t slot;
    // bodies and generations grow together so that one slot indexes both; a reused slot keeps the
    // generation RemoveBody left in it.
    if (state.freeSlots.empty()) {
        slot = static_cast<std::uint32_t>(state.bodies.size());
        state.bodies.emplace_back();
        state.generations.push_back(1);
    } else {
        slot = state.freeSlots.back();
        state.freeSlots.pop_back();
    }
    const BodyId id{slot, state.generations[slot]};
    state.bodies[slot] = MakeBody(state, id, checked);
    return id;
}

void PhysicsWorld::RemoveBody(BodyId id) {
    WorldState& state = *state_;
    BodyState* body = FindBody(state, id, "RemoveBody");
    if (!body) return;
    // Bullet's world holds raw pointers to the objects, so they must leave it before reset
    // destroys them.
    RemoveFromWorld(state, *body);
    state.bodies[id.slot].reset();
    std::uint32_t& generation = state.generations[id.slot];
    // Raising the generation makes all copies of the old handle stale. The wrap from 0xFFFFFFFF
    // goes to 1, because 0 is the null handle.
    generation = generation + 1 == 0 ? 1 : generation + 1;
    state.freeSlots.push_back(id.slot);
}

// Uses the state's own lookup rather than FindBody, so a missing body gives no warning.
bool PhysicsWorld::Exists(BodyId id) const { return state_->Find(id) != nullptr; }

void PhysicsWorld::SetKind(BodyId id, BodyKind kind) {
    WorldState& state = *state_;
    BodyState* body = FindBody(state, id, "SetKind");
    if (!body || body->kind == kind) return;
    RemoveFromWorld(state, *body);  // Bullet sorts objects by kind when they are added
    body->kind = kind;
    // Has to happen while the body is out of the world; SyncBody then puts it back under its new
    // kind.
    ApplyKind(*body);
    SyncBody(state, *body);
}

BodyKind PhysicsWorld::Kind(BodyId id) const {
    BodyState* body = FindBody(*state_, id, "Kind");
    return body ? body->kind : BodyKind::fixed;
}

void PhysicsWorld::SetPose(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    BodyState* body = FindBody(*state_, id, "SetPose");
    if (!body) return;
    if (!IsFinite(position) || !IsRotation(rotation)) {
        log::Warn("physics: pose of body {}:{} must be finite", id.slot, id.generation);
        return;
    }
    Place(*state_, *body, ToBullet(position, rotation));
}

void PhysicsWorld::SetPosition(BodyId id, const glm::vec3& position) {
    BodyState* body = FindBody(*state_, id, "SetPosition");
    if (!body) return;
    if (!Usable(position, "SetPosition")) return;
    // Starts from the present pose so that the rotation is kept.
    btTransform pose = body->rigid().getWorldTransform();
    pose.setOrigin(ToBullet(position));
    Place(*state_, *body, pose);
}

void PhysicsWorld::SetRotation(BodyId id, const glm::quat& rotation) {
    BodyState* body = FindBody(*state_, id, "SetRotation");
    if (!body) return;
    if (!IsRotation(rotation)) {
        log::Warn("physics: rotation of body {}:{} must be finite", id.slot, id.generation);
        return;
    }
    btTransform pose = body->rigid().getWorldTransform();
    // The conversion is used for its rotation only; the zero origin is thrown away and the body
    // stays in place.
    pose.setBasis(ToBullet(glm::vec3(0), rotation).getBasis());
    Place(*state_, *body, pose);
}

glm::vec3 PhysicsWorld::Position(BodyId id) const {
    BodyState* body = FindBody(*state_, id, "Position");
    // Read straight from Bullet, so a pose set by hand shows at once, before any Step.
    return body ? ToGlm(body->rigid().getWorldTransform().getOrigin()) : glm::vec3(0);
}

glm::quat PhysicsWorld::Rotation(BodyId id) const {
    BodyState* body = FindBody(*state_, id, "Rotation");
    return body ? ToGlm(body->rigid().getWorldTransform().getRotation()) : glm::quat(1, 0, 0, 0);
}

void PhysicsWorld::SetLinearVelocity(BodyId id, const glm::vec3& velocity) {
    BodyState* body = FindBody(*state_, id, "SetLinearVelocity");
    // An unknown body or a bad value warns, while a body that is not dynamic is passed over
    // silently.
    if (!body || !Usable(velocity, "SetLinearVelocity") || body->kind != BodyKind::dynamic) return;
    body->rigid().setLinearVelocity(ToBullet(velocity));
    // Bullet does not move a sleeping body, so the new velocity would have no effect without this.
    body->rigid().activate(true);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, const glm::vec3& radiansPerSecond) {
    BodyState* body = FindBody(*state_, id, "SetAngularVelocity");
    if (!body || !Usable(radiansPerSecond, "SetAngularVelocity")) return;
    // A frozen body must keep zero spin, so the request is ignored.
    if (body->kind != BodyKind::dynamic || body->freezeRotation) return;
    body->rigid().setAngularVelocity(ToBullet(radiansPerSecond));
    body->rigid().activate(true);
}

glm::vec3 PhysicsWorld::LinearVelocity(BodyId id) const {
    BodyState* body = FindBody(*state_, id, "LinearVelocity");
    return body ? ToGlm(body->rigid().getLinearVelocity()) : glm::vec3(0);
}

glm::vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
    BodyState* body = FindBody(*state_, id, "AngularVelocity");
    return body ? ToGlm(body->rigid().getAngularVelocity()) : glm::vec3(0);
}

void PhysicsWorld::AddVelocityChange(BodyId id, const glm::vec3& deltaVelocity) {
    BodyState* body = FindBody(*state_, id, "AddVelocityChange");
    if (!body || !Usable(deltaVelocity, "AddVelocityChange") || body->kind != BodyKind::dynamic) return;
    btRigidBody& rigid = body->rigid();
    // Takes effect at once and does not depend on mass: (1,0,0) plus (0,2,0) gives (1,2,0).
    rigid.setLinearVelocity(rigid.getLinearVelocity() + ToBullet(deltaVelocity));
    rigid.activate(true);
}

void PhysicsWorld::SetFriction(BodyId id, float friction) {
    BodyState* body = FindBody(*state_, id, "SetFriction");
    if (!body) return;
    if (!(std::isfinite(friction) && friction >= 0)) {
        log::Warn("physics: friction {} refused", friction);
        return;
    }
    body->friction = friction;
    body->rigid().setFriction(friction);
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyState* body = FindBody(*state_, id, "SetMass");
    if (!body) return;
    if (!(std::isfinite(mass) && mass > 0)) {
        log::Warn("physics: mass {} refused", mass);
        return;
    }
    // Stored for all kinds, so Mass reports it even for a body that is not dynamic; Bullet's own
    // mass is touched only for dynamic ones.
    body->mass = mass;
    if (body->kind == BodyKind::dynamic) UpdateMass(*body);
}

float PhysicsWorld::Mass(BodyId id) const {
    BodyState* body = FindBody(*state_, id, "Mass");
    return body ? body->mass : 0;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    BodyState* body = FindBody(*state_, id, "SetUseGravity");
    if (!body) return;
    body->useGravity = useGravity;
    ApplyGravity(*body);
    // A body asleep in mid-air would not start falling by itself. Without the force flag, activate
    // leaves static and kinematic objects alone.
    if (useGravity) body->rigid().activate();
}

bool PhysicsWorld::UseGravity(BodyId id) const {
    BodyState* body = FindBody(*state_, id, "UseGravity");
    return body && body->useGravity;
}

void PhysicsWorld::SetFreezeRotation(BodyId id, bool freeze) {
    BodyState* body = FindBody(*state_, id, "SetFreezeRotation");
    if (!body) return;
    body->freezeRotation = freeze;
    body->rigid().setAngularFactor(freeze ? 0 : 1);
    // A zero angular factor only blocks new turning, so spin the body already has must be cleared
    // separately.
    if (freeze) body->rigid().setAngularVelocity(btVector3(0, 0, 0));
}

bool PhysicsWorld::FreezeRotation(BodyId id) const {
    BodyState* body = FindBody(*state_, id, "FreezeRotation");
    return body && body->freezeRotation;
}

void PhysicsWorld::Sleep(BodyId id) {
    BodyState* body = FindBody(*state_, id, "Sleep");
    if (!body || body->kind == BodyKind::fixed) return;
    // The forced form is needed because setActivationState ignores objects marked
    // DISABLE_DEACTIVATION, the state kinematic bodies are given here.
    body->rigid().forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::Wake(BodyId id) {
    BodyState* body = FindBody(*state_, id, "Wake");
    if (!body || body->kind == BodyKind::fixed) return;
    body->rigid().forceActivationState(body->kind == BodyKind::kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    // Restarts the rest timer; with the old time still counted the body could fall asleep again
    // almost at once.
    body->rigid().setDeactivationTime(0);
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    BodyState* body = FindBody(*state_, id, "IsSleeping");
    return body && body->kind != BodyKind::fixed && body->rigid().getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SetBodyUser(BodyId id, void* user) {
    if (BodyState* body = FindBody(*state_, id, "SetBodyUser")) body->user = user;
}

void* PhysicsWorld::BodyUser(BodyId id) const {
    BodyState* body = FindBody(*state_, id, "BodyUser");
    return body ? body->user : nullptr;
}

Aabb PhysicsWorld::Bounds(BodyId id) const {
    BodyState* body = FindBody(*state_, id, "Bounds");
    if (!body) return {};
    // Starts as an inside-out box, so the first part replaces both corners. Parts spanning -1..1
    // and 0..3 on x give -1..3.
    btVector3 min(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 max = -min;
    bool any = false;
    for (const PartState& part : body->parts) {
        if (!part.attached) continue;
        btVector3 partMin, partMax;
        part.shape->getAabb(PartWorldTransform(*body, part), partMin, partMax);
        min.setMin(partMin);
        max.setMax(partMax);
        any = true;
    }
    // Without an attached part the inverted box would leak out; the result is a box of no size at
    // the body's origin.
    if (!any) min = max = body->rigid().getWorldTransform().getOrigin();
    return ToAabb(min, max);
}

// ---- parts ----

PartId PhysicsWorld::AddPart(BodyId id, const PartDesc& desc) {
    WorldState& state = *state_;
    BodyState* body = FindBody(state, id, "AddPart");
    if (!body) return {};
    if (!ShapeIsValid(desc.shape) || !IsLayer(desc.layer) || !IsFinite(desc.position) || !IsRotation(desc.rotation)) {
        log::Warn("physics: part refused on body {}:{} (bad size, layer {} or pose)", id.slot, id.generation,
                  desc.layer);
        return {};
    }
    // Entries are not erased, so the array size is an index not used before: after adding three
    // parts and removing part 1, the next one gets 3.
    const auto index = static_cast<std::uint32_t>(body->parts.size());
    // Growing the array may move it, which invalidates pointers handed out by Part for this body.
    // The false is the attached flag.
    body->parts.push_back({desc, MakeBulletShape(desc.shape), false});
    AttachPart(*body, index);
    SyncBody(state, *body);
    return {id, index};
}

void PhysicsWorld::RemovePart(PartId id) {
    BodyState* body = nullptr;
    PartState* part = FindPart(*state_, id, "RemovePart", &body);
    if (!part) return;
    DetachPart(*body, id.index);
    SyncBody(*state_, *body);
    // Last, once the compound has let go of the shape. The emptied entry stays, which keeps the
    // siblings' indices valid and makes later lookups of this part fail.
    part->shape.reset();
}

bool PhysicsWorld::Exists(PartId id) const {
    BodyState* body = state_->Find(id.body);
    return body && id.index < body->parts.size() && body->parts[id.index].shape;
}

// The pointer leads into the body's own storage: do not keep it across AddPart on the same body or
// the body's removal.
const PartDesc* PhysicsWorld::Part(PartId id) const {
    PartState* part = FindPart(*state_, id, "Part");
    return part ? &part->desc : nullptr;
}

void PhysicsWorld::SetPartEnabled(PartId id, bool enabled) {
    BodyState* body = nullptr;
    PartState* part = FindPart(*state_, id, "SetPartEnabled", &body);
    // An unchanged value returns early here and in the setters below, which spares a detach and
    // attach.
    if (!part || part->desc.enabled == enabled) return;
    Reshape(*state_, *body, id, [&](PartState& p) { p.desc.enabled = enabled; });
}

void PhysicsWorld::SetPartLayer(PartId id, int layer) {
    BodyState* body = nullptr;
    PartState* part = FindPart(*state_, id, "SetPartLayer", &body);
    if (!part || part->desc.layer == layer) return;
    if (!IsLayer(layer)) {
        log::Warn("physics: no layer {}", layer);
        return;
    }
    Reshape(*state_, *body, id, [&](PartState& p) { p.desc.layer = layer; });
}

void PhysicsWorld::SetPartTrigger(PartId id, bool trigger) {
    BodyState* body = nullptr;
    PartState* part = FindPart(*state_, id, "SetPartTrigger", &body);
    if (!part || part->desc.trigger == trigger) return;
    Reshape(*state_, *body, id, [&](PartState& p) { p.desc.trigger = trigger; });
}

void PhysicsWorld::SetPartShape(PartId id, const Shape& shape) {
    BodyState* body = nullptr;
    PartState* part = FindPart(*state_, id, "SetPartShape", &body);
    if (!part || part->desc.shape == shape) return;
    if (!ShapeIsValid(shape)) {
        log::Warn("physics: bad shape size for part {}", id.index);
        return;
    }
    // Both forms must change together: queries measure against desc.shape, while Bullet collides
    // with the shape built from it.
    Reshape(*state_, *body, id, [&](PartState& p) {
        p.desc.shape = shape;
        p.shape = MakeBulletShape(shape);
    });
}

void PhysicsWorld::SetPartLocalPose(PartId id, const glm::vec3& position, const glm::quat& rotation) {
    BodyState* body = nullptr;
    PartState* part = FindPart(*state_, id, "SetPartLocalPose", &body);
    // NaN compares unequal even to itself, so a bad pose cannot slip out through this early return
    // and reaches the check below.
    if (!part || (part->desc.position == position && part->desc.rotation == rotation)) return;
    if (!IsFinite(position) || !IsRotation(rotation)) {
        log::Warn("physics: part pose must be finite");
        return;
    }
    Reshape(*state_, *body, id, [&](PartState& p) {
        p.desc.position = position;
        p.desc.rotation = rotation;
    });
}

void PhysicsWorld::SetPartUser(PartId id, void* user) {
    // No Reshape here, since Bullet has no use for the part's user pointer.
    if (PartState* part = FindPart(*state_, id, "SetPartUser")) part->desc.user = user;
}

Aabb PhysicsWorld::PartBounds(PartId id) const {
    BodyState* body = nullptr;
    PartState* part = FindPart(*state_, id, "PartBounds", &body);
    if (!part) return {};
    btVector3 min, max;
    // Unlike Bounds this does not ask whether the part is attached, and FindPart has already made
    // certain that the shape exists.
    part->shape->getAabb(PartWorldTransform(*body, *part), min, max);
    return ToAabb(min, max);
}

} // namespace engine::physics
