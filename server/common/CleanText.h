#pragma once
// Free text from outside (names, picture addresses) made safe for line-and-';' formats.
// UTF-8 is decoded by the game's own decoder (engine/text/Utf8, a library of its own that
// needs nothing else of the engine).
#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// Valid UTF-8 of at most `maxBytes` bytes: every invalid byte becomes U+FFFD; ';', control
// characters (C0, DEL, C1) and the line and paragraph separators become spaces; the text is
// cut at the last whole character that fits.
std::string CleanLine(std::string_view in, std::size_t maxBytes);

} // namespace text
