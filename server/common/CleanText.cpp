/*
 * Makes one line of any text, character by character: controls, semicolons and line separators
 * become spaces, up to a byte limit.
 */
#include "server/common/CleanText.h"

#include "engine/text/Utf8.h"

namespace text {
namespace {

bool BreaksALine(char32_t code) {
    return code < 0x20 || code == ';' || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029;
}

} // namespace

std::string CleanLine(std::string_view in, std::size_t maxBytes) {
    std::string out;
    out.reserve(in.size() < maxBytes ? in.size() : maxBytes);
    for (std::size_t at = 0; at < in.size();) {
        const std::size_t size = out.size();
        const char32_t code = engine::text::DecodeNext(in, at);
        engine::text::AppendUtf8(out, BreaksALine(code) ? U' ' : code);
        // The character that passes the limit is dropped whole: with maxBytes 4, "abc" and a
        // two-byte letter give "abc".
        if (out.size() > maxBytes) {
            out.resize(size);
            break;
        }
    }
    return out;
}

} // namespace text
