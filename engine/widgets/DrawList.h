#pragma once
// What the interface draws in one frame, in screen pixels (origin bottom left, y up):
// triangles with texture coordinates in texels and a colour per vertex, cut into batches of
// one bitmap and one clip rectangle, in draw order (later batches on top). Any renderer can
// draw it; headless runs and tests read it, and the list of drawn widgets beside it, in place
// of pixels.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/text/Bitmap.h"
#include "engine/widgets/Geometry.h"

namespace engine {

class GameObject;

struct UiVertex {
    glm::vec2 position{0};  // screen pixels
    glm::vec2 uv{0};        // texels of the batch's bitmap
    glm::vec4 color{1};     // straight alpha
};

struct UiClip {
    bool enabled = false;
    Rect rect;              // screen pixels
    bool operator==(const UiClip&) const = default;
};

struct UiBatch {
    const Bitmap* bitmap = nullptr;  // coverage (glyphs) or colour (sprites)
    UiClip clip;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// One widget's part of the frame.
struct DrawnWidget {
    enum class Kind { Image, Text, Shadow, Caret };
    const GameObject* object = nullptr;  // valid until the scene next destroys objects
    Kind kind = Kind::Image;
    Rect bounds;                         // screen pixels
    std::uint32_t firstVertex = 0, vertexCount = 0;
    std::string text;                    // the label's text, for Text
};

class UiDrawList {
public:
    void Clear();
    void SetClip(const UiClip& clip) { clip_ = clip; }
    const UiClip& clip() const { return clip_; }

    // A quad: corners counter-clockwise from the bottom left.
    void AddQuad(const Bitmap& bitmap, const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], const glm::vec4 (&colors)[4]);
    // Triangles over `vertices` (indices relative to them).
    void AddTriangles(const Bitmap& bitmap, std::span<const UiVertex> vertices, std::span<const std::uint32_t> indices);

    // Marks the vertices added since `firstVertex` as one widget's part.
    void Note(const GameObject& object, DrawnWidget::Kind kind, std::uint32_t firstVertex, std::string text = {});
    std::uint32_t vertexCount() const { return static_cast<std::uint32_t>(vertices_.size()); }
    std::span<UiVertex> VerticesFrom(std::uint32_t first) { return std::span(vertices_).subspan(first); }

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }
    const std::vector<DrawnWidget>& widgets() const { return widgets_; }
    // The drawn widgets of an object (none when it is hidden or clipped away).
    std::vector<const DrawnWidget*> WidgetsOf(const GameObject& object) const;

private:
    void Batch(const Bitmap& bitmap, std::uint32_t indexCount);
    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<UiBatch> batches_;
    std::vector<DrawnWidget> widgets_;
    UiClip clip_;
};

} // namespace engine
