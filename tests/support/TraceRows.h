#pragma once
// Reading a whole-game trace (one JSON row per physics step, named after the game-state
// fields): the game states as the rows carry them, and the search for a row.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <vector>

namespace testsupport {

inline constexpr int kStatusPlay = 2, kStatusBonusEffect = 6;  // statusGame `play`, `bonusEffect`

// The first row at or after `from` that satisfies the condition; the trace's size when none does.
template <typename Condition>
std::size_t FirstRow(const std::vector<nlohmann::json>& trace, std::size_t from, Condition condition) {
    while (from < trace.size() && !condition(trace[from])) ++from;
    return from;
}

inline std::size_t FirstRowInState(const std::vector<nlohmann::json>& trace, std::size_t from, int status) {
    return FirstRow(trace, from, [status](const nlohmann::json& row) { return row["statusGame"] == status; });
}

} // namespace testsupport
