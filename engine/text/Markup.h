#pragma once
// Colour mark-up in interface texts: "<color=green>…</color>", "<color=#FFA500>…</color>" and
// "<color=#RRGGBBAA>…</color>", nestable. The tags are taken out before bidi and shaping, so
// they never split a word's shaping or count as characters; what remains is the plain text and
// the colour of each of its ranges. A tag that does not parse is kept as literal text (with one
// log line), so a typo shows on screen instead of eating the rest of the text.
#include <glm/vec4.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

struct ColorRun {
    std::size_t start = 0;  // code point range of the plain text
    std::size_t end = 0;
    glm::vec4 color{1};
};

struct StyledText {
    std::u32string text;          // the text without its tags
    std::vector<ColorRun> colors;  // ranges in order, not overlapping; uncovered text has the label's colour
    // The colour of one character, if mark-up gave it one.
    std::optional<glm::vec4> ColorAt(std::size_t index) const;
};

// With markup off, the text is taken as it is (typed text, for instance).
StyledText ParseMarkup(std::string_view utf8, bool markup = true);

// A colour name ("green", "orange", "lime", ...) or "#RRGGBB" / "#RRGGBBAA".
std::optional<glm::vec4> ParseColor(std::string_view value);

} // namespace engine::text
