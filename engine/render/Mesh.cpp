/*
 * Grows axis-aligned boxes point by point and refits them after a transform.
 */
#include "engine/render/Mesh.h"

#include <glm/common.hpp>

namespace engine::render {

void Bounds::Add(const glm::vec3& p) {
    // The first point sets both corners; otherwise the zero defaults would pull the origin in.
    if (empty) {
        min = max = p;
        empty = false;
        return;
    }
    min = glm::min(min, p);
    max = glm::max(max, p);
}

void Bounds::Add(const Bounds& other) {
    if (other.empty) return;
    Add(other.min);
    Add(other.max);
}

Bounds Bounds::Transformed(const glm::mat4& m) const {
    Bounds out;
    if (empty) return out;
    for (int corner = 0; corner < 8; ++corner) {
        // Bits choose the corner: 5 (binary 101) is max.x, min.y, max.z.
        const glm::vec3 p{corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y, corner & 4 ? max.z : min.z};
        out.Add(glm::vec3(m * glm::vec4(p, 1)));
    }
    return out;
}

} // namespace engine::render
