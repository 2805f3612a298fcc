#pragma once
// Meshes that show one letter, for models that carry a letter on their faces (a pickup with
// its letter on it). The letter's glyph is taken from a font list, as labels take theirs, so
// every script the fonts cover works; its coverage is traced into flat triangles (smooth
// edges, full rows merged into quads) and laid on two faces: the front one facing -z and the
// back one facing +z, each reading the right way round from its side.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

struct LetterLook {
    float size = 0.5f;    // the letter's ink fits a square this wide, centred on the origin
    float depth = 0.15f;  // the faces lie at z = -depth (front) and z = +depth (back)
    glm::vec4 color{0, 0, 0, 1};
    float glow = 0;
};

// The name in Meshes() of the mesh that shows `letter` (one character, UTF-8) in `fontList`,
// built on first use; the first look asked for a letter and font list is the one it keeps.
// "" when no face of the list has the letter or its glyph has no ink.
std::string LetterMesh(std::string_view letter, std::string_view fontList, const LetterLook& look);

// Coverage samples, row 0 at the top, each in 0..1; outside the grid counts as 0, so a shape
// that touches the border still closes.
struct CoverageGrid {
    int width = 0;
    int height = 0;
    std::vector<float> values;
};

// The region where the coverage reaches `level`, as triangles (three points each) in sample
// units, x to the right and y down, each wound clockwise on the page.
std::vector<glm::vec2> TraceCoverage(const CoverageGrid& grid, float level = 0.5f);

} // namespace engine::render
