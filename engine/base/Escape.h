#pragma once
// Escaping for texts that a field can hold only partly (a saved value, a key name, a web
// address): a byte the field keeps stays as it is, any other becomes a mark character and
// two upper-case hex digits ("_3B", "%20").
#include <string>
#include <string_view>

namespace engine {

// Appends `byte` as `mark` and its two hex digits.
inline void AppendEscapedByte(std::string& out, char byte, char mark) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    const auto value = static_cast<unsigned char>(byte);
    out += mark;
    out += kHex[value >> 4];
    out += kHex[value & 15];
}

// Appends `text`, each byte that `keeps` refuses escaped.
template <typename Keeps>
void AppendEscaped(std::string& out, std::string_view text, char mark, Keeps keeps) {
    for (const char c : text) {
        if (keeps(c)) out += c;
        else AppendEscapedByte(out, c, mark);
    }
}

// The value of an upper-case hex digit, or -1.
inline int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace engine
