#pragma once
// Adding to an owned total (coins, keys, boards, wins) without overflow: a total read from a
// forged save can sit at the top of the int range, and one more run must not wrap it round.
#include <algorithm>
#include <cstdint>
#include <limits>

// total + amount, never past `cap` (the int range by default) and never below the lowest int.
// A total already at or above the cap (an old save) is left as it is by a gain; a negative
// amount spends.
constexpr int SaturatingAdd(int total, int amount, int cap = std::numeric_limits<int>::max()) {
    const std::int64_t sum = static_cast<std::int64_t>(total) + amount;
    if (amount >= 0) return total >= cap ? total : static_cast<int>(std::min<std::int64_t>(sum, cap));
    return static_cast<int>(std::max<std::int64_t>(sum, std::numeric_limits<int>::min()));
}
