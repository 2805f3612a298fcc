#pragma once
// Where a line may break: the Unicode line-breaking rules, as ICU's line-break iterator
// applies them, in their strict form (never before closing punctuation, small kana or the
// prolonged-sound mark, never after opening punctuation, never inside a word of a script that
// separates words with spaces, never before a combining mark). Spaces stay at the end of the
// line they follow.
#include <string_view>
#include <vector>

namespace engine::text {

// breakBefore[i]: a line may start at character i of the paragraph. `language` is the font
// chain's ("ja", "ar", ...; empty for none).
std::vector<bool> BreakOpportunities(std::u32string_view paragraph, std::string_view language = {});
bool IsBreakingSpace(char32_t c);
bool IsMark(char32_t c);

} // namespace engine::text
