/*
 * Turns a form body into an ordered list of decoded name and value pairs, and such a list back
 * into a body. Decode cuts the raw text at '&' and '=' before Unescape runs on each half, so an
 * escaped separator stays data. One bad piece refuses the whole form.
 */
#include "server/common/FormCodec.h"

#include <algorithm>

namespace form {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c != '%') {
            out.push_back(c);
        } else {
            // Both digits must lie inside the text: "%4" has size 2, so 0 + 2 >= 2 refuses it,
            // while "%41" passes and gives 4 * 16 + 1 = 65, 'A'.
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = HexDigit(text[i + 1]);
            const int low = HexDigit(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        }
    }
    return out;
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : text) {
        // As a signed char, a byte from 0x80 up would be negative and its shift would index
        // outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            out.push_back(c);
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 15]);
        }
    }
}

} // namespace

std::optional<Fields> Decode(std::string_view body) {
    Fields fields;
    while (!body.empty()) {
        const std::size_t end = std::min(body.find('&'), body.size());
        const std::string_view piece = body.substr(0, end);
        // The last piece has no '&' after it, so the cut is clamped to what is left.
        body.remove_prefix(std::min(end + 1, body.size()));
        if (piece.empty()) continue;
        const std::size_t equals = piece.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        auto key = Unescape(piece.substr(0, equals));
        auto value = Unescape(piece.substr(equals + 1));
        // Keys are compared after decoding, so "a=1&%61=2" is a duplicate. The size is checked
        // before adding: field 32 is accepted, field 33 refused.
        if (!key || !value || key->empty() || Find(fields, *key) || fields.size() == kMaxFields)
            return std::nullopt;
        fields.emplace_back(std::move(*key), std::move(*value));
    }
    return fields;
}

std::string Encode(const Fields& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        if (!out.empty()) out.push_back('&');
        AppendEscaped(out, key);
        out.push_back('=');
        AppendEscaped(out, value);
    }
    return out;
}

// The pointer refers into `fields` and holds only until that list is changed or destroyed.
const std::string* Find(const Fields& fields, std::string_view key) {
    for (const auto& [name, value] : fields)
        if (name == key) return &value;
    return nullptr;
}

} // namespace form
