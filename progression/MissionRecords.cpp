/*
 * Turns the text of a mission or challenge record into a struct, or into nullopt when any check
 * fails, so a caller gets a whole record or nothing. Both readers cut the text at ';', insist on
 * the exact number of fields, send the numbers through one strict digit parser and then check
 * their ranges. Nothing is kept between calls.
 */
#include "progression/MissionRecords.h"

#include <charconv>

#include "engine/text/Utf8.h"
#include "progression/BonusRewards.h"

namespace {

// Empty pieces are kept: "a;;b" gives three fields and an empty text gives one empty field, so the
// callers can check the count exactly. The views borrow from `text` and must not outlive it.
std::vector<std::string_view> SplitFields(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        fields.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

// Plain digits that fit an int; nothing else (no sign, no blank, no empty field).
std::optional<int> Decimal(std::string_view field) {
    if (field.empty()) return std::nullopt;
    for (char c : field)
        if (c < '0' || c > '9') return std::nullopt;
    int value = 0;
    // from_chars reports an error when the digits overflow, so "2147483648" is refused where int
    // has 32 bits.
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return value;
}

bool PaidKind(int kind) { return kind >= 0 && kind < kBonusKinds; }

} // namespace

std::optional<MissionRecord> ReadMissionRecord(std::string_view text, std::size_t missionItems) {
    const std::vector<std::string_view> fields = SplitFields(text, ';');
    if (fields.size() != 6) return std::nullopt;
    const std::optional<int> item = Decimal(fields[2]), count = Decimal(fields[3]), kind = Decimal(fields[4]),
                             amount = Decimal(fields[5]);
    if (!item || !count || !kind || !amount) return std::nullopt;
    // Decimal lets no minus sign through, so the cast cannot turn a negative index into a huge
    // one. An amount of 0 passes.
    if (static_cast<std::size_t>(*item) >= missionItems || *count < 1 || !PaidKind(*kind)) return std::nullopt;
    return MissionRecord{*item, *count, *kind, *amount};
}

std::optional<ChallengeRecord> ReadChallengeRecord(std::string_view text) {
    const std::vector<std::string_view> fields = SplitFields(text, ';');
    if (fields.size() != 5 || fields[2].empty()) return std::nullopt;
    const std::vector<std::string_view> range = SplitFields(fields[4], ',');
    if (range.size() != 2) return std::nullopt;
    const std::optional<int> kind = Decimal(fields[3]), low = Decimal(range[0]), high = Decimal(range[1]);
    if (!kind || !low || !high || !PaidKind(*kind) || *high < *low) return std::nullopt;
    ChallengeRecord record{{}, *kind, *low, *high};
    const std::string_view word = fields[2];
    // A word that is not valid UTF-8 could never be matched by the letters on the track.
    if (engine::text::DecodeUtf8(word).find(engine::text::kReplacement) != std::u32string::npos) return std::nullopt;
    // Cuts at code point boundaries: "né" in three bytes gives one letter of one byte and one of
    // two. A step that does not advance ends the read instead of looping for ever.
    for (std::size_t at = 0; at < word.size();) {
        const std::size_t next = engine::text::NextCodePoint(word, at);
        if (next <= at) return std::nullopt;
        record.letters.emplace_back(word.substr(at, next - at));
        at = next;
    }
    return record;
}
