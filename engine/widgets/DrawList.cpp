/*
 * Gathers a frame's triangles into shared vertex and index arrays and groups the indices into
 * batches. Both Add methods append vertices and indices first and call Batch last, because it
 * counts back from the end of the index array. The clip in force is copied into a batch when it
 * opens, so it must be set before the geometry it limits. Note runs after a widget has drawn,
 * given the vertex count from before.
 */
#include "engine/widgets/DrawList.h"

#include <glm/common.hpp>

namespace engine {

void UiDrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    widgets_.clear();
    clip_ = {};
}

void UiDrawList::Batch(const Bitmap& bitmap, std::uint32_t indexCount) {
    // Only the last batch may grow, which preserves draw order: bitmaps A, B, A make three
    // batches. With 18 indices stored, 6 of them new, a fresh batch starts at 12.
    if (batches_.empty() || batches_.back().bitmap != &bitmap || !(batches_.back().clip == clip_))
        batches_.push_back({&bitmap, clip_, static_cast<std::uint32_t>(indices_.size()) - indexCount, 0});
    batches_.back().indexCount += indexCount;
}

void UiDrawList::AddQuad(const Bitmap& bitmap, const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4],
                         const glm::vec4 (&colors)[4]) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], uvs[i], colors[i]});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    Batch(bitmap, 6);
}

void UiDrawList::AddTriangles(const Bitmap& bitmap, std::span<const UiVertex> vertices, std::span<const std::uint32_t> indices) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (std::uint32_t i : indices) indices_.push_back(base + i);
    Batch(bitmap, static_cast<std::uint32_t>(indices.size()));
}

void UiDrawList::Note(const GameObject& object, DrawnWidget::Kind kind, std::uint32_t firstVertex, std::string text) {
    // A widget that added no vertices gets no entry.
    if (firstVertex >= vertices_.size()) return;
    Rect bounds{vertices_[firstVertex].position, vertices_[firstVertex].position};
    for (std::size_t i = firstVertex; i < vertices_.size(); ++i) {
        bounds.min = glm::min(bounds.min, vertices_[i].position);
        bounds.max = glm::max(bounds.max, vertices_[i].position);
    }
    if (clip_.enabled) bounds = bounds.Intersect(clip_.rect);
    widgets_.push_back({&object, kind, bounds, firstVertex, static_cast<std::uint32_t>(vertices_.size()) - firstVertex, std::move(text)});
}

// The pointers refer into widgets_, so a later Note or Clear can invalidate them.
std::vector<const DrawnWidget*> UiDrawList::WidgetsOf(const GameObject& object) const {
    std::vector<const DrawnWidget*> out;
    for (const DrawnWidget& w : widgets_)
        if (w.object == &object) out.push_back(&w);
    return out;
}

} // namespace engine
