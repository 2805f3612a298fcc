#pragma once
// How values are written as saved texts, and read back: lists joined with ";", dates field
// by field, track positions as thousandths with a sign.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/ModulesTypes.h"
#include "engine/base/DateTime.h"

namespace saved_forms {

// "001;003;004"; an empty list is the empty text.
std::string JoinList(const StringList& list);
// Every part between ";" in order, empty parts kept ("" gives one empty part).
StringList SplitList(std::string_view text);

// A saved whole number: an optional "+" or "-", then decimal digits, within the int range.
// Nothing for anything else (blanks, letters, a number that does not fit).
std::optional<int> ParseInt(std::string_view text);

// A whole number for the best score: rounded to nearest (halves to even), kept in int range.
int RoundToInt(double value);

// The position x 1000, rounded, with a leading "-" when negative: -12.345 is "-12345".
std::string TrackPositionText(float position);
// The reverse: a text starting with "-" loses every "-" and is negated; then / 1000.
float TrackPositionFromText(std::string_view text);

// A local date as "day;month;year" (7 March 2026 is "7;3;2026").
std::string DayText(const engine::LocalDateTime& date);

// The first three ";"-separated parts parsed as whole numbers (days, win records), or
// nothing when the text has fewer than three parts or one of them is not a number.
std::optional<std::array<int, 3>> ThreeParts(std::string_view text);

} // namespace saved_forms
