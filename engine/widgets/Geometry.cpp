/*
 * Implements the rectangle and affine-map operations, plus the conversion of alignment names to
 * enum values and of those to fractions of a box.
 */
#include "engine/widgets/Geometry.h"

#include <glm/common.hpp>

#include <array>
#include <cmath>

namespace engine {

Rect Rect::Intersect(const Rect& o) const {
    Rect r{glm::max(min, o.min), glm::min(max, o.max)};
    // Disjoint inputs give zero size, not a negative one: 0..10 with 20..30 becomes 20..20.
    r.max = glm::max(r.max, r.min);
    return r;
}

Affine2 Affine2::Inverse() const {
    const float det = x.x * y.y - y.x * x.y;
    if (std::abs(det) < 1e-12f) return {{0, 0}, {0, 0}, {0, 0}};  // a collapsed widget contains nothing
    const glm::vec2 ix{y.y / det, -x.y / det}, iy{-y.x / det, x.x / det};
    // The origin is undone after the axes: scale 2 with origin (10, 0) inverts to scale 0.5 with
    // origin (-5, 0).
    return {ix, iy, -(ix * origin.x + iy * origin.y)};
}

Rect Bounds(const Affine2& map, const Rect& rect) {
    const glm::vec2 corners[] = {map.Apply(rect.min), map.Apply({rect.max.x, rect.min.y}), map.Apply(rect.max),
                                 map.Apply({rect.min.x, rect.max.y})};
    Rect out{corners[0], corners[0]};
    for (const glm::vec2& c : corners) {
        out.min = glm::min(out.min, c);
        out.max = glm::max(out.max, c);
    }
    return out;
}

glm::vec2 AlignmentFraction(Alignment a) {
    const int i = static_cast<int>(a);
    // Depends on the enum's row-by-row order: MiddleRight is 5, giving column 2, row 1, hence (1,
    // 0.5).
    return {(i % 3) * 0.5f, 1.0f - (i / 3) * 0.5f};
}

bool ParseAlignment(const std::string& name, Alignment& out) {
    // Must keep the enum's order, since the index is cast to Alignment.
    static const std::array<const char*, 9> names{"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    for (std::size_t i = 0; i < names.size(); ++i)
        if (name == names[i]) {
            out = static_cast<Alignment>(i);
            return true;
        }
    return false;
}

} // namespace engine
