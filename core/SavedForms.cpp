/*
 * Converts game values to the short texts kept in the save and back: lists and records joined with
 * ";", whole numbers, and track positions in thousandths. Parsing is strict where a result is
 * optional, so the caller can tell a damaged record from a real zero.
 */
#include "core/SavedForms.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/Modules.h"

namespace saved_forms {

// An empty list and a list of one empty item both give "", which SplitList reads back as one empty
// item.
std::string JoinList(const StringList& list) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text += ';';
        text += list[i];
    }
    return text;
}

StringList SplitList(std::string_view text) {
    StringList parts;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = text.find(';', begin);
        // Empty parts are kept, so "1;;2;" gives "1", "", "2", "".
        parts.emplace_back(text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
        if (end == std::string_view::npos) return parts;
        begin = end + 1;
    }
}

std::optional<int> ParseInt(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Trailing characters and values outside the int range are refused, not cut: "12x" gives
    // nullopt.
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

int RoundToInt(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = std::nearbyint(value);
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // Clamping comes before the cast because converting an out-of-range double to int is
    // undefined; infinities end at the limits too.
    return static_cast<int>(rounded < lowest ? lowest : rounded > highest ? highest : rounded);
}

std::string TrackPositionText(float position) {
    return std::to_string(RoundToInt(static_cast<double>(position) * 1000.0));
}

float TrackPositionFromText(std::string_view text) {
    if (text.empty() || text.front() != '-') return static_cast<float>(Modules::IntParseFast(text)) / 1000.0f;
    std::string digits;
    for (char c : text)
        if (c != '-') digits += c;
    // Widened before the negation below, so no int value can overflow there. "-1500" becomes 1500,
    // then -1.5.
    const auto magnitude = static_cast<long long>(Modules::IntParseFast(digits));
    return static_cast<float>(-magnitude) / 1000.0f;
}

std::string DayText(const engine::LocalDateTime& date) {
    return std::to_string(date.day) + ";" + std::to_string(date.month) + ";" + std::to_string(date.year);
}

std::optional<std::array<int, 3>> ThreeParts(std::string_view text) {
    const StringList parts = SplitList(text);
    // Extra parts are ignored, so "1;0;12;x" still gives 1, 0, 12.
    if (parts.size() < 3) return std::nullopt;
    std::array<int, 3> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::optional<int> number = ParseInt(parts[i]);
        if (!number) return std::nullopt;
        numbers[i] = *number;
    }
    return numbers;
}

} // namespace saved_forms
