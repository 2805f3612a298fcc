/*
 * Converts between UTF-8 bytes and code points and finds code point boundaries in byte strings.
 * Decoding, validating, counting and stepping all go through DecodeAt, so they agree on where a
 * sequence ends and on what is malformed. Each call moves the index forward by at least one byte,
 * which is what ends the loops here, but reads its first byte unchecked, so callers must keep the
 * index below the size. Encoding goes through AppendUtf8.
 */
#include "engine/text/Utf8.h"

namespace engine::text {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the code point at `i` and moves `i` past it; a malformed sequence (bad lead byte,
// missing continuation, overlong form, surrogate, above U+10FFFF) consumes one byte and
// clears `valid`.
char32_t DecodeAt(std::string_view s, std::size_t& i, bool& valid) {
    const auto lead = static_cast<unsigned char>(s[i]);
    int length = 0;
    // `minimum` is the smallest value that needs this many bytes: C0 80 decodes to 0, below 0x80,
    // and is refused as overlong.
    char32_t cp = 0, minimum = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    }
    // Testing the length first keeps the loop from reading past a sequence cut off by the end of
    // the text. Length 0 means no branch took the lead byte: a stray continuation byte or F8 to
    // FF.
    bool whole = length > 0 && i + length <= s.size();
    for (int k = 1; whole && k < length; ++k) {
        const auto byte = static_cast<unsigned char>(s[i + k]);
        whole = IsContinuation(byte);
        // E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
        cp = (cp << 6) | (byte & 0x3F);
    }
    if (!whole || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        // Only one byte is consumed, so a good character after a broken sequence survives: E2 82
        // 41 gives two replacements, then 'A'.
        ++i;
        valid = false;
        return kReplacement;
    }
    i += length;
    return cp;
}

char32_t DecodeAt(std::string_view s, std::size_t& i) {
    bool valid = true;
    return DecodeAt(s, i, valid);
}

} // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is an upper bound and the pushes do
    // not reallocate.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) out.push_back(DecodeAt(utf8, i));
    return out;
}

char32_t DecodeNext(std::string_view utf8, std::size_t& offset) { return DecodeAt(utf8, offset); }

bool IsValidUtf8(std::string_view utf8) {
    bool valid = true;
    for (std::size_t i = 0; i < utf8.size() && valid;) DecodeAt(utf8, i, valid);
    return valid;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) AppendUtf8(out, cp);
    return out;
}

std::size_t NextCodePoint(std::string_view utf8, std::size_t offset) {
    if (offset >= utf8.size()) return utf8.size();
    DecodeAt(utf8, offset);
    return offset;
}

std::size_t PreviousCodePoint(std::string_view utf8, std::size_t offset) {
    if (offset > utf8.size()) offset = utf8.size();
    if (offset == 0) return 0;
    // Step back over at most three continuation bytes to a lead byte, then check that the
    // sequence starting there really ends at `offset`; otherwise the last byte stands alone.
    std::size_t start = offset - 1;
    for (int k = 0; k < 3 && start > 0 && IsContinuation(static_cast<unsigned char>(utf8[start])); ++k) --start;
    std::size_t end = start;
    DecodeAt(utf8, end);
    // For 61 E2 82 and offset 3 the walk stops at 1, but the cut-off sequence there ends at 2, so
    // the answer is 2.
    return end == offset ? start : offset - 1;
}

std::size_t CountCodePoints(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++count) DecodeAt(utf8, i);
    return count;
}

std::size_t OffsetOfCodePoint(std::string_view utf8, std::size_t index) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < index && i < utf8.size(); ++n) DecodeAt(utf8, i);
    return i;
}

} // namespace engine::text
