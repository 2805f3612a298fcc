#pragma once
// From a text to shaped glyphs, once per text and font list, independent of size and width:
// mark-up is taken out first, then each paragraph (split at line breaks) gets its bidi levels
// (FriBiDi), is cut into runs of one level, script and face, and each run is shaped with
// HarfBuzz (with the paragraph around it as context, so Arabic letters join across runs).
// Positions are per pixel of font size: laying out at any size is a multiplication.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Fonts.h"
#include "engine/text/Markup.h"

namespace engine::text {

struct ShapedGlyph {
    std::uint32_t id = 0;       // glyph index in its face
    int face = -1;
    std::uint32_t cluster = 0;  // first character it shows (index into the plain text)
    float advance = 0;
    float offsetX = 0, offsetY = 0;
};

struct ShapedRun {
    std::size_t start = 0, end = 0;   // characters
    int face = -1;
    std::uint8_t level = 0;           // bidi level: odd runs read right to left
    std::vector<ShapedGlyph> glyphs;  // in visual order within the run, as the shaper gives them
};

struct ShapedParagraph {
    std::size_t start = 0, end = 0;   // characters, without the line break that ends it
    std::uint8_t baseLevel = 0;       // 1 when the paragraph reads right to left
    std::vector<ShapedRun> runs;      // in logical order
};

struct ShapedText {
    StyledText styled;                   // plain text and its colour ranges
    std::vector<ShapedParagraph> paragraphs;
    std::vector<std::uint8_t> levels;    // bidi level per character
    std::vector<float> advances;         // per character: advances of the glyphs of its cluster
    std::vector<bool> breakBefore;       // per character: a line may start here
    FaceMetrics metrics;                 // tallest of the faces used (the first face's when empty)
    int primaryFace = -1;
    std::size_t missingCharacters = 0;   // characters no face of the chain has
};

ShapedText ShapeText(std::string_view utf8, std::string_view fontList, bool markup = true);
// Whether a text's first letter with a direction reads right to left (Arabic, Hebrew).
bool ReadsRightToLeft(std::string_view utf8);

} // namespace engine::text
