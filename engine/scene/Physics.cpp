/*
 * Ties a scene's objects to the physics world. Components create bodies and parts as they wake,
 * and each step sends moved objects in, simulates, copies poses out and calls the contact
 * handlers. Body and part ids are the shared state: while an id is invalid, settings are only
 * stored, for Awake to use later. Bodies and parts carry their GameObject as a user pointer, which
 * is how events and queries find their way back to the scene. A Rigidbody may wake before or after
 * its colliders; either order ends with the same ownership.
 */
#include "engine/scene/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// The world of the component's scene. Only making a body or part warns when there is none:
// at scene teardown the world may already be gone, which is fine.
physics::PhysicsWorld* WorldOf(const Component& c, bool warnIfMissing = false) {
    PhysicsBridge* bridge = c.gameObject().scene().physics();
    if (bridge) return &bridge->world();
    static bool warned = false;
    if (warnIfMissing && !warned) {
        log::Warn("a physics component is in a scene without physics; it does nothing");
        warned = true;
    }
    return nullptr;
}

// Signs are dropped because a mirrored object has negative scale while a radius must stay
// positive: (-3, 2) gives 3.
float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

} // namespace

// ---- Rigidbody ----

physics::PhysicsWorld* Rigidbody::world() const { return WorldOf(*this); }

void Rigidbody::Configure(Params& p) {
    p.ReadOptional("isKinematic", isKinematic_);
    p.ReadOptional("useGravity", useGravity_);
    p.ReadOptional("freezeRotation", freezeRotation_);
    p.ReadOptional("mass", mass_);
}

// Builds the body from the stored settings and the object's current pose. Without a world body_
// stays invalid, which turns the later calls into no-ops.
void Rigidbody::Awake() {
    physics::PhysicsWorld* w = WorldOf(*this, true);
    if (!w) return;
    physics::BodyDesc desc;
    desc.kind = isKinematic_ ? physics::BodyKind::kinematic : physics::BodyKind::dynamic;
    desc.position = gameObject().position();
    desc.rotation = gameObject().rotation();
    desc.mass = mass_;
    desc.useGravity = useGravity_;
    desc.freezeRotation = freezeRotation_;
    desc.user = &gameObject();
    body_ = w->AddBody(desc);
    // Kinematic bodies are listed too, since SetKinematic can change the kind later; WriteBack
    // skips them by their flag.
    scene().physics()->dynamicBodies_.push_back(this);
    // Colliders that woke before this body (listed first, or on children made earlier) move
    // onto it.
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true))
        if (c->part_.valid() && c->gameObject().GetComponentInParent<Rigidbody>() == this) {
            // Detach has to come first, because Attach returns at once while part_ is valid. The
            // owner test above leaves colliders under a nested Rigidbody alone.
            c->Detach();
            c->Attach();
        }
}

// The object may have moved while the body slept and WriteBack skipped it, so the body is put
// where the object is now before it wakes.
void Rigidbody::OnEnable() {
    if (physics::PhysicsWorld* w = world(); w && body_.valid()) {
        w->SetPose(body_, gameObject().position(), gameObject().rotation());
        w->Wake(body_);
    }
}

void Rigidbody::OnDisable() {
    if (physics::PhysicsWorld* w = world(); w && body_.valid()) w->Sleep(body_);
}

// dynamicBodies_ holds raw pointers, so the entry must go before this component does, or WriteBack
// would follow a dangling one.
void Rigidbody::OnDestroy() {
    physics::PhysicsWorld* w = world();
    if (!w || !body_.valid()) return;
    auto& bodies = scene().physics()->dynamicBodies_;
    bodies.erase(std::remove(bodies.begin(), bodies.end(), this), bodies.end());
    w->RemoveBody(body_);
    body_ = {};
}

// The field has to match the world's kind because WriteBack reads the field, not the body, to
// decide whether the pose flows from the world to the object.
void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    if (physics::PhysicsWorld* w = world(); w && body_.valid())
        w->SetKind(body_, kinematic ? physics::BodyKind::kinematic : physics::BodyKind::dynamic);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (physics::PhysicsWorld* w = world(); w && body_.valid()) w->SetUseGravity(body_, use);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (physics::PhysicsWorld* w = world(); w && body_.valid()) w->SetFreezeRotation(body_, freeze);
}

void Rigidbody::SetMass(float mass) {
    mass_ = mass;
    if (physics::PhysicsWorld* w = world(); w && body_.valid()) w->SetMass(body_, mass);
}

glm::vec3 Rigidbody::velocity() const {
    const physics::PhysicsWorld* w = world();
    return w && body_.valid() ? w->LinearVelocity(body_) : glm::vec3(0);
}

