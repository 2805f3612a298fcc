#pragma once
// The 3D physics world: bodies made of parts, stepped at a fixed rate by the game loop.
//
// A body is one rigid thing that moves as a whole (a hero, a whole track segment); its parts
// are the colliders on it (boxes, spheres, capsules at fixed offsets). Moving a body with many
// parts costs about as much as moving a body with one, which is why a sliding track segment
// is one body and not one body per barrier or coin.
//
// Typical use by a scene:
//     PhysicsWorld world;
//     world.SetLayersCollide(kTerrain, kTerrain, false);
//     BodyId segment = world.AddBody({.kind = BodyKind::kinematic, .user = segmentObject});
//     PartId floor = world.AddPart(segment, {.shape = Shape::Box({1.5f, 0.1f, 10}), .layer = kTerrain});
//     ... every fixed step:
//     world.SetPosition(segment, newPosition);
//     world.Step(0.02f);
//     for (const ContactEvent& e : world.Events()) { ... }
//
// Events: after each Step, Events() lists every touching pair of parts as enter (first step
// touching), stay, or exit (first step apart; also when a part is disabled or removed, or its
// body removed). Pairs are found between every moving body (kinematic or dynamic) and any
// other body, kinematic against kinematic and kinematic against static included; two static
// bodies never pair, nor do two parts of one body. Parts on layers that do not collide never
// pair either.
//
// Determinism: the same calls in the same order give bit-identical results; nothing depends
// on memory addresses. Not thread-safe: the world belongs to the main thread.
//
// Bad handles (null, removed, or from a removed body) log one warning per call and change
// nothing; getters then return neutral values (zero vectors, identity rotation, false).
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine::physics {

struct WorldState;

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- world ----
    void SetGravity(const glm::vec3& gravity);  // default (0, -9.81, 0)
    glm::vec3 Gravity() const;
    // Advances by exactly one step of dt seconds (no sub-steps, no interpolation), then
    // recomputes Events(). A dt that is not a positive finite number is refused with a warning.
    void Step(float dt);
    // The events of the last Step, ordered by (a, b). Valid until the next Step.
    const std::vector<ContactEvent>& Events() const;

    // Which layers touch which; symmetric, all pairs on by default. Applies to collisions,
    // triggers alike; queries filter by their own layer mask instead.
    void SetLayersCollide(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;

    // ---- bodies ----
    // A body starts with no parts. A mass that is not positive is replaced by 1 (with a warning).
    BodyId AddBody(const BodyDesc& desc);
    void RemoveBody(BodyId body);
    bool Exists(BodyId body) const;

    // Switching kind keeps pose and parts; a body that becomes dynamic starts at rest.
    void SetKind(BodyId body, BodyKind kind);
    BodyKind Kind(BodyId body) const;

    // Placing a body. Kinematic bodies: the move since the last step becomes their velocity
    // for the next step, so they carry and push dynamic bodies and every contact along the
    // way is found. Dynamic bodies are teleported and keep their velocity. Queries see the
    // new pose at once.
    void SetPose(BodyId body, const glm::vec3& position, const glm::quat& rotation);
    void SetPosition(BodyId body, const glm::vec3& position);
    void SetRotation(BodyId body, const glm::quat& rotation);
    glm::vec3 Position(BodyId body) const;
    glm::quat Rotation(BodyId body) const;

    // Velocities of dynamic bodies (setting them wakes the body). Kinematic bodies report the
    // velocity of their last move and ignore the setters; static bodies report zero.
    void SetLinearVelocity(BodyId body, const glm::vec3& velocity);
    void SetAngularVelocity(BodyId body, const glm::vec3& radiansPerSecond);
    glm::vec3 LinearVelocity(BodyId body) const;
    glm::vec3 AngularVelocity(BodyId body) const;
    // Adds an instant change of velocity, whatever the mass (an impulse divided by the mass).
    void AddVelocityChange(BodyId body, const glm::vec3& deltaVelocity);

    void SetFriction(BodyId body, float friction);
    void SetMass(BodyId body, float mass);
    float Mass(BodyId body) const;
    void SetUseGravity(BodyId body, bool useGravity);
    bool UseGravity(BodyId body) const;
    void SetFreezeRotation(BodyId body, bool freeze);
    bool FreezeRotation(BodyId body) const;

    // A sleeping body is not simulated until something wakes it: Wake, a velocity change, a
    // move, or a moving body touching it. Dynamic bodies fall asleep by themselves after
    // resting a while; kinematic bodies only when told to. Static bodies never sleep.
    void Sleep(BodyId body);
    void Wake(BodyId body);
    bool IsSleeping(BodyId body) const;

    void SetBodyUser(BodyId body, void* user);
    void* BodyUser(BodyId body) const;
    // The box around the body's enabled parts; a body without any is a point at its position.
    Aabb Bounds(BodyId body) const;

    // ---- parts ----
    // Returns the null PartId (with a warning) for a bad shape size or layer.
    PartId AddPart(BodyId body, const PartDesc& desc);
    void RemovePart(PartId part);
    bool Exists(PartId part) const;
    // The part's current description; nullptr for a bad handle.
    const PartDesc* Part(PartId part) const;
    // Setters given the current value do nothing, so a scene may push its colliders freely.
    // Enabling and disabling is cheap: a segment's pickups are disabled when taken and enabled
    // again when the segment is reused.
    void SetPartEnabled(PartId part, bool enabled);
    void SetPartLayer(PartId part, int layer);
    void SetPartTrigger(PartId part, bool trigger);
    void SetPartShape(PartId part, const Shape& shape);
    void SetPartLocalPose(PartId part, const glm::vec3& position, const glm::quat& rotation);
    void SetPartUser(PartId part, void* user);
    // The world box around the part's shape (enabled or not).
    Aabb PartBounds(PartId part) const;

    // ---- queries ----
    // The nearest part hit by the ray within maxDistance (any length, infinity included), the
    // lower PartId on a tie. The direction need not be unit length. Hits are exact against the
    // part shapes. A ray that starts inside a part does not hit that part.
    std::optional<RayHit> RayCast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                  const QueryFilter& filter = {}) const;
    // Every part hit, nearest first (equal distances by PartId).
    std::vector<RayHit> RayCastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                   const QueryFilter& filter = {}) const;
    // Every part that touches or overlaps the sphere, ordered by PartId.
    std::vector<PartRef> OverlapSphere(const glm::vec3& center, float radius, const QueryFilter& filter = {}) const;

private:
    std::unique_ptr<WorldState> state_;
};

} // namespace engine::physics
