#include "engine/widgets/Sprites.h"

#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/widgets/Icons.h"

namespace engine {
namespace {

constexpr float kTexelsPerUnit = 2;

// Distance from a point to a rounded rectangle centred at the origin (negative inside).
float RoundedRectDistance(float px, float py, float halfWidth, float halfHeight, float radius) {
    const float qx = std::abs(px) - (halfWidth - radius), qy = std::abs(py) - (halfHeight - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A white shape whose alpha is `coverage(distance to the shape's edge in texels)`; with
// `squareBottom` only the top corners are rounded (texel rows run downwards).
template <typename Coverage>
std::shared_ptr<Bitmap> Shape(int size, float inset, float radius, Coverage coverage, bool squareBottom = false) {
    auto bitmap = std::make_shared<Bitmap>(size, size, Bitmap::Format::Rgba8);
    const float half = size * 0.5f - inset;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float py = y + 0.5f - size * 0.5f;
            const float d = RoundedRectDistance(x + 0.5f - size * 0.5f, py, half, half, squareBottom && py > 0 ? 0 : radius);
            std::uint8_t* p = bitmap->Row(y) + x * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(std::clamp(coverage(d), 0.0f, 1.0f) * 255));
        }
    return bitmap;
}

// An anti-aliased edge one texel wide.
float Edge(float d) { return 0.5f - d; }

Sprite Sliced(std::shared_ptr<Bitmap> bitmap, float border) {
    return {bitmap, {0, 0, bitmap->width, bitmap->height}, glm::vec4(border), kTexelsPerUnit};
}

// A rounded rectangle with corner radius r (reference pixels), sliced at the corners.
Sprite Rounded(float r, bool squareBottom = false) {
    const float radius = r * kTexelsPerUnit;
    const int size = static_cast<int>(radius) * 2 + 4;
    Sprite sprite = Sliced(Shape(size, 0, radius, Edge, squareBottom), radius + 1);
    sprite.cornerRadius = r;
    return sprite;
}

// The panel shape blurred: the fall-off of a Gaussian across the edge, which is what a soft
// shadow looks like and needs no real blur pass.
Sprite Shadow() {
    const float margin = kShadowMargin * kTexelsPerUnit, radius = 24 * kTexelsPerUnit, sigma = margin / 2.5f;
    const int size = static_cast<int>(2 * (margin + radius)) + 4;
    auto bitmap = Shape(size, margin, radius, [&](float d) { return 0.5f * std::erfc(d / (sigma * std::sqrt(2.0f))); });
    return Sliced(bitmap, margin + radius + 1);
}

// Copies the shapes side by side into one sheet (2 texels apart, so filtering never mixes
// neighbours) and points their sprites at it: neighbouring images then share one draw,
// whichever shapes they show.
void PackIntoSheet(std::vector<std::pair<std::string, Sprite>>& shapes) {
    constexpr int kWidth = 512, kGap = 2;
    std::sort(shapes.begin(), shapes.end(), [](const auto& a, const auto& b) { return a.second.rect.w > b.second.rect.w; });
    std::vector<glm::ivec2> places;
    int x = 0, y = 0, rowHeight = 0;
    for (const auto& [name, sprite] : shapes) {
        const int w = static_cast<int>(sprite.rect.z), h = static_cast<int>(sprite.rect.w);
        if (x + w > kWidth) x = 0, y += rowHeight + kGap, rowHeight = 0;
        places.emplace_back(x, y);
        x += w + kGap;
        rowHeight = std::max(rowHeight, h);
    }
    int height = 1;
    while (height < y + rowHeight) height *= 2;
    auto sheet = std::make_shared<Bitmap>(kWidth, height, Bitmap::Format::Rgba8);
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        Sprite& sprite = shapes[i].second;
        const Bitmap& own = *sprite.bitmap;
        for (int row = 0; row < own.height; ++row)
            std::copy_n(own.Row(row), own.width * 4, sheet->Row(places[i].y + row) + places[i].x * 4);
        sprite.rect.x += static_cast<float>(places[i].x);
        sprite.rect.y += static_cast<float>(places[i].y);
        sprite.bitmap = sheet;
    }
}

} // namespace

void SpriteLibrary::DrawShapes() const {
    if (shapesDrawn_) return;
    shapesDrawn_ = true;
    auto white = std::make_shared<Bitmap>(4, 4, Bitmap::Format::Rgba8);
    std::fill(white->pixels.begin(), white->pixels.end(), 255);
    const float circleRadius = 64 * kTexelsPerUnit;
    const auto circle = Shape(static_cast<int>(circleRadius) * 2, 0, circleRadius, Edge);
    std::vector<std::pair<std::string, Sprite>> shapes{
        {"ui/white", {white, {0, 0, 4, 4}, glm::vec4(0), 1}},
        {"ui/panel", Rounded(24)},
        {"ui/panel-top", Rounded(24, true)},
        {"ui/button", Rounded(16)},
        {"ui/pill", Rounded(32)},
        {"ui/circle", {circle, {0, 0, circle->width, circle->height}, glm::vec4(0), kTexelsPerUnit, Sprite::kRound}},
        {"ui/shadow", Shadow()},
    };
    for (auto& icon : ItemIcons(kTexelsPerUnit)) shapes.push_back(std::move(icon));
    PackIntoSheet(shapes);
    for (auto& [name, sprite] : shapes) {
        // The plain quad samples the middle of its white block only, away from any edge.
        if (name == "ui/white") sprite.rect += glm::vec4(1, 1, -2, -2);
        // A sprite added under the same name before the shapes were drawn replaced the shape.
        sprites_.try_emplace(name, std::move(sprite));
    }
}

void SpriteLibrary::Add(std::string name, Sprite sprite) {
    if (sprite.bitmap && sprite.rect.z <= 0) sprite.rect = {0, 0, sprite.bitmap->width, sprite.bitmap->height};
    sprites_[std::move(name)] = std::move(sprite);
}

void SpriteLibrary::Remove(std::string_view name) {
    DrawShapes();
    if (const auto it = sprites_.find(name); it != sprites_.end()) sprites_.erase(it);
}

const Sprite* SpriteLibrary::Find(std::string_view name) const {
    DrawShapes();
    const auto it = sprites_.find(name);
    return it == sprites_.end() || !it->second.bitmap ? nullptr : &it->second;
}

SpriteLibrary& Sprites() {
    static SpriteLibrary library;
    return library;
}

} // namespace engine
