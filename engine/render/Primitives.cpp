/*
 * Turns one Part description into triangles and appends them to a model's mesh. AddPart picks a
 * shape function, which works out corner points around the origin and hands them to a Builder; the
 * Builder drops faces without area and settles the winding, so shape functions only have to say
 * roughly which way is out. Cylinder, Capsule and Torus describe a profile and let Lathe turn it
 * about the y axis. When the shape is complete, AddPart grades its colours, applies the part's
 * transform and copies vertices and shifted indices into the mesh. The Builder lives for one part,
 * so its indices start at 0 each time.
 */
#include "engine/render/Primitives.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <span>
#include <utility>

namespace engine::render {
namespace {

// Triangles of one part in its own space, in the colour currently chosen.
struct Builder {
    std::vector<Vertex> vertices;
    // Three entries per triangle, counted from this builder's first vertex; AddPart adds the
    // mesh's offset later.
    std::vector<std::uint32_t> indices;
    // Stamped on vertices as they are made, so a change affects only the geometry added after it.
    glm::vec4 color{1};

    // The three vertices are appended without sharing, so neighbouring triangles can differ in
    // normal or colour at the same point.
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back(a);
        vertices.push_back(b);
        vertices.push_back(c);
        indices.insert(indices.end(), {base, base + 1, base + 2});
    }

    // A convex polygon, flat-shaded, its outward side towards `outward`.
    void Polygon(std::span<const glm::vec3> points, const glm::vec3& outward) {
        // The points must go round the outline in order, either way; the sign is settled against
        // `outward` below.
        glm::vec3 normal{0};  // Newell's method: robust when two points coincide (poles)
        for (std::size_t i = 0; i < points.size(); ++i) {
            const glm::vec3& p = points[i];
            const glm::vec3& q = points[(i + 1) % points.size()];
            normal += glm::vec3((p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y));
        }
        // Without area there is no direction to normalize, and returning here leaves no stray
        // vertices behind.
        if (glm::length(normal) < 1e-9f) return;
        normal = glm::normalize(normal);
        // `outward` only has to lie on the correct side of the face; neither its length nor its
        // exact angle matters.
        const bool flip = glm::dot(normal, outward) < 0;
        if (flip) normal = -normal;
        // The polygon's corners once, its triangles as a fan of indices into them.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (const glm::vec3& p : points) vertices.push_back({p, normal, color});
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            // Swapping the two outer corners reverses the winding to match the flipped normal. A
            // quad gives the triangles 0-1-2 and 0-2-3, or 0-2-1 and 0-3-2 when flipped.
            const auto b = static_cast<std::uint32_t>(flip ? i + 1 : i), c = static_cast<std::uint32_t>(flip ? i : i + 1);
            // A quad with two coinciding corners, as at a pole, keeps one real triangle; the
            // collapsed one is skipped here.
            if (glm::length(glm::cross(points[b] - points[0], points[c] - points[0])) < 1e-9f) continue;
            indices.insert(indices.end(), {base, base + b, base + c});
        }
    }
    void Polygon(std::initializer_list<glm::vec3> points, const glm::vec3& outward) {
        Polygon(std::span<const glm::vec3>(points.begin(), points.size()), outward);
    }

    // A triangle with its own vertex normals (smooth surfaces), wound towards them.
    void SmoothTriangle(const Vertex& a, Vertex b, Vertex c) {
        // The cross product follows the order a, b, c. If it points against the summed vertex
        // normals, exchanging b and c turns the triangle over while each corner keeps its own
        // normal.
        const glm::vec3 faceNormal = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(faceNormal) < 1e-9f) return;
        if (glm::dot(faceNormal, a.normal + b.normal + c.normal) < 0) std::swap(b, c);
        Triangle(a, b, c);
    }
};

glm::vec3 Axis(int axis, float value) {
    glm::vec3 v{0};
    v[axis] = value;
    return v;
}

