/*
 * Turns UTF-8 text into plain code points plus colour ranges, and colour values into RGBA between
 * 0 and 1. ParseMarkup walks the decoded text once with a stack of open colours; a range is closed
 * before each push or pop, so the ranges come out in order and without overlap. The binary search
 * in ColorAt depends on that order. Indices count code points of the plain text, not bytes of the
 * input.
 */
#include "engine/text/Markup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "engine/base/Log.h"
#include "engine/text/Utf8.h"

namespace engine::text {
namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;
};
// The usual mark-up colour names.
constexpr std::array kNamedColors{
    NamedColor{"aqua", 0x00FFFF},  NamedColor{"black", 0x000000},    NamedColor{"blue", 0x0000FF},
    NamedColor{"brown", 0xA52A2A}, NamedColor{"cyan", 0x00FFFF},     NamedColor{"darkblue", 0x0000A0},
    NamedColor{"fuchsia", 0xFF00FF}, NamedColor{"green", 0x008000},  NamedColor{"grey", 0x808080},
    NamedColor{"gray", 0x808080},  NamedColor{"lightblue", 0xADD8E6}, NamedColor{"lime", 0x00FF00},
    NamedColor{"magenta", 0xFF00FF}, NamedColor{"maroon", 0x800000}, NamedColor{"navy", 0x000080},
    NamedColor{"olive", 0x808000}, NamedColor{"orange", 0xFFA500},   NamedColor{"purple", 0x800080},
    NamedColor{"red", 0xFF0000},   NamedColor{"silver", 0xC0C0C0},   NamedColor{"teal", 0x008080},
    NamedColor{"white", 0xFFFFFF}, NamedColor{"yellow", 0xFFFF00},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

glm::vec4 FromRgb(std::uint32_t rgb, std::uint32_t alpha = 255) {
    // Each byte maps to 0..1, so 0xFFA500 becomes (1, 0.647, 0), opaque by default.
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha / 255.0f};
}

constexpr std::u32string_view kOpen = U"<color=";
constexpr std::u32string_view kClose = U"</color>";

} // namespace

std::optional<glm::vec4> ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        std::uint32_t bits = 0;
        for (char c : hex) {
            const int digit = HexDigit(c);
            if (digit < 0) return std::nullopt;
            // Each digit moves the earlier ones up four bits; the length check above caps this at
            // eight digits, which just fill the 32 bits.
            bits = bits << 4 | static_cast<std::uint32_t>(digit);
        }
        // With eight digits the alpha is the lowest byte: "#FF000080" splits into rgb 0xFF0000 and
        // alpha 0x80, about half opaque.
        return hex.size() == 6 ? FromRgb(bits) : FromRgb(bits >> 8, bits & 0xFF);
    }
    std::string lower(value);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const NamedColor& named : kNamedColors)
        if (named.name == lower) return FromRgb(named.rgb);
    return std::nullopt;
}

std::optional<glm::vec4> StyledText::ColorAt(std::size_t index) const {
    // Finds the first range starting after the index, so the one before it is the sole candidate.
    // With ranges [2,5) and [8,9), index 6 steps back to the first and fails the end check.
    auto it = std::upper_bound(colors.begin(), colors.end(), index,
                               [](std::size_t i, const ColorRun& run) { return i < run.start; });
    if (it == colors.begin()) return std::nullopt;
    --it;
    if (index < it->end) return it->color;
    return std::nullopt;
}

StyledText ParseMarkup(std::string_view utf8, bool markup) {
    StyledText out;
    const std::u32string source = DecodeUtf8(utf8);
    if (!markup) {
        out.text = source;
        return out;
    }
    out.text.reserve(source.size());
    std::vector<glm::vec4> stack;  // open colours, innermost last
    std::size_t runStart = 0;
    // Closes the current colour range at the present end of the plain text.
    auto cut = [&] {
        // Empty ranges are dropped, so "<color=red></color>" adds none, and text outside any tag
        // stays uncovered.
        if (!stack.empty() && out.text.size() > runStart) out.colors.push_back({runStart, out.text.size(), stack.back()});
        runStart = out.text.size();
    };
    bool warned = false;
    auto warn = [&](std::u32string_view tag) {
        if (!warned) log::Warn("text mark-up: '{}' is not a colour tag, shown as it is", EncodeUtf8(tag));
        warned = true;
    };

    for (std::size_t i = 0; i < source.size();) {
        const std::u32string_view rest = std::u32string_view(source).substr(i);
        if (rest.starts_with(kOpen)) {
            const std::size_t close = rest.find(U'>');
            const std::u32string_view value = close == std::u32string_view::npos ? U"" : rest.substr(kOpen.size(), close - kOpen.size());
            std::string name = EncodeUtf8(value);
            // Quoted values ("<color=\"red\">") are accepted too.
            if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
            // A tag without '>' counts as failed before its value is looked at.
            if (const auto color = close == std::u32string_view::npos ? std::nullopt : ParseColor(name)) {
                // Closing the range before the push leaves the text so far in the outer colour.
                cut();
                stack.push_back(*color);
                i += close + 1;
                continue;
            }
            warn(rest.substr(0, std::min(rest.size(), close == std::u32string_view::npos ? rest.size() : close + 1)));
        } else if (rest.starts_with(kClose)) {
            if (!stack.empty()) {
                cut();
                stack.pop_back();
                i += kClose.size();
                continue;
            }
            warn(kClose);
        }
        // A failed tag also lands here: just its '<' is copied and scanning goes on at the next
        // character, so a valid tag further inside is still found.
        out.text.push_back(source[i]);
        ++i;
    }
    // A colour left open runs to the end of the text.
    cut();
    return out;
}

} // namespace engine::text
