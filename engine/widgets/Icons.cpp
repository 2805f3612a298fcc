#include "engine/widgets/Icons.h"

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

using Outline = std::vector<glm::vec2>;  // unit square, y downwards like the texel rows

constexpr int kIconPixels = 48;   // reference pixels
constexpr int kSamples = 4;       // per texel and axis, for smooth edges

struct Box {
    glm::vec2 min{1}, max{0};
    bool Holds(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Where the outline's edges cross the row at height y, as the even-odd test counts them:
// a point of the row is inside when an odd number of crossings lie to its right.
void Crossings(const Outline& outline, float y, std::vector<float>& out) {
    out.clear();
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const glm::vec2 a = outline[i], b = outline[j];
        if ((a.y > y) != (b.y > y)) out.push_back((b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x);
    }
}

bool Inside(const std::vector<float>& crossings, float x) {
    bool inside = false;
    for (float crossing : crossings)
        if (x < crossing) inside = !inside;
    return inside;
}

// The union of the outlines, white, with the share of samples inside as alpha. Row by row of
// samples: each outline's crossings with the row are found once for all the row's samples.
Sprite Draw(const std::vector<Outline>& outlines, float texelsPerUnit) {
    const int size = static_cast<int>(kIconPixels * texelsPerUnit);
    std::vector<Box> boxes(outlines.size());
    for (std::size_t i = 0; i < outlines.size(); ++i)
        for (glm::vec2 p : outlines[i]) boxes[i].min = glm::min(boxes[i].min, p), boxes[i].max = glm::max(boxes[i].max, p);
    auto bitmap = std::make_shared<Bitmap>(size, size, Bitmap::Format::Rgba8);
    std::vector<int> hits(static_cast<std::size_t>(size));
    std::vector<std::vector<float>> crossings(outlines.size());
    for (int y = 0; y < size; ++y) {
        std::fill(hits.begin(), hits.end(), 0);
        for (int sy = 0; sy < kSamples; ++sy) {
            const float py = (y + (sy + 0.5f) / kSamples) / size;
            for (std::size_t i = 0; i < outlines.size(); ++i) Crossings(outlines[i], py, crossings[i]);
            for (int x = 0; x < size; ++x)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const glm::vec2 p{(x + (sx + 0.5f) / kSamples) / size, py};
                    for (std::size_t i = 0; i < outlines.size(); ++i)
                        if (boxes[i].Holds(p) && Inside(crossings[i], p.x)) {
                            ++hits[static_cast<std::size_t>(x)];
                            break;
                        }
                }
        }
        for (int x = 0; x < size; ++x) {
            std::uint8_t* texel = bitmap->Row(y) + x * 4;
            texel[0] = texel[1] = texel[2] = 255;
            texel[3] = static_cast<std::uint8_t>(hits[static_cast<std::size_t>(x)] * 255 / (kSamples * kSamples));
        }
    }
    return {bitmap, {0, 0, static_cast<float>(size), static_cast<float>(size)}, glm::vec4(0), texelsPerUnit};
}

// An arc of points around `centre` from angle `from` to `to` (radians, y downwards).
void Arc(Outline& out, glm::vec2 centre, float radius, float from, float to, int steps = 16) {
    for (int i = 0; i <= steps; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        out.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
}

// A rectangle with half-round ends along its longer side.
Outline Capsule(glm::vec2 min, glm::vec2 max) {
    constexpr float pi = std::numbers::pi_v<float>;
    Outline out;
    const glm::vec2 size = max - min;
    if (size.x >= size.y) {
        const float r = size.y / 2;
        Arc(out, {max.x - r, min.y + r}, r, -pi / 2, pi / 2);
        Arc(out, {min.x + r, min.y + r}, r, pi / 2, 3 * pi / 2);
    } else {
        const float r = size.x / 2;
        Arc(out, {min.x + r, max.y - r}, r, 0, pi);
        Arc(out, {min.x + r, min.y + r}, r, pi, 2 * pi);
    }
    return out;
}

Outline Star(glm::vec2 centre, float outer, float inner) {
    constexpr float pi = std::numbers::pi_v<float>;
    Outline out;
    for (int i = 0; i < 10; ++i) {
        const float a = -pi / 2 + i * pi / 5;
        out.push_back(centre + (i % 2 ? inner : outer) * glm::vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

// A chevron pointing up, its tip at (0.5, top).
Outline Chevron(float top, float depth, float thickness) {
    return {{0.5f, top}, {0.9f, top + depth}, {0.9f, top + depth + thickness}, {0.5f, top + thickness},
            {0.1f, top + depth + thickness}, {0.1f, top + depth}};
}

Outline Magnet() {
    constexpr float pi = std::numbers::pi_v<float>;
    Outline out{{0.62f, 0.12f}, {0.86f, 0.12f}, {0.86f, 0.52f}};
    Arc(out, {0.5f, 0.52f}, 0.36f, 0, pi);
    out.push_back({0.14f, 0.12f});
    out.push_back({0.38f, 0.12f});
    out.push_back({0.38f, 0.52f});
    Arc(out, {0.5f, 0.52f}, 0.12f, pi, 0);
    return out;
}

// A key: a ring (one outline around the outside, then back around the hole, so the even-odd
// rule leaves the hole open), a shaft and two teeth.
std::vector<Outline> Key() {
    constexpr float pi = std::numbers::pi_v<float>;
    Outline ring;
    Arc(ring, {0.3f, 0.5f}, 0.22f, 0, 2 * pi, 32);
    Arc(ring, {0.3f, 0.5f}, 0.1f, 2 * pi, 0, 32);
    return {ring, {{0.48f, 0.45f}, {0.94f, 0.45f}, {0.94f, 0.56f}, {0.48f, 0.56f}},
            {{0.72f, 0.56f}, {0.8f, 0.56f}, {0.8f, 0.7f}, {0.72f, 0.7f}},
            {{0.85f, 0.56f}, {0.94f, 0.56f}, {0.94f, 0.74f}, {0.85f, 0.74f}}};
}

// A padlock: a shackle (outer arc over, inner arc back, so the even-odd rule leaves it open)
// over a body.
std::vector<Outline> Padlock() {
    constexpr float pi = std::numbers::pi_v<float>;
    Outline shackle{{0.28f, 0.5f}};
    Arc(shackle, {0.5f, 0.36f}, 0.22f, pi, 2 * pi);
    shackle.insert(shackle.end(), {{0.72f, 0.5f}, {0.6f, 0.5f}});
    Arc(shackle, {0.5f, 0.36f}, 0.1f, 2 * pi, pi);
    shackle.push_back({0.4f, 0.5f});
    return {shackle, {{0.2f, 0.48f}, {0.8f, 0.48f}, {0.8f, 0.9f}, {0.2f, 0.9f}}};
}

// A head over shoulders: the picture of a player without one of their own.
std::vector<Outline> Player() {
    constexpr float pi = std::numbers::pi_v<float>;
    Outline head, shoulders;
    Arc(head, {0.5f, 0.32f}, 0.2f, 0, 2 * pi, 32);
    Arc(shoulders, {0.5f, 0.98f}, 0.4f, pi, 2 * pi, 24);
    return {head, shoulders};
}

// A round disc.
std::vector<Outline> Disc() {
    Outline disc;
    Arc(disc, {0.5f, 0.5f}, 0.42f, 0, 2 * std::numbers::pi_v<float>, 32);
    return {disc};
}

// A heart: two lobes over a point.
std::vector<Outline> Heart() {
    constexpr float pi = std::numbers::pi_v<float>;
    Outline left, right;
    Arc(left, {0.31f, 0.36f}, 0.22f, 0, 2 * pi, 24);
    Arc(right, {0.69f, 0.36f}, 0.22f, 0, 2 * pi, 24);
    return {left, right, {{0.1f, 0.44f}, {0.9f, 0.44f}, {0.5f, 0.92f}}};
}

} // namespace

std::vector<std::pair<std::string, Sprite>> ItemIcons(float texelsPerUnit) {
    const auto icon = [&](const char* name, std::vector<Outline> outlines) {
        return std::pair<std::string, Sprite>{name, Draw(outlines, texelsPerUnit)};
    };
    return {
        icon("icon/hoverboard", {Capsule({0.06f, 0.4f}, {0.94f, 0.6f}),
                                 Capsule({0.2f, 0.62f}, {0.32f, 0.74f}), Capsule({0.68f, 0.62f}, {0.8f, 0.74f})}),
        icon("icon/sneaker", {{{0.08f, 0.78f}, {0.08f, 0.34f}, {0.32f, 0.28f}, {0.46f, 0.48f}, {0.74f, 0.54f},
                               {0.92f, 0.64f}, {0.92f, 0.78f}}}),
        icon("icon/magnet", {Magnet()}),
        icon("icon/jetpack", {Capsule({0.2f, 0.1f}, {0.46f, 0.66f}), Capsule({0.54f, 0.1f}, {0.8f, 0.66f}),
                              {{0.23f, 0.7f}, {0.43f, 0.7f}, {0.33f, 0.94f}}, {{0.57f, 0.7f}, {0.77f, 0.7f}, {0.67f, 0.94f}}}),
        icon("icon/multiplier", {Star({0.5f, 0.54f}, 0.44f, 0.19f)}),
        icon("icon/hoverbike", {{{0.58f, 0.04f}, {0.18f, 0.56f}, {0.44f, 0.56f}, {0.34f, 0.96f}, {0.82f, 0.4f},
                                 {0.56f, 0.4f}, {0.72f, 0.04f}}}),
        icon("icon/headstart", {{{0.5f, 0.04f}, {0.68f, 0.28f}, {0.68f, 0.68f}, {0.32f, 0.68f}, {0.32f, 0.28f}},
                                {{0.32f, 0.44f}, {0.16f, 0.76f}, {0.32f, 0.68f}}, {{0.68f, 0.44f}, {0.84f, 0.76f}, {0.68f, 0.68f}},
                                {{0.4f, 0.72f}, {0.6f, 0.72f}, {0.5f, 0.96f}}}),
        icon("icon/scorebooster", {Chevron(0.1f, 0.3f, 0.17f), Chevron(0.46f, 0.3f, 0.17f)}),
        icon("icon/key", Key()),
        icon("icon/arrow", {{{0.06f, 0.5f}, {0.46f, 0.12f}, {0.46f, 0.34f}, {0.94f, 0.34f}, {0.94f, 0.66f}, {0.46f, 0.66f},
                             {0.46f, 0.88f}}}),
        icon("icon/lock", Padlock()),
        icon("icon/player", Player()),
        icon("icon/coin", Disc()),
        icon("icon/gem", {{{0.24f, 0.14f}, {0.76f, 0.14f}, {0.94f, 0.38f}, {0.5f, 0.9f}, {0.06f, 0.38f}}}),
        icon("icon/crown", {{{0.08f, 0.8f}, {0.08f, 0.26f}, {0.3f, 0.5f}, {0.5f, 0.16f}, {0.7f, 0.5f}, {0.92f, 0.26f},
                             {0.92f, 0.8f}}}),
        icon("icon/heart", Heart()),
        icon("icon/star", {Star({0.5f, 0.54f}, 0.44f, 0.19f)}),
        icon("icon/play", {{{0.26f, 0.12f}, {0.86f, 0.5f}, {0.26f, 0.88f}}}),
    };
}

} // namespace engine
