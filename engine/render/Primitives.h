#pragma once
// Low-poly primitives that the model descriptions are made of. Each part is built in its own
// space (centred on its origin, y up), coloured, then placed by its transform and appended to
// the model's mesh. Faces are flat-shaded unless the part asks to be smooth, which gives the
// faceted toy look; every triangle is wound so that its outward side faces the viewer.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <optional>

#include "engine/render/Mesh.h"

namespace engine::render {

enum class Shape {
    Box,       // size
    BevelBox,  // size, bevel (corners and edges cut)
    Cylinder,  // radius, radiusTop (0 makes a cone), height, segments; axis y
    Sphere,    // radius, detail (icosphere subdivisions 0..3)
    Wedge,     // size; a ramp rising from its low end at -z to its high end at +z
    Capsule,   // radius, height (end to end), segments; axis y
    Disc,      // radius, segments; lying flat, facing up, colour fading to `colorEdge` at the rim
    Torus,     // radius (to the middle of the tube), tube (its radius), segments; axis y
};

struct Part {
    Shape shape = Shape::Box;
    glm::vec3 size{1};
    float radius = 0.5f;
    std::optional<float> radiusTop;  // cylinder: the top radius when it differs
    float height = 1;
    float bevel = 0.1f;
    float tube = 0.1f;
    int segments = 12;
    int detail = 1;
    bool smooth = false;

    glm::vec4 color{1};
    std::optional<glm::vec4> colorTop;   // a gentle vertical grade from `color` at the bottom
    glm::vec4 colorEdge{1, 1, 1, 0};     // disc rim
    float glow = 0;
    // Boxes only: the box cut into `stripes` bands along `stripeAxis` (0 x, 1 y, 2 z),
    // alternating `color` and `stripeColor`: the light/dark pattern of hazards.
    int stripes = 0;
    int stripeAxis = 0;
    glm::vec4 stripeColor{1};

    glm::vec3 position{0};
    glm::vec3 rotation{0};  // Euler degrees, applied z, then x, then y, as scene objects do
    glm::vec3 scale{1};
};

// Builds the part and appends its triangles to `mesh` (and grows its bounds).
void AddPart(MeshData& mesh, const Part& part);

} // namespace engine::render
