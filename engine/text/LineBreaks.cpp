/*
 * Finds where lines may start by running ICU's line iterator over a paragraph and mapping its
 * UTF-16 positions back to characters. Iterators are cached per language and given new text on
 * each call, so calls must not overlap. Without an iterator, breaks follow spaces only.
 */
#include "engine/text/LineBreaks.h"

#include <hb.h>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>
#include <string>

#include "engine/base/Log.h"

namespace engine::text {
namespace {

// The ICU locale for a language, with strict breaking.
std::string BreakLocale(std::string_view language) { return std::string(language) + "@lb=strict"; }

// One iterator per language, made on first use (making one reads ICU's rule data) and kept:
// text is shaped on the main thread only.
icu::BreakIterator* IteratorFor(std::string_view language) {
    static std::map<std::string, std::unique_ptr<icu::BreakIterator>, std::less<>> iterators;
    if (const auto it = iterators.find(language); it != iterators.end()) return it->second.get();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createLineInstance(icu::Locale(BreakLocale(language).c_str()), status));
    if (U_FAILURE(status)) {
        log::Warn("no line-break rules for language '{}' ({}); lines break at spaces only", language, u_errorName(status));
        made.reset();
    }
    // A failure is stored as a null pointer, so it is logged once per language and later calls go
    // straight to the fallback.
    return iterators.emplace(std::string(language), std::move(made)).first->second.get();
}

} // namespace

// U+2007, the figure space, is left out of its range because it does not allow a break.
bool IsBreakingSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200A && c != 0x2007); }

bool IsMark(char32_t c) {
    const hb_unicode_general_category_t category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    // The zero-width joiner is a format character, so it has to be named separately.
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

std::vector<bool> BreakOpportunities(std::u32string_view text, std::string_view language) {
    std::vector<bool> breakBefore(text.size(), false);
    if (text.empty()) return breakBefore;
    // ICU counts UTF-16 units: remember which character each unit starts.
    icu::UnicodeString units;
    std::vector<int> characterAt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int before = units.length();
        units.append(static_cast<UChar32>(text[i]));
        // A character beyond U+FFFF takes two units, and the second keeps -1: U+0061, U+1F600,
        // U+0062 give 0, 1, -1, 2.
        characterAt.resize(static_cast<std::size_t>(units.length()), -1);
        characterAt[static_cast<std::size_t>(before)] = static_cast<int>(i);
    }
    icu::BreakIterator* iterator = IteratorFor(language);
    if (!iterator) {
        // Only the first character after a run of spaces may start a line: "a  b" breaks before
        // index 3, not 2.
        for (std::size_t i = 1; i < text.size(); ++i) breakBefore[i] = IsBreakingSpace(text[i - 1]) && !IsBreakingSpace(text[i]);
        return breakBefore;
    }
    // The iterator reads `units` in place, so it must stay alive and unchanged through the loop.
    iterator->setText(units);
    for (int32_t at = iterator->first(); at != icu::BreakIterator::DONE; at = iterator->next())
        if (at > 0 && at < units.length() && characterAt[static_cast<std::size_t>(at)] >= 0)
            breakBefore[static_cast<std::size_t>(characterAt[static_cast<std::size_t>(at)])] = true;
    return breakBefore;
}

} // namespace engine::text
