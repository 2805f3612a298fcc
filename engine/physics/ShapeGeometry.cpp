/*
 * Intersects rays with boxes, spheres and capsules by closed formulas, and measures the signed
 * distance from a point to each. RayEntry picks the routine by shape kind; the capsule routine
 * uses SignedDistance to rule out inside starts and reuses the sphere routine for its ends.
 * Directions are not normalised, so distances count in multiples of the direction's length.
 * Nothing is stored between calls.
 */
#include "engine/physics/ShapeGeometry.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine::physics {
namespace {

std::optional<ShapeHit> SphereEntry(const glm::vec3& center, float radius, const glm::vec3& origin,
                                    const glm::vec3& direction, float maxDistance) {
    // Solves a*t*t + 2*b*t + c = 0 for the smaller root. With radius 1 at the centre, origin (0,
    // 0, -3) and direction (0, 0, 2): a = 4, b = -6, c = 8, the discriminant is 4 and t = 1, which
    // is the point z = -1.
    const glm::vec3 offset = origin - center;
    const float a = glm::dot(direction, direction);
    const float b = glm::dot(offset, direction);
    const float c = glm::dot(offset, offset) - radius * radius;
    // A zero direction gives b = 0 and leaves here too, which keeps the division by a valid.
    if (c < 0 || b >= 0) return std::nullopt;  // inside, or heading away
    const float discriminant = b * b - a * c;
    if (discriminant < 0) return std::nullopt;
    const float t = (-b - std::sqrt(discriminant)) / a;
    if (t > maxDistance) return std::nullopt;
    return ShapeHit{t, (offset + direction * t) / radius};
}

std::optional<ShapeHit> BoxEntry(const glm::vec3& half, const glm::vec3& origin, const glm::vec3& direction,
                                 float maxDistance) {
    // Each axis gives an interval of t between its two faces; the ray is in the box from the
    // latest entry to the earliest exit. The axis of the latest entry names the face that was hit.
    float enter = -INFINITY;
    float leave = INFINITY;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces cannot be divided by its zero component; it misses if it
        // runs outside them, otherwise this axis sets no limit.
        if (direction[i] == 0) {
            if (std::abs(origin[i]) > half[i]) return std::nullopt;
            continue;
        }
        float near = (-half[i] - origin[i]) / direction[i];
        float far = (half[i] - origin[i]) / direction[i];
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            axis = i;
        }
        leave = std::min(leave, far);
    }
    // enter < 0: the origin lies inside the box (or the box lies behind it).
    if (axis < 0 || enter > leave || enter < 0 || enter > maxDistance) return std::nullopt;
    glm::vec3 normal(0);
    normal[axis] = direction[axis] < 0 ? 1.0f : -1.0f;
    return ShapeHit{enter, normal};
}

// The capsule is the union of a cylinder and two end spheres, so a ray from outside enters it
// where it first enters any of the three.
std::optional<ShapeHit> CapsuleEntry(const Shape& shape, const glm::vec3& origin, const glm::vec3& direction,
                                     float maxDistance) {
    const float r = shape.radius;
    const float halfSegment = std::max(shape.height * 0.5f - r, 0.0f);
    // Without this test, a ray starting in the cylinder could report entering an end sphere from
    // within.
    if (SignedDistance(shape, origin) < 0) return std::nullopt;
    std::optional<ShapeHit> best;
    const auto keep = [&](std::optional<ShapeHit> hit) {
        if (hit && (!best || hit->distance < best->distance)) best = hit;
    };
    // The side is a circle problem in x and z. A ray along y has a = 0 and can meet just the end
    // spheres.
    const float a = direction.x * direction.x + direction.z * direction.z;
    const float b = origin.x * direction.x + origin.z * direction.z;
    const float c = origin.x * origin.x + origin.z * origin.z - r * r;
    const float discriminant = b * b - a * c;
    if (a > 0 && c >= 0 && b < 0 && discriminant >= 0) {
        const float t = (-b - std::sqrt(discriminant)) / a;
        const glm::vec3 at = origin + direction * t;
        if (t <= maxDistance && std::abs(at.y) <= halfSegment) keep(ShapeHit{t, glm::vec3(at.x, 0, at.z) / r});
    }
    keep(SphereEntry({0, halfSegment, 0}, r, origin, direction, maxDistance));
    keep(SphereEntry({0, -halfSegment, 0}, r, origin, direction, maxDistance));
    return best;
}

} // namespace

float SignedDistance(const Shape& shape, const glm::vec3& point) {
    switch (shape.kind) {
    case ShapeKind::box: {
        const glm::vec3 q = glm::abs(point) - shape.halfExtents;
        // The first term is the distance outside, the second the depth inside. For half extents of
        // 1, the point (0.5, 0, 0) gives q = (-0.5, -1, -1) and so -0.5.
        return glm::length(glm::max(q, glm::vec3(0))) + std::min(std::max({q.x, q.y, q.z}), 0.0f);
    }
    case ShapeKind::sphere: return glm::length(point) - shape.radius;
    case ShapeKind::capsule: {
        const float halfSegment = std::max(shape.height * 0.5f - shape.radius, 0.0f);
        const glm::vec3 axis(0, std::clamp(point.y, -halfSegment, halfSegment), 0);
        return glm::length(point - axis) - shape.radius;
    }
    }
    return 0;
}

std::optional<ShapeHit> RayEntry(const Shape& shape, const glm::vec3& origin, const glm::vec3& direction,
                                 float maxDistance) {
    switch (shape.kind) {
    case ShapeKind::box: return BoxEntry(shape.halfExtents, origin, direction, maxDistance);
    case ShapeKind::sphere: return SphereEntry(glm::vec3(0), shape.radius, origin, direction, maxDistance);
    case ShapeKind::capsule: return CapsuleEntry(shape, origin, direction, maxDistance);
    }
    return std::nullopt;
}

} // namespace engine::physics