// A box between two corners; faces on the listed sides only (bit 2*axis for -, 2*axis+1 for +).
void Box(Builder& b, const glm::vec3& lo, const glm::vec3& hi, unsigned faces = 0x3f) {
    for (int axis = 0; axis < 3; ++axis) {
        // The two axes that span the face, taken cyclically: for axis 1 (y) they are z and x.
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int side = 0; side < 2; ++side) {
            if (!(faces & (1u << (axis * 2 + side)))) continue;
            glm::vec3 p[4];
            for (int k = 0; k < 4; ++k) {
                p[k][axis] = side ? hi[axis] : lo[axis];
                // k walks round the rectangle as (lo, lo), (hi, lo), (hi, hi), (lo, hi) in (u, v),
                // since Polygon needs corners in outline order.
                p[k][u] = (k == 1 || k == 2) ? hi[u] : lo[u];
                p[k][v] = (k >= 2) ? hi[v] : lo[v];
            }
            b.Polygon({p[0], p[1], p[2], p[3]}, Axis(axis, side ? 1.0f : -1.0f));
        }
    }
}

// Cuts the box into equal slabs along the stripe axis, which indexes a vector and so must be 0, 1
// or 2. With a length of 3 and 3 stripes the slabs run -1.5 to -0.5, -0.5 to 0.5 and 0.5 to 1.5,
// coloured `color`, `stripeColor`, `color`.
void StripedBox(Builder& b, const Part& part) {
    const glm::vec3 half = part.size * 0.5f;
    const int axis = part.stripeAxis;
    const int count = std::max(part.stripes, 1);
    const float step = part.size[axis] / static_cast<float>(count);
    for (int k = 0; k < count; ++k) {
        glm::vec3 lo = -half, hi = half;
        lo[axis] = -half[axis] + step * static_cast<float>(k);
        hi[axis] = lo[axis] + step;
        unsigned faces = 0x3f;
        // Slabs touch, so the faces between them would be hidden inside the box; only the first
        // slab keeps its low end and only the last its high end.
        if (k > 0) faces &= ~(1u << (axis * 2));
        if (k + 1 < count) faces &= ~(1u << (axis * 2 + 1));
        b.color = (k % 2 == 0) ? part.color : part.stripeColor;
        Box(b, lo, hi, faces);
    }
    b.color = part.color;
}

// A box with every edge and corner cut by `bevel`: faces, edge strips and corner triangles.
void BevelBox(Builder& b, const glm::vec3& size, float bevel) {
    const glm::vec3 h = size * 0.5f;
    // Half extents of the flat faces after the cut. The bevel is limited to the smallest half
    // extent so opposite cuts cannot cross: size (2, 0.2, 2) with bevel 0.5 cuts by 0.1 and leaves
    // (0.9, 0, 0.9). Faces that shrink to a line this way are dropped by Polygon.
    const glm::vec3 in = glm::max(h - glm::vec3(std::min({bevel, h.x, h.y, h.z})), glm::vec3(0));
    for (int a = 0; a < 3; ++a) {
        const int u = (a + 1) % 3, v = (a + 2) % 3;
        for (float s : {-1.0f, 1.0f}) {
            glm::vec3 p[4];
            for (int k = 0; k < 4; ++k) {
                p[k][a] = s * h[a];
                p[k][u] = (k == 1 || k == 2) ? in[u] : -in[u];
                p[k][v] = (k >= 2) ? in[v] : -in[v];
            }
            b.Polygon({p[0], p[1], p[2], p[3]}, Axis(a, s));
        }
    }
    // Each of the three axis pairs has four sign combinations, which makes the twelve edges. A
    // strip joins the border of the face on `a` (k 0 and 1) to the border of the face on `other`
    // (k 2 and 3), using the same corner positions as those faces so no gap opens.
    for (int a = 0; a < 3; ++a) {
        const int c = (a + 2) % 3, other = (a + 1) % 3;  // edge between axes a and `other`, along c
        for (float sa : {-1.0f, 1.0f})
            for (float so : {-1.0f, 1.0f}) {
                glm::vec3 p[4];
                for (int k = 0; k < 4; ++k) {
                    const bool onA = (k == 0 || k == 1);
                    p[k][a] = sa * (onA ? h[a] : in[a]);
                    p[k][other] = so * (onA ? in[other] : h[other]);
                    p[k][c] = (k == 1 || k == 2) ? in[c] : -in[c];
                }
                b.Polygon({p[0], p[1], p[2], p[3]}, Axis(a, sa) + Axis(other, so));
            }
    }
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of `corner` choose the signs of x, y and z: corner 5 is binary 101,
        // giving (1, -1, 1). The sign vector also serves as the outward direction.
        const glm::vec3 s{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
        b.Polygon({s * glm::vec3(h.x, in.y, in.z), s * glm::vec3(in.x, h.y, in.z), s * glm::vec3(in.x, in.y, h.z)}, s);
    }
}

