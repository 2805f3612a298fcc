#pragma once
// Where a line may break, close enough to the usual line-breaking rules for interface texts:
// after spaces, between Han or kana characters (but never before closing punctuation, small
// kana or the long-vowel mark, nor after opening punctuation), after a hyphen inside a word;
// never before a combining mark. Spaces stay at the end of the line they follow.
#include <string_view>
#include <vector>

namespace engine::text {

// breakBefore[i]: a line may start at character i of the paragraph.
std::vector<bool> BreakOpportunities(std::u32string_view paragraph);
bool IsBreakingSpace(char32_t c);
bool IsMark(char32_t c);

} // namespace engine::text