// Unlike mass or gravity, a velocity has no field to wait in: without a body the call has no
// effect.
void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (physics::PhysicsWorld* w = world(); w && body_.valid()) w->SetLinearVelocity(body_, v);
}

void Rigidbody::AddVelocityChange(const glm::vec3& dv) {
    if (physics::PhysicsWorld* w = world(); w && body_.valid()) w->AddVelocityChange(body_, dv);
}

void Rigidbody::Sleep() {
    if (physics::PhysicsWorld* w = world(); w && body_.valid()) w->Sleep(body_);
}

void Rigidbody::WakeUp() {
    if (physics::PhysicsWorld* w = world(); w && body_.valid()) w->Wake(body_);
}

bool Rigidbody::IsSleeping() const {
    const physics::PhysicsWorld* w = world();
    return w && body_.valid() && w->IsSleeping(body_);
}

// ---- Collider ----

physics::PhysicsWorld* Collider::world() const { return WorldOf(*this); }

void Collider::ReadCommon(Params& p) {
    p.ReadOptional("isTrigger", isTrigger_);
    p.ReadOptional("center", center_);
}

void Collider::Awake() { Attach(); }

// Adds a part to the body of the nearest Rigidbody. If there is none, or it has not made its body
// yet, the collider makes a body of its own, and Rigidbody::Awake moves the part over later if
// need be.
void Collider::Attach() {
    physics::PhysicsWorld* w = WorldOf(*this, true);
    if (!w || part_.valid()) return;
    GameObject& self = gameObject();
    physics::BodyId body;
    Rigidbody* rb = self.GetComponentInParent<Rigidbody>();
    if (rb && rb->body_.valid()) {
        body = rb->body_;
        bodyObject_ = &rb->gameObject();
    } else {
        physics::BodyDesc desc;
        desc.position = self.position();
        desc.rotation = self.rotation();
        desc.user = &self;
        ownBody_ = w->AddBody(desc);
        body = ownBody_;
        bodyObject_ = &self;
    }
    physics::PartDesc desc;
    desc.layer = self.layer();
    desc.trigger = isTrigger_;
    // Awake also runs for a disabled component on an active object, so the part starts in the
    // component's real state.
    desc.enabled = IsActiveAndEnabled();
    desc.user = &self;
    desc.shape = LocalShape();
    part_ = w->AddPart(body, desc);
    Place();
}

void Collider::Detach() {
    physics::PhysicsWorld* w = world();
    if (!w) return;
    // The body may be gone already (its Rigidbody went first at teardown).
    if (part_.valid() && w->Exists(part_)) {
        w->RemovePart(part_);
        // The coming events may still name this part, so its id is kept until Deliver has run.
        scene().physics()->removedParts_.push_back(part_);
    }
    if (ownBody_.valid()) w->RemoveBody(ownBody_);
    part_ = {};
    ownBody_ = {};
    bodyObject_ = nullptr;
}

// Recomputes the part's shape, layer and pose from the object as it stands now. The object's world
// scale is multiplied into the shape's dimensions, always starting from LocalShape, so repeated
// calls do not pile up.
void Collider::Place() {
    physics::PhysicsWorld* w = world();
    if (!w || !part_.valid()) return;
    GameObject& self = gameObject();
    const glm::vec3 scale = self.lossyScale();
    physics::Shape shape = LocalShape();
    switch (shape.kind) {
        case physics::ShapeKind::box: shape.halfExtents *= glm::abs(scale); break;
        // A sphere cannot be stretched, so the largest axis wins: radius 0.5 under scale (1, 3, 2)
        // becomes 1.5.
        case physics::ShapeKind::sphere: shape.radius *= std::max(MaxAbs(scale.x, scale.y), std::abs(scale.z)); break;
        case physics::ShapeKind::capsule:
            // The capsule runs along y, so x and z widen it and y lengthens it. Radius 0.5 and
            // height 2 under scale (3, 1, 1) give radius 1.5 and height max(2, 3) = 3, as the two
            // round ends need that much.
            shape.radius *= MaxAbs(scale.x, scale.z);
            shape.height = std::max(shape.height * std::abs(scale.y), 2 * shape.radius);
            break;
    }
    w->SetPartShape(part_, shape);
    w->SetPartLayer(part_, self.layer());
    const glm::vec3 worldCenter = self.TransformPoint(center_);
    // The collider's own body goes straight to the collider's centre, so the part needs no offset
    // on it.
    if (ownBody_.valid()) {
        w->SetPose(ownBody_, worldCenter, self.rotation());
        w->SetPartLocalPose(part_, glm::vec3(0), glm::quat(1, 0, 0, 0));
        return;
    }
    // The part's pose is relative to its body: the world offset is turned by the inverse of the
    // body's rotation. With the body at (1, 0, 0), turned 90 degrees about y, and the centre at
    // (3, 0, 0), the offset (2, 0, 0) becomes (0, 0, 2).
    const glm::quat bodyRotation = bodyObject_->rotation();
    const glm::quat inverse = glm::inverse(bodyRotation);
    w->SetPartLocalPose(part_, inverse * (worldCenter - bodyObject_->position()), inverse * self.rotation());
}

