#pragma once
// Shaped text set into a box: lines broken to the box's width, each line put into visual
// order (right-to-left runs reversed), aligned, and turned into glyph quads that any renderer
// can draw from the glyph atlas. Coordinates are pixels with the origin at the box's bottom
// left and y up. Best fit shrinks the size, one pixel at a time in effect, until the text fits:
// first on one line, as long as that needs only a little shrinking, then broken into lines.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/text/GlyphAtlas.h"
#include "engine/text/Shaping.h"

namespace engine::text {

// Left and right are mirrored in right-to-left paragraphs: "left" means where the reading
// starts, so an Arabic line set "left" hugs the right edge.
enum class HorizontalAlign { Left, Center, Right };
// What "left" alignment means: where each paragraph's reading starts (above), or the box's left
// or right edge for every paragraph (a label in a left-to-right or right-to-left interface).
enum class AlignFrom { ParagraphStart, LeftEdge, RightEdge };
enum class VerticalAlign { Top, Middle, Bottom };

struct LayoutOptions {
    float pixelSize = 24;
    HorizontalAlign horizontal = HorizontalAlign::Center;
    VerticalAlign vertical = VerticalAlign::Middle;
    AlignFrom alignFrom = AlignFrom::ParagraphStart;
    bool wrap = true;
    float lineSpacing = 1;        // times the font's line height
    bool bestFit = false;
    float minPixelSize = 10;      // best fit never goes below this
    // Best fit keeps a caption on one line (no breaks but its own) when that takes shrinking
    // to no less than this share of the size; otherwise it breaks lines.
    float oneLineShrink = 0.75f;
};

struct GlyphQuad {
    glm::vec2 min{0}, max{0};     // in the box
    glm::vec2 uvMin{0}, uvMax{0}; // atlas texels; uvMin is the top left
    glm::vec4 color{1};           // the mark-up colour when `marked`
    bool marked = false;
    std::uint32_t glyph = 0;
    int face = -1;
    std::uint32_t cluster = 0;    // character index in the plain text
};

struct TextLine {
    std::size_t start = 0, end = 0;  // characters
    float baseline = 0;
    float left = 0, right = 0;       // extent of its visible glyphs' advances
    bool rightToLeft = false;        // the paragraph's direction
};

struct TextLayout {
    std::vector<GlyphQuad> quads;    // in visual order, line by line
    std::vector<TextLine> lines;
    // Where a caret stands before character i (x, baseline), for i = 0 .. length (the last
    // entry is the end of the text).
    std::vector<glm::vec2> carets;
    glm::vec2 boundsMin{0}, boundsMax{0};  // lines' advance boxes, ascender to descender
    float pixelSize = 0;             // the size used (after best fit)
    float ascender = 0, descender = 0;  // pixels at that size (descender negative)
    bool fits = true;                // no line wider than the box and not taller than it
    std::uint64_t atlasGeneration = 0;

    // A quad's colour, given the label's own colour: mark-up sets the colour and keeps the
    // label's opacity.
    static glm::vec4 ColorOf(const GlyphQuad& quad, glm::vec4 base) {
        return quad.marked ? glm::vec4(quad.color.r, quad.color.g, quad.color.b, quad.color.a * base.a) : base;
    }
};

TextLayout LayoutText(const ShapedText& shaped, const LayoutOptions& options, glm::vec2 box, GlyphAtlas& atlas = Atlas());
// The size the text takes at a width (its widest line, its height), without making glyphs;
// best fit does not apply.
glm::vec2 MeasureText(const ShapedText& shaped, const LayoutOptions& options, float width);
// Shapes and lays out in one go (measuring, tests, tools).
TextLayout LayoutText(std::string_view utf8, std::string_view fontList, const LayoutOptions& options, glm::vec2 box);

} // namespace engine::text
