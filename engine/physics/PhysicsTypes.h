#pragma once
// Plain data of the 3D physics world: handles, body and part descriptions, contact events and
// query results. No physics library types appear here, so game code can include it freely.
//
// Units are metres, seconds and kilograms; axes are the scene's (y up).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <compare>
#include <cstdint>

namespace engine::physics {

inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

// A body's handle. A removed body's slot is reused later with a higher generation, so an old
// handle never reaches the new body: calls with it log a warning and do nothing.
// Handles order by (slot, generation); every list the world returns is sorted by that order,
// never by memory addresses, so results repeat run to run.
struct BodyId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 marks the null handle
    bool valid() const { return generation != 0; }
    auto operator<=>(const BodyId&) const = default;
};

// A part of a body. Indices count up within their body and are never reused, so a part keeps
// its identity through enabling, disabling and the removal of its siblings.
struct PartId {
    BodyId body;
    std::uint32_t index = 0;
    bool valid() const { return body.valid(); }
    auto operator<=>(const PartId&) const = default;
};

// static: never moves by itself (moving it by hand is allowed, just not cheap for big worlds).
// kinematic: moved by the caller every step; pushes dynamic bodies, is never pushed.
// dynamic: moved by gravity, velocities and contacts.
enum class BodyKind : std::uint8_t { fixed, kinematic, dynamic };

struct BodyDesc {
    BodyKind kind = BodyKind::fixed;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    float mass = 1;                // used by dynamic bodies only; must be > 0
    float friction = 0.5f;         // of the solid parts; a pair's friction is the product of both
    bool useGravity = true;
    bool freezeRotation = false;   // contacts and velocities never turn the body
    void* user = nullptr;          // handed back in events and query results
};

enum class ShapeKind : std::uint8_t { box, sphere, capsule };

// A convex shape centred on its part's origin. Capsules stand along the part's y axis;
// `height` is the full length from tip to tip (at least 2 * radius).
struct Shape {
    ShapeKind kind = ShapeKind::box;
    glm::vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;          // sphere, capsule
    float height = 2;             // capsule

    static Shape Box(const glm::vec3& halfExtents) { return {ShapeKind::box, halfExtents, 0, 0}; }
    static Shape Sphere(float radius) { return {ShapeKind::sphere, glm::vec3{0}, radius, 0}; }
    static Shape Capsule(float radius, float height) { return {ShapeKind::capsule, glm::vec3{0}, radius, height}; }
    bool operator==(const Shape&) const = default;
};

// One collider of a body, placed relative to the body's origin.
// A trigger part reports overlaps but never pushes anything.
struct PartDesc {
    Shape shape;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    int layer = 0;       // 0..31, see PhysicsWorld::SetLayersCollide
    bool trigger = false;
    bool enabled = true;  // a disabled part neither collides, triggers nor is found by queries
    void* user = nullptr;
};

// A part as reported by events and queries, with the user pointers current at the time.
struct PartRef {
    PartId id;
    void* bodyUser = nullptr;
    void* partUser = nullptr;
    int layer = 0;
    bool trigger = false;
};

struct Aabb {
    glm::vec3 min{0};
    glm::vec3 max{0};
};

struct ContactPoint {
    glm::vec3 position{0};  // world, midway between the two surfaces
    glm::vec3 normal{0};    // world, unit, pointing from part b towards part a
    float separation = 0;   // negative while the parts overlap
    glm::vec3 localA{0};    // the touching point on a's surface, in a's part space
    glm::vec3 localB{0};    // the touching point on b's surface, in b's part space
};

enum class ContactPhase : std::uint8_t { enter, stay, exit };

// One touching pair of parts during the last step. `a` is always the lower PartId.
// A pair with a trigger part on either side is a trigger event and carries no points.
// An exit repeats the parts as they were last seen: the body may be gone already (check
// PhysicsWorld::Exists before using the handle; the user pointers are what they were).
struct ContactEvent {
    ContactPhase phase = ContactPhase::enter;
    bool trigger = false;
    PartRef a;
    PartRef b;
    int pointCount = 0;
    std::array<ContactPoint, 4> points{};
};

// Which parts a query sees.
struct QueryFilter {
    std::uint32_t layerMask = kAllLayers;  // bit n set = parts on layer n are seen
    bool hitTriggers = true;
};

struct RayHit {
    PartRef part;
    glm::vec3 point{0};
    glm::vec3 normal{0};  // surface normal at the hit, facing the ray's origin
    float distance = 0;
};

} // namespace engine::physics