// The part is re-placed before it is switched on, so it does not collide at an old pose or size if
// the object changed meanwhile.
void Collider::OnEnable() {
    if (physics::PhysicsWorld* w = world(); w && part_.valid()) {
        Place();
        w->SetPartEnabled(part_, true);
    }
}

void Collider::OnDisable() {
    if (physics::PhysicsWorld* w = world(); w && part_.valid()) w->SetPartEnabled(part_, false);
}

void Collider::OnDestroy() { Detach(); }

void Collider::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    if (physics::PhysicsWorld* w = world(); w && part_.valid()) w->SetPartTrigger(part_, trigger);
}

void Collider::SetCenter(const glm::vec3& center) {
    center_ = center;
    Place();
}

void Collider::ShapeChanged() { Place(); }

// Without a part this is a box of no size at the object's position.
physics::Aabb Collider::bounds() const {
    const physics::PhysicsWorld* w = world();
    return w && part_.valid() ? w->PartBounds(part_) : physics::Aabb{gameObject().position(), gameObject().position()};
}

void BoxCollider::Configure(Params& p) {
    ReadCommon(p);
    p.ReadOptional("size", size_);
}
void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    ShapeChanged();
}
physics::Shape BoxCollider::LocalShape() const { return physics::Shape::Box(size_ * 0.5f); }

void SphereCollider::Configure(Params& p) {
    ReadCommon(p);
    p.ReadOptional("radius", radius_);
}
void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}
physics::Shape SphereCollider::LocalShape() const { return physics::Shape::Sphere(radius_); }

void CapsuleCollider::Configure(Params& p) {
    ReadCommon(p);
    p.ReadOptional("radius", radius_);
    p.ReadOptional("height", height_);
}
void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}
physics::Shape CapsuleCollider::LocalShape() const {
    return physics::Shape::Capsule(radius_, std::max(height_, 2 * radius_));
}

bool IsPhysicsComponent(Component* c) { return ComponentAs<Collider>(c) || ComponentAs<Rigidbody>(c); }

// ---- the bridge ----

PhysicsBridge::PhysicsBridge(Scene& scene) : scene_(scene) {
    scene_.SetPhysics(this);
    scene_.SetTrackChanges(true);
}

// From here on WorldOf returns null, so components destroyed later leave the world alone. The
// scene must still exist at this point, as it is held by reference.
PhysicsBridge::~PhysicsBridge() {
    scene_.SetTrackChanges(false);
    scene_.SetPhysics(nullptr);
}

// The order matters: the world must see the scene's moves before it simulates, and handlers run
// last, when the objects already stand at their new poses.
void PhysicsBridge::Step(float dt) {
    PushChanges();
    world_.Step(dt);
    WriteBack();
    Deliver();
}

void PhysicsBridge::PushChanges() {
    for (GameObject* object : scene_.TakeChangedObjects()) PushSubtree(*object, true);
}

void PhysicsBridge::PushSubtree(GameObject& object, bool isRoot) {
    if (object.physicsBelow() == 0) return;  // only pictures and sounds moved
    Rigidbody* rb = object.GetComponent<Rigidbody>();
    if (rb && rb->body_.valid()) {
        // Parts are placed relative to the body, so moving it carries them along and the walk can
        // end here.
        world_.SetPose(rb->body_, object.position(), object.rotation());
        // Colliders on the body's own object may have changed layer; those below keep their place.
        if (isRoot)
            for (const auto& c : object.components())
                if (auto* collider = ComponentAs<Collider>(c.get())) collider->Place();
        return;
    }
    for (const auto& c : object.components())
        if (auto* collider = ComponentAs<Collider>(c.get())) {
            // Re-parented under another body: move the part over.
            Rigidbody* owner = object.GetComponentInParent<Rigidbody>();
            // Attach records the collider's own object when there is no body above it, so the same
            // rule is applied here. A mismatch means that the collider's owner has changed.
            GameObject* expected = owner && owner->body_.valid() ? &owner->gameObject() : &object;
            if (collider->part_.valid() && collider->bodyObject_ != expected) {
                collider->Detach();
                collider->Attach();
            } else {
                collider->Place();
            }
        }
    for (GameObject* child : object.children()) PushSubtree(*child, false);
}

