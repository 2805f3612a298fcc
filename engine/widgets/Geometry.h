#pragma once
// Plane geometry of the interface: rectangles and the 2D affine maps that place each widget
// (translation, rotation and scale, composed down the object tree). Units are reference
// pixels of the canvas unless said otherwise; y grows upwards.
#include <glm/vec2.hpp>

#include <string>

namespace engine {

struct Rect {
    glm::vec2 min{0}, max{0};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Rect Intersect(const Rect& o) const;
    bool operator==(const Rect&) const = default;
    static Rect FromMinSize(glm::vec2 min, glm::vec2 size) { return {min, min + size}; }
};

struct Affine2 {
    glm::vec2 x{1, 0}, y{0, 1}, origin{0};  // images of the unit axes and of the origin

    glm::vec2 Apply(glm::vec2 p) const { return origin + x * p.x + y * p.y; }
    glm::vec2 ApplyVector(glm::vec2 v) const { return x * v.x + y * v.y; }
    Affine2 operator*(const Affine2& inner) const {
        return {ApplyVector(inner.x), ApplyVector(inner.y), Apply(inner.origin)};
    }
    Affine2 Inverse() const;

    static Affine2 Translation(glm::vec2 t) { return {{1, 0}, {0, 1}, t}; }
    static Affine2 Scale(glm::vec2 s) { return {{s.x, 0}, {0, s.y}, {0, 0}}; }
};

// Bounding box of a rectangle's four corners after a map.
Rect Bounds(const Affine2& map, const Rect& rect);

// Nine positions in a box: text alignment, a layout group's child alignment.
enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
// 0 / 0.5 / 1 across (left to right) and up (bottom to top).
glm::vec2 AlignmentFraction(Alignment a);
// "UpperLeft", "MiddleCenter", ...; false for other names.
bool ParseAlignment(const std::string& name, Alignment& out);

} // namespace engine
