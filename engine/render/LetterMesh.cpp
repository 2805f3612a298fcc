#include "engine/render/LetterMesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/Shaping.h"

namespace engine::render {
namespace {

// Big enough for smooth curves on a pickup seen close up, small enough to trace at once.
constexpr int kGlyphPixels = 56;

// Fan triangles of a convex polygon.
void AddFan(std::vector<glm::vec2>& out, const glm::vec2* points, std::size_t count) {
    for (std::size_t i = 1; i + 1 < count; ++i) out.insert(out.end(), {points[0], points[i], points[i + 1]});
}

// The glyph's coverage, trimmed to its ink; empty when there is none.
CoverageGrid GlyphCoverage(std::string_view letter, std::string_view fontList) {
    const text::ShapedText shaped = text::ShapeText(letter, fontList, false);
    if (shaped.missingCharacters > 0 || shaped.paragraphs.empty() || shaped.paragraphs.front().runs.empty()) return {};
    const text::ShapedRun& run = shaped.paragraphs.front().runs.front();
    if (run.glyphs.empty()) return {};
    const text::ShapedGlyph& glyph = run.glyphs.front();
    const text::AtlasGlyph placed = text::Atlas().Get(glyph.face, glyph.id, kGlyphPixels);
    const Bitmap& atlas = text::Atlas().bitmap();
    CoverageGrid grid{placed.width, placed.height, {}};
    grid.values.reserve(static_cast<std::size_t>(placed.width) * static_cast<std::size_t>(placed.height));
    for (int y = 0; y < placed.height; ++y)
        for (int x = 0; x < placed.width; ++x) grid.values.push_back(atlas.Row(placed.y + y)[placed.x + x] / 255.0f);
    return grid;
}

} // namespace

std::vector<glm::vec2> TraceCoverage(const CoverageGrid& grid, float level) {
    const auto inside = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= grid.width || y >= grid.height) return 0.0f;
        return grid.values[static_cast<std::size_t>(y) * static_cast<std::size_t>(grid.width) + static_cast<std::size_t>(x)];
    };
    std::vector<glm::vec2> out;
    // Marching squares over the cells between samples; a cell's polygon walks its corners
    // clockwise, taking the corners that are in and the edge crossings between. Cells wholly
    // in are gathered along the row into one quad.
    for (int y = -1; y < grid.height; ++y) {
        int runStart = -2;
        const auto closeRun = [&](int end) {
            if (runStart == -2) return;
            const glm::vec2 quad[] = {{runStart, y}, {end, y}, {end, y + 1}, {runStart, y + 1}};
            AddFan(out, quad, 4);
            runStart = -2;
        };
        for (int x = -1; x < grid.width; ++x) {
            const std::array<glm::vec2, 4> corner = {glm::vec2(x, y), glm::vec2(x + 1, y), glm::vec2(x + 1, y + 1),
                                                     glm::vec2(x, y + 1)};
            const std::array<float, 4> value = {inside(x, y), inside(x + 1, y), inside(x + 1, y + 1), inside(x, y + 1)};
            if (std::all_of(value.begin(), value.end(), [&](float v) { return v >= level; })) {
                if (runStart == -2) runStart = x;
                continue;
            }
            closeRun(x);
            glm::vec2 polygon[8];
            std::size_t count = 0;
            for (std::size_t k = 0; k < 4; ++k) {
                const std::size_t next = (k + 1) % 4;
                const bool in = value[k] >= level;
                if (in) polygon[count++] = corner[k];
                if (in != (value[next] >= level))
                    polygon[count++] = corner[k] + (corner[next] - corner[k]) * ((level - value[k]) / (value[next] - value[k]));
            }
            AddFan(out, polygon, count);
        }
        closeRun(grid.width);
    }
    return out;
}

std::string LetterMesh(std::string_view letter, std::string_view fontList, const LetterLook& look) {
    std::string name = fmt::format("letter {} {}", fontList, letter);
    if (Meshes().Find(name) >= 0) return name;
    const CoverageGrid grid = GlyphCoverage(letter, fontList);
    const std::vector<glm::vec2> triangles = TraceCoverage(grid);
    if (triangles.empty()) return {};

    // Sample units to the model: centred, the longer side `size` long, y up.
    const float scale = look.size / static_cast<float>(std::max(grid.width, grid.height));
    const glm::vec2 centre(static_cast<float>(grid.width - 1) * 0.5f, static_cast<float>(grid.height - 1) * 0.5f);
    MeshData mesh;
    mesh.name = name;
    for (const float side : {-1.0f, 1.0f}) {
        // The back face is the front one seen from behind: mirrored across x, so it reads the
        // right way round from there, which also turns its winding to face +z.
        for (const glm::vec2& p : triangles) {
            const glm::vec3 position((p.x - centre.x) * scale * -side, (centre.y - p.y) * scale, look.depth * side);
            mesh.indices.push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
            mesh.vertices.push_back({position, {0, 0, side}, look.color, look.glow});
            mesh.bounds.Add(position);
        }
    }
    Meshes().Put(std::move(mesh));
    return name;
}

} // namespace engine::render