// A point of a profile turned about the y axis, with its surface normal in (r, y).
struct ProfilePoint {
    float r, y;
    glm::vec2 normal;
};

// Turns the profile edge a-b about the y axis in `segments` steps.
void Lathe(Builder& b, const ProfilePoint& a, const ProfilePoint& c, int segments, bool smooth) {
    auto at = [&](const ProfilePoint& p, int j) {
        const float angle = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
        const glm::vec2 dir{std::cos(angle), std::sin(angle)};
        return Vertex{{p.r * dir.x, p.y, p.r * dir.y},
                      glm::normalize(glm::vec3(p.normal.x * dir.x, p.normal.y, p.normal.x * dir.y)), b.color};
    };
    for (int j = 0; j < segments; ++j) {
        const Vertex q[4] = {at(a, j), at(c, j), at(c, j + 1), at(a, j + 1)};
        if (smooth) {
            b.SmoothTriangle(q[0], q[1], q[2]);
            b.SmoothTriangle(q[0], q[2], q[3]);
        } else {
            b.Polygon({q[0].position, q[1].position, q[2].position, q[3].position},
                      q[0].normal + q[1].normal + q[2].normal + q[3].normal);
        }
    }
}

void Cylinder(Builder& b, const Part& part) {
    const float r0 = part.radius, r1 = part.radiusTop.value_or(part.radius), h = part.height * 0.5f;
    const int n = std::max(part.segments, 3);
    // Perpendicular to the wall's profile, which runs by (r1 - r0, height). A cone of height 2 and
    // base radius 0.5 gets (2, 0.5) before normalizing, so its side faces slightly upwards.
    const glm::vec2 side = glm::normalize(glm::vec2(part.height, r0 - r1));
    // The caps are flat even on a smooth part, which keeps the rims sharp.
    Lathe(b, {0, -h, {0, -1}}, {r0, -h, {0, -1}}, n, false);
    Lathe(b, {r0, -h, side}, {r1, h, side}, n, part.smooth);
    // A cone ends in a point and has no top to close.
    if (r1 > 0) Lathe(b, {r1, h, {0, 1}}, {0, h, {0, 1}}, n, false);
}

void Capsule(Builder& b, const Part& part) {
    const float r = part.radius;
    // Height 2 with radius 0.5 leaves 0.5 here. A height below twice the radius gives 0, so the
    // result is a sphere of that radius, taller than the height asked for.
    const float half = std::max(part.height * 0.5f - r, 0.0f);  // half length of the straight middle
    const int n = std::max(part.segments, 4);
    // Rings per hemisphere: 12 segments give 3, about the same angular step as around the axis.
    const int rings = std::max(n / 4, 2);
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {  // bottom pole to equator
        const float a = -glm::half_pi<float>() + glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
        // The pole's radius is set to exactly 0 because the cosine of a rounded half pi is not
        // quite 0, and the quads there are meant to collapse into triangles.
        profile.push_back({i == 0 ? 0.0f : r * std::cos(a), -half + r * std::sin(a), {std::cos(a), std::sin(a)}});
    }
    for (int i = 0; i <= rings; ++i) {  // equator to top pole
        const float a = glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({i == rings ? 0.0f : r * std::cos(a), half + r * std::sin(a), {std::cos(a), std::sin(a)}});
    }
    // The equator is in the profile twice, at -half and +half, so the edge between those two
    // points forms the straight middle. With `half` at 0 that edge has no length and adds nothing.
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) Lathe(b, profile[i], profile[i + 1], n, part.smooth);
}

