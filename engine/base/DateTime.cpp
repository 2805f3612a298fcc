/*
 * Gives the current local time and does date arithmetic by turning a calendar date into a count of
 * seconds since 1970 and back. Now() reads the system clock unless SetFixedStart has stored a
 * date; then it adds the loop's unscaled time to that date. ToSeconds and FromSeconds must stay
 * inverses, since AddSeconds goes through both. They count a day as 86400 seconds, so a
 * daylight-saving change does not alter a difference.
 */
#include "engine/base/DateTime.h"

#include <cmath>
#include <ctime>

#include "engine/base/Time.h"

namespace engine {
namespace {

std::optional<LocalDateTime> gFixedStart;

LocalDateTime FromTm(const std::tm& t) {
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

// Calendar arithmetic without time zones, so fixed dates replay the same everywhere.
std::int64_t DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, so the leap day comes last; January and February belong to the
    // year before.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Shifts day 0 to 1970-01-01: that date has era 4 and doe 135080, and 584388 + 135080 - 719468
    // = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::int64_t ToSeconds(const LocalDateTime& d) {
    return DaysFromCivil(d.year, d.month, d.day) * 86400 + d.hour * 3600 + d.minute * 60 + d.second;
}

LocalDateTime FromSeconds(std::int64_t s) {
    // Rounds down, not towards zero: s = -1 gives day -1 and rest 86399, which is 23:59:59 of the
    // day before.
    std::int64_t days = s >= 0 ? s / 86400 : (s - 86399) / 86400;
    std::int64_t rest = s - days * 86400;
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2));
    return {year, month, day, static_cast<int>(rest / 3600), static_cast<int>(rest % 3600 / 60),
            static_cast<int>(rest % 60)};
}

} // namespace

double SecondsBetween(const LocalDateTime& a, const LocalDateTime& b) {
    return static_cast<double>(ToSeconds(b) - ToSeconds(a));
}

LocalDateTime AddSeconds(const LocalDateTime& at, double seconds) {
    return FromSeconds(ToSeconds(at) + static_cast<std::int64_t>(std::floor(seconds)));
}

LocalDateTime Now() {
    if (gFixedStart) return AddSeconds(*gFixedStart, Time().unscaledTime);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return FromTm(local);
}

void SetFixedStart(std::optional<LocalDateTime> start) { gFixedStart = start; }

} // namespace engine
