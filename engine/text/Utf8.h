#pragma once
// UTF-8 as the interface receives it (labels, typed text, IME commits) and the code points
// the shaper works on. Malformed bytes never stop anything: each bad byte decodes to U+FFFD.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::text {

inline constexpr char32_t kReplacement = 0xFFFD;

std::u32string DecodeUtf8(std::string_view utf8);
// The code point at `offset`, moving `offset` past it (one byte for a malformed sequence,
// which decodes to U+FFFD); `offset` must be inside the text.
char32_t DecodeNext(std::string_view utf8, std::size_t& offset);
// True when the text holds no malformed sequence (overlong forms, surrogates and values
// past U+10FFFF are malformed).
bool IsValidUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t codePoint);

// Byte offsets of code point boundaries, for editing: the start of the code point after /
// before `offset` (clamped to the text). A continuation byte is never a boundary.
std::size_t NextCodePoint(std::string_view utf8, std::size_t offset);
std::size_t PreviousCodePoint(std::string_view utf8, std::size_t offset);
std::size_t CountCodePoints(std::string_view utf8);
// The byte offset of the code point with this index (the text's size past the end).
std::size_t OffsetOfCodePoint(std::string_view utf8, std::size_t index);

} // namespace engine::text
