#include "engine/widgets/SpriteGeometry.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

// Texel coordinates of a point of the rectangle, for a sprite stretched over it.
glm::vec2 UvAt(const Sprite& s, const Rect& r, glm::vec2 p) {
    const glm::vec2 t = (p - r.min) / glm::max(r.size(), glm::vec2(1e-6f));
    return {s.rect.x + t.x * s.rect.z, s.rect.y + (1 - t.y) * s.rect.w};
}

void Quad(UiDrawList& list, const Sprite& s, const Affine2& toScreen, glm::vec4 color, glm::vec2 lo, glm::vec2 hi,
          glm::vec2 uvLo, glm::vec2 uvHi) {
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    const glm::vec2 corners[4] = {toScreen.Apply(lo), toScreen.Apply({hi.x, lo.y}), toScreen.Apply(hi), toScreen.Apply({lo.x, hi.y})};
    // uvLo is the texel at the bottom-left corner (texel rows run downwards).
    const glm::vec2 uvs[4] = {uvLo, {uvHi.x, uvLo.y}, uvHi, {uvLo.x, uvHi.y}};
    const glm::vec4 colors[4] = {color, color, color, color};
    list.AddQuad(*s.bitmap, corners, uvs, colors);
}

// A quad cut by a horizontal fill at x = `cut` (keeping the part towards the fill's origin).
void CutQuad(UiDrawList& list, const Sprite& s, const Affine2& toScreen, glm::vec4 color, glm::vec2 lo, glm::vec2 hi,
             glm::vec2 uvLo, glm::vec2 uvHi, const SpriteFill& fill, float cut) {
    if (fill.mode == Image::Fill::Horizontal) {
        const auto uAt = [&](float x) { return uvLo.x + (uvHi.x - uvLo.x) * (x - lo.x) / std::max(hi.x - lo.x, 1e-6f); };
        if (!fill.fromRight && cut < hi.x) {
            uvHi.x = uAt(std::max(cut, lo.x));
            hi.x = std::max(cut, lo.x);
        } else if (fill.fromRight && cut > lo.x) {
            uvLo.x = uAt(std::min(cut, hi.x));
            lo.x = std::min(cut, hi.x);
        }
    }
    Quad(list, s, toScreen, color, lo, hi, uvLo, uvHi);
}

// The part of the slice [lo, hi] (texels uvLo at lo, uvHi at hi) left to draw beside
// `covered`: nothing when the slice lies inside it; an edge slice that spans less than it one
// way loses the part that reaches into it the other way.
bool TrimCovered(const Rect& covered, glm::vec2& lo, glm::vec2& hi, glm::vec2& uvLo, glm::vec2& uvHi) {
    const bool insideX = lo.x >= covered.min.x && hi.x <= covered.max.x;
    const bool insideY = lo.y >= covered.min.y && hi.y <= covered.max.y;
    if (insideX && insideY) return false;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? insideY : insideX)) continue;
        const float a = lo[axis], b = hi[axis], from = covered.min[axis], to = covered.max[axis];
        const auto uvAt = [&](float at) { return uvLo[axis] + (uvHi[axis] - uvLo[axis]) * (at - a) / std::max(b - a, 1e-6f); };
        if (a >= from && a < to && b > to) {
            uvLo[axis] = uvAt(to);
            lo[axis] = to;
        } else if (b <= to && b > from && a < from) {
            uvHi[axis] = uvAt(from);
            hi[axis] = from;
        }
    }
    return true;
}

// A sweep from the centre: the centre, the edge point where the sweep starts, the corners
// it passes, the edge point where it ends; drawn as a fan.
void RadialFill(UiDrawList& list, const Sprite& s, const Rect& r, const Affine2& toScreen, glm::vec4 color, const SpriteFill& fill) {
    constexpr float kTurn = 2 * std::numbers::pi_v<float>;
    const glm::vec2 c = r.center(), half = r.size() * 0.5f;
    const float start = fill.startAngle * std::numbers::pi_v<float> / 180, sweep = std::clamp(fill.amount, 0.0f, 1.0f) * kTurn;
    const float sign = fill.clockwise ? -1.0f : 1.0f;
    auto edgePoint = [&](float angle) {
        const glm::vec2 d{std::cos(angle), std::sin(angle)};
        const float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f, std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f);
        return c + d * t;
    };
    std::vector<std::pair<float, glm::vec2>> corners;  // (distance along the sweep, corner)
    for (glm::vec2 corner : {r.min, glm::vec2(r.max.x, r.min.y), r.max, glm::vec2(r.min.x, r.max.y)}) {
        const float angle = std::atan2(corner.y - c.y, corner.x - c.x);
        const float along = std::fmod(std::fmod(sign * (angle - start), kTurn) + kTurn, kTurn);
        if (along < sweep) corners.emplace_back(along, corner);
    }
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<glm::vec2> points{c, edgePoint(start)};
    for (const auto& corner : corners) points.push_back(corner.second);
    points.push_back(edgePoint(start + sign * sweep));

    std::vector<UiVertex> vertices;
    for (glm::vec2 p : points) vertices.push_back({toScreen.Apply(p), UvAt(s, r, p), color});
    std::vector<std::uint32_t> indices;
    for (std::uint32_t i = 1; i + 1 < vertices.size(); ++i) indices.insert(indices.end(), {0, i, i + 1});
    list.AddTriangles(*s.bitmap, vertices, indices);
}

} // namespace

void EmitSprite(UiDrawList& list, const Sprite& s, const Rect& r, const Affine2& toScreen, glm::vec4 color, const SpriteFill& fill,
                const Rect* covered) {
    if (fill.mode != Image::Fill::None && fill.amount <= 0) return;
    if (fill.mode == Image::Fill::Radial && fill.amount < 1) return RadialFill(list, s, r, toScreen, color, fill);
    const float cut = fill.fromRight ? r.max.x - r.size().x * fill.amount : r.min.x + r.size().x * fill.amount;
    const glm::vec2 uvBottomLeft{s.rect.x, s.rect.y + s.rect.w}, uvTopRight{s.rect.x + s.rect.z, s.rect.y};
    if (!s.sliced()) return CutQuad(list, s, toScreen, color, r.min, r.max, uvBottomLeft, uvTopRight, fill, cut);

    // Borders in reference pixels, shrunk together when the rectangle is smaller than them.
    glm::vec4 b = s.border / s.texelsPerUnit;
    const glm::vec2 size = r.size();
    const float fitX = b.x + b.z > size.x ? size.x / (b.x + b.z) : 1, fitY = b.y + b.w > size.y ? size.y / (b.y + b.w) : 1;
    b *= glm::vec4(fitX, fitY, fitX, fitY);
    const float xs[4] = {r.min.x, r.min.x + b.x, r.max.x - b.z, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + b.y, r.max.y - b.w, r.max.y};
    const float us[4] = {s.rect.x, s.rect.x + s.border.x, s.rect.x + s.rect.z - s.border.z, s.rect.x + s.rect.z};
    const float vs[4] = {s.rect.y + s.rect.w, s.rect.y + s.rect.w - s.border.y, s.rect.y + s.border.w, s.rect.y};
    if (fitX != 1 || fitY != 1) covered = nullptr;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            glm::vec2 lo{xs[col], ys[row]}, hi{xs[col + 1], ys[row + 1]}, uvLo{us[col], vs[row]}, uvHi{us[col + 1], vs[row + 1]};
            if (covered && !TrimCovered(*covered, lo, hi, uvLo, uvHi)) continue;
            CutQuad(list, s, toScreen, color, lo, hi, uvLo, uvHi, fill, cut);
        }
}

} // namespace engine
