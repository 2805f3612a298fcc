#include "server/common/CleanText.h"

#include <cstdint>

namespace text {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// Length of the valid UTF-8 character at the start of `in` and its code point; 0 when the
// first byte does not start one (overlong forms, surrogates and values past U+10FFFF included).
std::size_t DecodeOne(std::string_view in, std::uint32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(in[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    std::size_t length = 0;
    std::uint32_t lowest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, lowest = 0x10000;
    } else {
        return 0;
    }
    if (in.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

bool BreaksALine(std::uint32_t code) {
    return code < 0x20 || code == ';' || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029;
}

} // namespace

std::string CleanLine(std::string_view in, std::size_t maxBytes) {
    std::string out;
    out.reserve(in.size() < maxBytes ? in.size() : maxBytes);
    while (!in.empty()) {
        std::uint32_t code = 0;
        const std::size_t length = DecodeOne(in, code);
        const std::string_view piece = length == 0 ? kReplacement : BreaksALine(code) ? " " : in.substr(0, length);
        if (out.size() + piece.size() > maxBytes) break;
        out += piece;
        in.remove_prefix(length == 0 ? 1 : length);
    }
    return out;
}

bool IsValidUtf8(std::string_view in) {
    while (!in.empty()) {
        std::uint32_t code = 0;
        const std::size_t length = DecodeOne(in, code);
        if (length == 0) return false;
        in.remove_prefix(length);
    }
    return true;
}

} // namespace text
