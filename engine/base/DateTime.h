#pragma once
// Local date and time through the engine, so tests and headless runs can set them.
#include <chrono>
#include <optional>

namespace engine {

struct LocalDateTime {
    int year = 2026, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const LocalDateTime&) const = default;
};

// Seconds between two dates (b - a), both read as local calendar times.
double SecondsBetween(const LocalDateTime& a, const LocalDateTime& b);
LocalDateTime AddSeconds(const LocalDateTime& at, double seconds);

// The current local date and time. With a fixed start set (headless runs and tests) it is
// that start plus the loop's unscaled time, so runs replay exactly.
LocalDateTime Now();
void SetFixedStart(std::optional<LocalDateTime> start);

} // namespace engine
