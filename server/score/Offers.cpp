/*
 * Loads the mission and challenge records from a JSON file and picks the one for a given day.
 * LoadOffers passes each list through ReadRecords with its own validator, so one bad record fails
 * the whole load and no partial book is returned. The validators split a record into views at the
 * semicolons and test the fields. OfferOfDay does no checking of its own and relies only on the
 * order of the list.
 */
#include "server/score/Offers.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/text/Utf8.h"
#include "server/common/CleanText.h"
#include "server/score/ScoreFields.h"

namespace score {
namespace {

// Empty fields are kept, so "a;;b" gives three and an empty record gives one. The views point into
// `record` and live no longer than its text.
std::vector<std::string_view> SplitFields(std::string_view record) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t end = record.find(';');
        fields.push_back(record.substr(0, end));
        if (end == std::string_view::npos) return fields;
        record.remove_prefix(end + 1);
    }
}

bool IsNumber(std::string_view text) { return ReadDecimal(text, kMaxScore).has_value(); }

bool IsPlainText(std::string_view record) {
    return std::all_of(record.begin(), record.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// A challenge word: letters of any script, no blanks or control characters.
bool IsWord(std::string_view word) {
    // A word passes only if cleaning leaves it unchanged; it is refused rather than repaired.
    return !word.empty() && engine::text::IsValidUtf8(word) && word.find(' ') == std::string_view::npos &&
           text::CleanLine(word, word.size()) == word;
}

std::vector<std::string> ReadRecords(const nlohmann::json& document, const char* key, bool (*valid)(std::string_view),
                                     const std::string& path) {
    const auto found = document.find(key);
    if (found == document.end() || !found->is_array())
        throw std::runtime_error(path + ": \"" + key + "\" must be a list of records");
    std::vector<std::string> records;
    for (const auto& entry : *found) {
        // The type test comes first, because get on a non-string would throw the JSON library's
        // own exception instead of the runtime_error below.
        if (!entry.is_string() || !valid(entry.get<std::string>()))
            throw std::runtime_error(path + ": bad record in \"" + key + "\": " + entry.dump());
        records.push_back(entry.get<std::string>());
    }
    return records;
}

} // namespace

bool IsMissionRecord(std::string_view record) {
    const auto fields = SplitFields(record);
    // The count is tested before begin() + 2 is formed, which a shorter record might not have. The
    // first two fields need only be plain text and may be empty.
    return IsPlainText(record) && fields.size() == 6 &&
           std::all_of(fields.begin() + 2, fields.end(), [](std::string_view field) { return IsNumber(field); });
}

bool IsChallengeRecord(std::string_view record) {
    const auto fields = SplitFields(record);
    if (fields.size() != 5) return false;
    const std::string_view word = fields[2];
    const std::size_t comma = fields[4].find(',');
    // Tested field by field, since the word may hold letters outside ASCII and would fail a test
    // of the whole record.
    const bool otherFieldsPlain = IsPlainText(fields[0]) && IsPlainText(fields[1]) && IsPlainText(fields[4]);
    if (!otherFieldsPlain || !IsWord(word) || !IsNumber(fields[3]) || comma == std::string_view::npos) return false;
    const auto low = ReadDecimal(fields[4].substr(0, comma), kMaxScore);
    const auto high = ReadDecimal(fields[4].substr(comma + 1), kMaxScore);
    // Strictly below: "5,20" passes and "5,5" does not.
    return low && high && *low < *high;
}

OfferBook LoadOffers(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error(path + ": cannot be read");
    // With exceptions off, malformed JSON yields a discarded value, which is no object and so ends
    // in the error below.
    const nlohmann::json document = nlohmann::json::parse(file, nullptr, false);
    if (!document.is_object()) throw std::runtime_error(path + ": not a JSON object");
    return {ReadRecords(document, "missions", IsMissionRecord, path),
            ReadRecords(document, "challenges", IsChallengeRecord, path)};
}

std::string_view OfferOfDay(const std::vector<std::string>& offers, std::chrono::sys_days day) {
    if (offers.empty()) return {};
    const auto count = static_cast<long long>(offers.size());
    // Days before 1970 count negative and % keeps the sign, hence the second step: day -1 of 3
    // offers gives -1, then 2, the last offer. The result is a view into `offers`, which must
    // outlive it.
    const long long index = ((day.time_since_epoch().count() % count) + count) % count;
    return offers[static_cast<std::size_t>(index)];
}

} // namespace score