// The profile is a circle of radius `tube` centred `radius` away from the axis; each of its edges
// becomes one band. 12 segments give 6 steps around the tube.
void Torus(Builder& b, const Part& part) {
    const int n = std::max(part.segments, 3);
    const int around = std::max(n / 2, 4);  // steps around the tube
    for (int i = 0; i < around; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(around);
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(around);
        const glm::vec2 n0{std::cos(a0), std::sin(a0)}, n1{std::cos(a1), std::sin(a1)};
        Lathe(b, {part.radius + part.tube * n0.x, part.tube * n0.y, n0}, {part.radius + part.tube * n1.x, part.tube * n1.y, n1},
              n, part.smooth);
    }
}

void Sphere(Builder& b, const Part& part) {
    // The golden ratio: the twelve points built from it are the corners of a regular icosahedron,
    // moved to unit length below so they can double as normals.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> points = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                     {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (auto& p : points) p = glm::normalize(p);
    std::vector<std::array<std::uint32_t, 3>> faces = {
        {0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
        {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8}, {3, 8, 9}, {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1}};
    // Each level splits a face into four, so detail 0 to 3 gives 20, 80, 320 or 1280 triangles.
    for (int level = 0; level < std::clamp(part.detail, 0, 3); ++level) {
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> middles;
        auto middle = [&](std::uint32_t i, std::uint32_t j) {
            // Neighbouring faces walk their shared edge in opposite directions; sorting the pair
            // lets both find the same midpoint instead of adding it twice.
            const auto key = std::minmax(i, j);
            if (auto it = middles.find(key); it != middles.end()) return it->second;
            // The midpoint of a straight edge lies inside the sphere; normalizing pushes it out to
            // the surface.
            points.push_back(glm::normalize(points[i] + points[j]));
            return middles[key] = static_cast<std::uint32_t>(points.size() - 1);
        };
        std::vector<std::array<std::uint32_t, 3>> finer;
        for (const auto& f : faces) {
            const std::uint32_t a = middle(f[0], f[1]), c = middle(f[1], f[2]), d = middle(f[2], f[0]);
            // Three corner triangles and the one in the middle, all wound like the face they
            // replace.
            finer.insert(finer.end(), {{f[0], a, d}, {f[1], c, a}, {f[2], d, c}, {a, c, d}});
        }
        faces = std::move(finer);
    }
    for (const auto& f : faces) {
        const glm::vec3 p[3] = {points[f[0]] * part.radius, points[f[1]] * part.radius, points[f[2]] * part.radius};
        if (part.smooth)
            b.SmoothTriangle({p[0], points[f[0]], b.color}, {p[1], points[f[1]], b.color}, {p[2], points[f[2]], b.color});
        else
            b.Polygon({p[0], p[1], p[2]}, p[0] + p[1] + p[2]);
    }
}

void Wedge(Builder& b, const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 lowL{-h.x, -h.y, -h.z}, lowR{h.x, -h.y, -h.z};
    const glm::vec3 backL{-h.x, -h.y, h.z}, backR{h.x, -h.y, h.z};
    const glm::vec3 topL{-h.x, h.y, h.z}, topR{h.x, h.y, h.z};
    b.Polygon({lowL, lowR, backR, backL}, {0, -1, 0});
    b.Polygon({backL, backR, topR, topL}, {0, 0, 1});
    // The slope rises by size.y over size.z, so (0, size.z, -size.y) is perpendicular to it,
    // facing up and towards the low end.
    b.Polygon({lowL, lowR, topR, topL}, {0, size.z, -size.y});
    b.Polygon({lowL, backL, topL}, {-1, 0, 0});
    b.Polygon({lowR, backR, topR}, {1, 0, 0});
}

void Disc(Builder& b, const Part& part) {
    // Rings at these fractions of the radius, coloured from the centre colour to the rim colour.
    constexpr float kRings[] = {0, 0.45f, 0.75f, 1.0f};
    // Share of `color` at each ring, the rest being `colorEdge`: at 0.75 of the radius the mix is
    // 45% centre and 55% rim.
    constexpr float kCentreWeight[] = {1, 0.85f, 0.45f, 0};
    const int n = std::max(part.segments, 6);
    auto at = [&](int ring, int j) {
        const float angle = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(n);
        const float r = part.radius * kRings[ring];
        return Vertex{{r * std::cos(angle), 0, r * std::sin(angle)}, {0, 1, 0},
                      glm::mix(part.colorEdge, part.color, kCentreWeight[ring])};
    };
    for (int ring = 0; ring + 1 < 4; ++ring)
        for (int j = 0; j < n; ++j) {
            b.SmoothTriangle(at(ring, j), at(ring + 1, j), at(ring + 1, j + 1));
            // The innermost ring has radius 0, so its quads are single triangles and need no
            // second half.
            if (ring > 0) b.SmoothTriangle(at(ring, j), at(ring + 1, j + 1), at(ring, j + 1));
        }
}

} // namespace

