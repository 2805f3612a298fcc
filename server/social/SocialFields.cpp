/*
 * Checks and converts the fields and pictures that clients send, before the service uses them. The
 * number readers share one strict digit parser, and a list of recipients is read piece by piece
 * with the user id reader, so the same id rules hold there. Bad numbers, names, lists and pictures
 * are refused, while free text is only cleaned.
 */
#include "server/social/SocialFields.h"

#include <algorithm>
#include <charconv>

#include "server/common/CleanText.h"

namespace social {
namespace {

std::optional<std::int64_t> ReadDigits(std::string_view text, std::int64_t max) {
    // from_chars would accept a minus sign, so digits are checked first. 19 digits can still
    // overflow: 9999999999999999999 passes here and fails in from_chars.
    if (text.empty() || text.size() > 19 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > max) return std::nullopt;
    return value;
}

std::uint32_t BigEndian(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    // The cast keeps bytes from 0x80 up from being sign-extended: 00 00 00 80 must read as 128.
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

} // namespace

std::optional<std::string> ReadName(std::string_view text) {
    std::string name = text::CleanLine(text, kMaxNameBytes);
    // True for an empty name as well as for one of spaces only.
    if (name.find_first_not_of(' ') == std::string::npos) return std::nullopt;
    return name;
}

std::string ReadText(std::string_view text) { return text::CleanLine(text, kMaxTextBytes); }

std::optional<std::int64_t> ReadUserId(std::string_view text) {
    // Refuses "0" itself too, which leaves 0 free to mean "nobody", and gives each id just one
    // spelling.
    if (text.starts_with('0')) return std::nullopt;
    return ReadDigits(text, INT64_MAX);
}

std::optional<std::int64_t> ReadScore(std::string_view text) { return ReadDigits(text, 2147483647); }

std::optional<std::vector<std::int64_t>> ReadRecipients(std::string_view text) {
    std::vector<std::int64_t> ids;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        const auto id = ReadUserId(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        // An empty piece, as in "1,,2" or "1,", is a bad id and fails the list. The size is tested
        // before adding, so the 100th id passes and a 101st does not.
        if (!id || std::find(ids.begin(), ids.end(), *id) != ids.end() || ids.size() == kMaxRecipients)
            return std::nullopt;
        ids.push_back(*id);
        if (comma == std::string_view::npos) return ids;
        start = comma + 1;
    }
}

bool IsPicture(std::string_view bytes) {
    // Signature, then the first chunk: length 13, "IHDR", width, height.
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // 33 bytes are the signature (8) and the whole first chunk: length 4, type 4, data 13,
    // checksum 4. This minimum also keeps the fixed offsets below within the data.
    if (bytes.size() > kMaxPictureBytes || bytes.size() < 33 || !bytes.starts_with(kSignature)) return false;
    return BigEndian(bytes, 8) == 13 && bytes.substr(12, 4) == "IHDR" && BigEndian(bytes, 16) == kPictureSide &&
           BigEndian(bytes, 20) == kPictureSide;
}

} // namespace social
