#pragma once
// Exact geometry of the part shapes, each in the shape's own space (centred, capsule along y).
// Queries use these instead of Bullet's iterative casts: they are exact and much cheaper.
#include <glm/vec3.hpp>

#include <optional>

#include "engine/physics/PhysicsTypes.h"

namespace engine::physics {

// Negative inside, zero on the surface, the distance to the surface outside.
float SignedDistance(const Shape& shape, const glm::vec3& point);

struct ShapeHit {
    float distance = 0;    // along the ray, in units of its direction's length
    glm::vec3 normal{0};  // outward surface normal at the hit
};

// Where a ray from outside the shape first enters it, within maxDistance. A ray starting
// inside (or on the surface and leaving) never enters: no hit.
std::optional<ShapeHit> RayEntry(const Shape& shape, const glm::vec3& origin, const glm::vec3& direction,
                                 float maxDistance);

} // namespace engine::physics
