#pragma once
// Mesh data as the content builds it: flat lists of lit, vertex-coloured triangles. The
// renderer uploads these once; the headless backend only reads their bounds.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <glm/mat4x4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

struct Vertex {
    glm::vec3 position{0};
    glm::vec3 normal{0, 1, 0};
    glm::vec4 color{1};
    float glow = 0;  // 0 lit by the sun, 1 shows its own colour (coins, lit windows, lamps)
    float bone = 0;  // figures: the bone this vertex follows (each part follows one bone)
};

// An axis-aligned box; starts empty and grows with every point added.
struct Bounds {
    glm::vec3 min{0};
    glm::vec3 max{0};
    bool empty = true;

    void Add(const glm::vec3& p);
    void Add(const Bounds& other);
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    // The box around this one after a transform (its eight corners transformed).
    Bounds Transformed(const glm::mat4& m) const;
};

// Opaque meshes draw first; blended ones (soft shadows, glows) after them, without writing
// depth, in the order of their distance.
enum class BlendMode { Opaque, Alpha };

struct MeshData {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, three per face
    Bounds bounds;
    BlendMode blend = BlendMode::Opaque;
    // Deeper in the view than this, the mesh named FarName(name) is drawn instead; 0: never.
    float farBeyond = 0;
};

} // namespace engine::render
