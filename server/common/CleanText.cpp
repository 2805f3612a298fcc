#include "server/common/CleanText.h"

#include "engine/text/Utf8.h"

namespace text {
namespace {

bool BreaksALine(char32_t code) {
    return code < 0x20 || code == ';' || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029;
}

} // namespace

std::string CleanLine(std::string_view in, std::size_t maxBytes) {
    std::string out, piece;
    for (const char32_t code : engine::text::DecodeUtf8(in)) {
        piece.clear();
        engine::text::AppendUtf8(piece, BreaksALine(code) ? U' ' : code);
        if (out.size() + piece.size() > maxBytes) break;
        out += piece;
    }
    return out;
}

bool IsValidUtf8(std::string_view in) { return engine::text::EncodeUtf8(engine::text::DecodeUtf8(in)) == in; }

} // namespace text
