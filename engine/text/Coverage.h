#pragma once
// Glyph coverage of interface texts: which characters no face of a font list can show (they
// would come out as boxes). Run over every text a label may show, in its font list. Mark-up
// tags, line breaks and the invisible formatting characters are not looked at.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

struct MissingGlyph {
    std::size_t text = 0;   // index into the texts given
    char32_t character = 0;
};

std::vector<MissingGlyph> FindMissingGlyphs(std::span<const std::string> texts, std::string_view fontList);

// "U+0041 'A'" and the like, for test messages and logs.
std::string DescribeCharacter(char32_t c);

} // namespace engine::text
