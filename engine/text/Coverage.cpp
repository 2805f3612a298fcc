/*
 * Lists the characters of a set of texts that a font list cannot show. Each text goes through the
 * mark-up parser first, and each character left is looked up in the font list's chain through the
 * shared font library.
 */
#include "engine/text/Coverage.h"

#include <hb.h>

#include <fmt/format.h>

#include "engine/text/Fonts.h"
#include "engine/text/Markup.h"
#include "engine/text/Utf8.h"

namespace engine::text {
namespace {

// Characters no font needs to draw: controls and format characters (joiners, direction
// marks), which the shaper hides.
bool NeedsNoGlyph(char32_t c) {
    const auto category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    // Variation selectors are classed as non-spacing marks, so the category test alone would let
    // them through.
    return category == HB_UNICODE_GENERAL_CATEGORY_CONTROL || category == HB_UNICODE_GENERAL_CATEGORY_FORMAT ||
           (c >= 0xFE00 && c <= 0xFE0F);
}

} // namespace

std::vector<MissingGlyph> FindMissingGlyphs(std::span<const std::string> texts, std::string_view fontList) {
    FontLibrary& fonts = Fonts();
    const FontChain& chain = fonts.Chain(fontList);
    std::vector<MissingGlyph> missing;
    // A character that occurs twice is reported twice, each time with its text's index.
    for (std::size_t t = 0; t < texts.size(); ++t)
        for (char32_t c : ParseMarkup(texts[t], true).text)
            if (!NeedsNoGlyph(c) && fonts.FaceFor(chain, c) < 0) missing.push_back({t, c});
    return missing;
}

std::string DescribeCharacter(char32_t c) {
    std::string glyph;
    AppendUtf8(glyph, c);
    return fmt::format("U+{:04X} '{}'", static_cast<std::uint32_t>(c), glyph);
}

} // namespace engine::text
