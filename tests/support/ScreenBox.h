#pragma once
// Where a camera shows things: boxes projected into the picture (x and y from -1 to 1) by the
// camera object's pose, the game's 60-degree field of view and the 480 x 800 portrait picture.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/GameObject.h"

namespace testsupport {

struct ScreenBox {
    glm::vec2 min{1e9f}, max{-1e9f};
    bool Overlaps(const ScreenBox& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }
    // In the interface's reference pixels of the 480 x 800 picture, origin at the bottom left.
    ScreenBox InReferencePixels() const {
        const glm::vec2 size(480, 800);
        return {(min + 1.0f) * 0.5f * size, (max + 1.0f) * 0.5f * size};
    }
};

inline ScreenBox Project(const engine::GameObject& eye, glm::vec3 low, glm::vec3 high) {
    const glm::mat4 view = glm::inverse(glm::translate(glm::mat4(1), eye.position()) * glm::mat4_cast(eye.rotation()));
    const glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), 480.0f / 800.0f, 0.3f, 400.0f);
    ScreenBox box;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 p((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y, (corner & 4) ? high.z : low.z);
        const glm::vec4 clip = projection * view * glm::vec4(p, 1);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        box.min = glm::min(box.min, ndc);
        box.max = glm::max(box.max, ndc);
    }
    return box;
}

} // namespace testsupport