void PhysicsBridge::WriteBack() {
    // With tracking on, the poses written here would be noted as scene changes and pushed back
    // into the world in the next step.
    scene_.SetTrackChanges(false);
    for (Rigidbody* rb : dynamicBodies_) {
        if (!rb->body_.valid() || rb->isKinematic_ || !rb->IsActiveAndEnabled() || world_.IsSleeping(rb->body_)) continue;
        GameObject& o = rb->gameObject();
        o.SetPosition(world_.Position(rb->body_));
        o.SetRotation(world_.Rotation(rb->body_));
    }
    scene_.SetTrackChanges(true);
}

namespace {

struct Side {
    GameObject* collider;
    GameObject* body;
};

// The count is fixed before the calls, so a component added by a handler does not get this event,
// and indexing still works if the vector grows. The active check keeps events from an object that
// an earlier handler destroyed or deactivated.
template <typename Call>
void SendTo(GameObject& object, Call call) {
    if (!object.activeInHierarchy()) return;
    const auto& components = object.components();
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count; ++i) call(*components[i]);
}

// A collider below a body also reports to the body's object; the comparison keeps an object that
// is both from being told twice.
template <typename Call>
void SendToSide(const Side& side, Call call) {
    SendTo(*side.collider, call);
    if (side.body && side.body != side.collider) SendTo(*side.body, call);
}

} // namespace

void PhysicsBridge::Deliver() {
    // Looks at removedParts_ afresh for each event, so when a handler detaches a part during the
    // loop, that part's remaining events are dropped too.
    const auto stale = [&](const physics::PartRef& p) {
        return std::find(removedParts_.begin(), removedParts_.end(), p.id) != removedParts_.end();
    };
    for (const physics::ContactEvent& e : world_.Events()) {
        if (stale(e.a) || stale(e.b)) continue;
        const Side a{static_cast<GameObject*>(e.a.partUser), static_cast<GameObject*>(e.a.bodyUser)};
        const Side b{static_cast<GameObject*>(e.b.partUser), static_cast<GameObject*>(e.b.bodyUser)};
        if (!a.collider || !b.collider) continue;
        if (e.trigger) {
            auto deliver = [&](const Side& self, GameObject& other) {
                SendToSide(self, [&](Component& c) {
                    switch (e.phase) {
                        case physics::ContactPhase::enter: c.OnTriggerEnter(other); break;
                        case physics::ContactPhase::stay: c.OnTriggerStay(other); break;
                        case physics::ContactPhase::exit: c.OnTriggerExit(other); break;
                    }
                });
            };
            deliver(a, *b.collider);
            deliver(b, *a.collider);
            continue;
        }
        // Side a gets the event's normals as they are, side b gets them reversed. The arrays hold
        // four points, so pointCount must not exceed 4.
        std::array<ContactPoint, 4> pointsA{}, pointsB{};
        for (int i = 0; i < e.pointCount; ++i) {
            pointsA[i] = {e.points[i].position, e.points[i].normal};
            pointsB[i] = {e.points[i].position, -e.points[i].normal};
        }
        auto deliver = [&](const Side& self, const Side& other, const std::array<ContactPoint, 4>& points) {
            // The span points into the local arrays above, so a handler that needs the points
            // later has to copy them.
            const Collision collision{self.collider, other.collider, other.body,
                                      std::span<const ContactPoint>(points.data(), static_cast<std::size_t>(e.pointCount))};
            SendToSide(self, [&](Component& c) {
                switch (e.phase) {
                    case physics::ContactPhase::enter: c.OnCollisionEnter(collision); break;
                    case physics::ContactPhase::stay: c.OnCollisionStay(collision); break;
                    case physics::ContactPhase::exit: c.OnCollisionExit(collision); break;
                }
            });
        };
        deliver(a, b, pointsA);
        deliver(b, a, pointsB);
    }
    removedParts_.clear();
}

std::optional<RaycastHit> PhysicsBridge::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                 std::uint32_t layerMask, bool hitTriggers) const {
    const auto hit = world_.RayCast(origin, direction, maxDistance, {layerMask, hitTriggers});
    if (!hit) return std::nullopt;
    return RaycastHit{static_cast<GameObject*>(hit->part.partUser), static_cast<GameObject*>(hit->part.bodyUser),
                      hit->point, hit->normal, hit->distance};
}

std::vector<GameObject*> PhysicsBridge::OverlapSphere(const glm::vec3& center, float radius,
                                                      std::uint32_t layerMask) const {
    std::vector<GameObject*> found;
    // Triggers are included, unlike in Raycast by default. Entries are made per part, not per
    // object, so an object with two colliders in reach can be listed twice.
    for (const physics::PartRef& p : world_.OverlapSphere(center, radius, {layerMask, true}))
        if (p.partUser) found.push_back(static_cast<GameObject*>(p.partUser));
    return found;
}

void RegisterPhysicsComponents() {
    auto& registry = ComponentRegistry::Global();
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
}

} // namespace engine
