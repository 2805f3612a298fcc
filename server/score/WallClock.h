#pragma once
// The time stored with queued records and their verdicts: microseconds since 1970 (UTC).
#include <chrono>
#include <cstdint>

namespace score {

inline std::int64_t WallMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace score
