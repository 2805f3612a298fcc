/*
 * Turns the text of form fields into values fit to store, or into a reason for refusal. ReadPost
 * drives the work for a score post: it checks the table and the presence of every field, then
 * passes each to its own reader. Names and avatars are cleaned or replaced and never cause a
 * refusal, while a bad device, country or number refuses the whole post. Board requests use
 * CheckTable, ReadCountry and ReadLimit separately.
 */
#include "server/score/ScoreFields.h"

#include <algorithm>
#include <cctype>

#include "server/common/CleanText.h"

namespace score {
namespace {

bool IsDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The prefix must be given in lower case, since only the text's characters are lowered.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char lower, char c) { return std::tolower(static_cast<unsigned char>(c)) == lower; });
}

// '%' is not in the list, so an address that is already escaped is not escaped twice. Escaping ';'
// matters because board rows use it as their separator.
bool NeedsEscape(unsigned char c) {
    return c <= 0x20 || c >= 0x7F || c == ';' || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' ||
           c == '`';
}

} // namespace

std::string CleanName(std::string_view name) { return text::CleanLine(name, kMaxNameBytes); }

std::string CleanAvatar(std::string_view avatar) {
    if (!StartsWithNoCase(avatar, "http://") && !StartsWithNoCase(avatar, "https://")) return std::string(kAbsent);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : avatar) {
        const auto byte = static_cast<unsigned char>(c);
        if (NeedsEscape(byte)) {
            out += '%';
            // The high four bits come first: ';' is 0x3B and becomes "%3B".
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
        // Measured on the escaped text, where one byte may take three. An overlong address is
        // dropped whole, as a cut one would point elsewhere.
        if (out.size() > kMaxAvatarBytes) return std::string(kAbsent);
    }
    return out;
}

std::optional<std::string> ReadCountry(std::string_view country) {
    if (country == kAbsent) return std::string(kAbsent);
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (country.size() != 2 || !letter(country[0]) || !letter(country[1])) return std::nullopt;
    std::string upper(country);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

std::optional<std::int64_t> ReadDecimal(std::string_view text, std::int64_t max) {
    // Ten digits are at most 9999999999, so the sum below cannot overflow 64 bits. Leading zeros
    // count towards the ten.
    if (!IsDigits(text) || text.size() > 10) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) value = value * 10 + (c - '0');
    if (value > max) return std::nullopt;
    return value;
}

bool IsDeviceId(std::string_view device) {
    return !device.empty() && device.size() <= kMaxDeviceBytes && device != kAbsent &&
           std::all_of(device.begin(), device.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// Never refuses: "-5" gives 1, "+20" gives 20, "0" gives 1, "1000" gives 100 and "abc" gives 30.
int ReadLimit(const std::string* limit) {
    if (!limit) return kDefaultLimit;
    std::string_view text = *limit;
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    if (!IsDigits(text)) return kDefaultLimit;
    if (negative) return 1;
    // For all zeros the search finds nothing, and the minimum then keeps the last digit, so the
    // text is never emptied.
    text.remove_prefix(std::min(text.find_first_not_of('0'), text.size() - 1)); // "0050" is 50
    if (text.size() > 3) return kMaxLimit;
    // At most three digits remain, so ReadDecimal always returns a value here.
    return static_cast<int>(std::clamp<std::int64_t>(*ReadDecimal(text, kMaxScore), 1, kMaxLimit));
}

// An empty string means the table is accepted.
std::string CheckTable(const form::Fields& fields, std::string_view table) {
    const std::string* given = form::Find(fields, "table");
    if (!given) return "missing field table";
    if (*given != table) return "unknown table";
    return {};
}

Checked<ScoreRow> ReadPost(const form::Fields& fields) {
    if (std::string refusal = CheckTable(fields, kScoreTable); !refusal.empty()) return {{}, refusal};
    static constexpr std::string_view kRequired[] = {"idUser", "name", "avatar", "score", "country",
                                                     "win",    "lose", "fail"};
    // Has to come before the lambda below, which dereferences what Find returns without checking
    // it.
    for (const std::string_view name : kRequired)
        if (!form::Find(fields, name)) return {{}, "missing field " + std::string(name)};
    const auto field = [&](std::string_view name) -> const std::string& { return *form::Find(fields, name); };

    ScoreRow row;
    if (!IsDeviceId(field("idUser"))) return {{}, "bad idUser"};
    row.device = field("idUser");
    row.name = CleanName(field("name"));
    row.avatar = CleanAvatar(field("avatar"));
    const auto country = ReadCountry(field("country"));
    if (!country) return {{}, "bad country"};
    row.country = *country;
    const auto score = ReadDecimal(field("score"), kMaxScore);
    if (!score) return {{}, "bad score"};
    row.score = *score;
    // Runs parallel to kCounts: the same index must name the same field in both arrays.
    std::int64_t* counts[] = {&row.win, &row.lose, &row.fail};
    static constexpr std::string_view kCounts[] = {"win", "lose", "fail"};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto count = ReadDecimal(field(kCounts[i]), kMaxRaceCount);
        if (!count) return {{}, "bad " + std::string(kCounts[i])};
        *counts[i] = *count;
    }
    return {row, {}};
}

} // namespace score
