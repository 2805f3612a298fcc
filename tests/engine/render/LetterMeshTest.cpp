// Letters on models: the coverage tracer fills exactly the covered region (holes stay open),
// and a letter's mesh reads the right way round from both faces in every script the game's
// languages use.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <string>

#include "engine/render/LetterMesh.h"
#include "engine/render/MeshLibrary.h"

namespace {

using engine::render::CoverageGrid;
using engine::render::LetterLook;
using engine::render::LetterMesh;
using engine::render::Meshes;
using engine::render::TraceCoverage;

// A grid drawn from rows of '#' (covered) and '.' (not).
CoverageGrid Grid(std::initializer_list<const char*> rows) {
    CoverageGrid grid;
    for (const char* row : rows) {
        grid.width = static_cast<int>(std::string(row).size());
        for (const char* c = row; *c; ++c) grid.values.push_back(*c == '#' ? 1.0f : 0.0f);
        ++grid.height;
    }
    return grid;
}

// Signed area of the triangles on the page (y down): clockwise triangles count positive.
float PageArea(const std::vector<glm::vec2>& triangles) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::vec2 a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        area += 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    return area;
}

bool Covers(const std::vector<glm::vec2>& triangles, glm::vec2 p) {
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::vec2 a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        const auto side = [&](glm::vec2 u, glm::vec2 v) { return (v.x - u.x) * (p.y - u.y) - (p.x - u.x) * (v.y - u.y); };
        if (side(a, b) >= 0 && side(b, c) >= 0 && side(c, a) >= 0) return true;
    }
    return false;
}

TEST(LetterMesh, TracingFillsTheCoveredRegionAndKeepsHolesOpen) {
    struct Case {
        const char* what;
        CoverageGrid grid;
        float area;  // the boundary runs through the midpoints between covered and uncovered samples
    };
    const Case cases[] = {
        {"nothing covered", Grid({"...", "..."}), 0},
        {"one sample", Grid({"...", ".#.", "..."}), 0.5f},  // a diamond between the edge crossings
        {"a block touching the border", Grid({"###", "###"}), 6 - 4 * 0.125f},
        {"a ring", Grid({"#####", "#...#", "#...#", "#...#", "#####"}), 24.5f - 8.5f},
    };
    for (const Case& c : cases) {
        const std::vector<glm::vec2> triangles = TraceCoverage(c.grid);
        EXPECT_EQ(triangles.size() % 3, 0u) << c.what;
        EXPECT_NEAR(PageArea(triangles), c.area, 1e-4f) << c.what;  // also: every triangle wound the same way
    }
    const std::vector<glm::vec2> ring = TraceCoverage(Grid({"#####", "#...#", "#...#", "#...#", "#####"}));
    EXPECT_FALSE(Covers(ring, {2, 2})) << "the hole is filled";
    EXPECT_TRUE(Covers(ring, {0, 2}));
}

// Ink area on one face of a letter's mesh left and right of the middle, as seen from that face.
struct Ink {
    float left = 0, right = 0;
};
Ink InkSeenFrom(const engine::render::MeshData& mesh, float faceNormalZ) {
    Ink ink;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                        c = mesh.vertices[mesh.indices[i + 2]].position;
        const glm::vec3 normal = glm::cross(b - a, c - a);
        if (normal.z * faceNormalZ <= 0) continue;  // the other face
        // Seen from -z, +x is on the viewer's right; seen from +z it is on the left.
        const float x = (a.x + b.x + c.x) / 3 * (faceNormalZ < 0 ? 1.0f : -1.0f);
        (x < 0 ? ink.left : ink.right) += glm::length(normal) * 0.5f;
    }
    return ink;
}

TEST(LetterMesh, ALetterReadsTheRightWayRoundFromBothFaces) {
    const LetterLook look{0.5f, 0.15f, {0.2f, 0, 0.3f, 1}, 0.3f};
    const std::string name = LetterMesh("L", "A", look);
    ASSERT_NE(name, "");
    const engine::render::MeshData& mesh = Meshes().Get(Meshes().Find(name));
    EXPECT_LE(mesh.bounds.size().x, 0.5f + 1e-4f);
    EXPECT_LE(mesh.bounds.size().y, 0.5f + 1e-4f);
    EXPECT_NEAR(mesh.bounds.min.z, -0.15f, 1e-5f);
    EXPECT_NEAR(mesh.bounds.max.z, 0.15f, 1e-5f);
    // "L" has its stem on the reader's left, from whichever side it is read.
    for (const float face : {-1.0f, 1.0f}) {
        const Ink ink = InkSeenFrom(mesh, face);
        EXPECT_GT(ink.left, ink.right * 1.5f) << "face towards z " << face;
    }
    for (const engine::render::Vertex& v : mesh.vertices) EXPECT_EQ(std::abs(v.normal.z), 1.0f);
    EXPECT_EQ(LetterMesh("L", "A", look), name) << "made once";
}

TEST(LetterMesh, EveryScriptOfTheGamesLanguagesHasItsLetters) {
    const LetterLook look;
    for (const char* letter : {"R", "É", "Ж", "ß", "Ñ", "Ư", "ب", "は", "ア", "走", "한"}) {
        const std::string name = LetterMesh(letter, "A", look);
        ASSERT_NE(name, "") << letter;
        const engine::render::MeshData& mesh = Meshes().Get(Meshes().Find(name));
        EXPECT_GT(mesh.bounds.size().x, 0.15f) << letter;
        EXPECT_GT(mesh.bounds.size().y, 0.15f) << letter;
    }
    // Private-use and ink-less characters give no mesh, so their models stay hidden.
    EXPECT_EQ(LetterMesh("\xEE\x80\x80", "A", look), "");  // U+E000
    EXPECT_EQ(LetterMesh(" ", "A", look), "");
}

} // namespace