void AddPart(MeshData& mesh, const Part& part) {
    Builder b;
    b.color = part.color;
    switch (part.shape) {
        case Shape::Box:
            if (part.stripes > 1) StripedBox(b, part);
            else Box(b, -part.size * 0.5f, part.size * 0.5f);
            break;
        case Shape::BevelBox: BevelBox(b, part.size, part.bevel); break;
        case Shape::Cylinder: Cylinder(b, part); break;
        case Shape::Sphere: Sphere(b, part); break;
        case Shape::Wedge: Wedge(b, part.size); break;
        case Shape::Capsule: Capsule(b, part); break;
        case Shape::Disc: Disc(b, part); break;
        case Shape::Torus: Torus(b, part); break;
    }
    // A part without area, such as a box of size 0, yields no vertices, and the grade below reads
    // the first one.
    if (b.vertices.empty()) return;

    if (part.colorTop) {
        // Measured before the part is placed, so the grade follows the part's own y axis and turns
        // with it. It blends from the colour already there, so stripes still show, strongest at
        // the bottom.
        float lo = b.vertices[0].position.y, hi = lo;
        for (const Vertex& v : b.vertices) {
            lo = std::min(lo, v.position.y);
            hi = std::max(hi, v.position.y);
        }
        // On a flat disc the height is 0; the minimum avoids dividing by it, and the colours stay
        // as they were.
        const float span = std::max(hi - lo, 1e-6f);
        for (Vertex& v : b.vertices) v.color = glm::mix(v.color, *part.colorTop, (v.position.y - lo) / span);
    }

    const glm::quat rotation = glm::angleAxis(glm::radians(part.rotation.y), glm::vec3(0, 1, 0)) *
                               glm::angleAxis(glm::radians(part.rotation.x), glm::vec3(1, 0, 0)) *
                               glm::angleAxis(glm::radians(part.rotation.z), glm::vec3(0, 0, 1));
    const glm::mat4 placement =
        glm::translate(glm::mat4(1), part.position) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1), part.scale);
    // Under uneven scaling, normals moved by the placement itself would no longer be perpendicular
    // to their faces; the inverse transpose keeps them so.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(placement));
    // A mirroring scale turns the winding inside out; swap two corners of every triangle back.
    const bool mirrored = part.scale.x * part.scale.y * part.scale.z < 0;

    // Taken before the part's vertices are appended: in a mesh that already holds 24 vertices,
    // local index 0 becomes 24.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (Vertex v : b.vertices) {
        v.position = glm::vec3(placement * glm::vec4(v.position, 1));
        v.normal = glm::normalize(normalMatrix * v.normal);
        v.glow = part.glow;
        mesh.bounds.Add(v.position);
        mesh.vertices.push_back(v);
    }
    for (std::size_t i = 0; i < b.indices.size(); i += 3) {
        mesh.indices.push_back(base + b.indices[i]);
        mesh.indices.push_back(base + b.indices[mirrored ? i + 2 : i + 1]);
        mesh.indices.push_back(base + b.indices[mirrored ? i + 1 : i + 2]);
    }
}

} // namespace engine::render
