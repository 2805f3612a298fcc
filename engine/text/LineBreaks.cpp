#include "engine/text/LineBreaks.h"

#include <hb.h>

namespace engine::text {
namespace {

bool IsHanOrKana(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3100 && c <= 0x31FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Characters that may not begin a line, and those that may not end one.
constexpr std::u32string_view kNoStart =
    U")]}»、。，．・：；？！ー゛゜ヽヾゝゞ々〻‐–—…‥〜～」』】〕〉》）］｝,.!?:;%"
    U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ";
constexpr std::u32string_view kNoEnd = U"([{«「『【〔〈《（［｛";

bool IsLetter(char32_t c) {
    const hb_unicode_general_category_t category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    // Ll, Lm, Lo, Lt and Lu follow each other in the enumeration.
    return category >= HB_UNICODE_GENERAL_CATEGORY_LOWERCASE_LETTER && category <= HB_UNICODE_GENERAL_CATEGORY_UPPERCASE_LETTER;
}

} // namespace

bool IsBreakingSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200A && c != 0x2007); }

bool IsMark(char32_t c) {
    const hb_unicode_general_category_t category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

std::vector<bool> BreakOpportunities(std::u32string_view text) {
    std::vector<bool> breakBefore(text.size(), false);
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char32_t before = text[i - 1], c = text[i];
        if (IsBreakingSpace(c) || IsMark(c) || c == 0x00A0 || before == 0x00A0 || c == 0x2060 || before == 0x2060) continue;
        if (IsBreakingSpace(before)) {
            breakBefore[i] = true;
        } else if (IsHanOrKana(before) || IsHanOrKana(c)) {
            breakBefore[i] = kNoStart.find(c) == std::u32string_view::npos && kNoEnd.find(before) == std::u32string_view::npos;
        } else if ((before == U'-' || before == 0x2010) && i >= 2 && IsLetter(text[i - 2]) && IsLetter(c)) {
            breakBefore[i] = true;
        }
    }
    return breakBefore;
}

} // namespace engine::text
