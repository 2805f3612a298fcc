/*
 * Works out when the next reminder fires and hands it to the engine's notifications. FromTuning
 * fills the settings and the list of days. Start turns today's weekday, minDate and CountToDate
 * into a number of days, and SecondOnDate adjusts that to a time of day. Days are looked up by
 * position, not by dayName, so the order of the list matters. With an empty list nothing is
 * scheduled.
 */
#include "services/CallNotifications.h"

#include <charconv>

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "engine/base/Content.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/notify/Notifications.h"
#include "engine/scene/Params.h"

namespace {

constexpr int kSecondsPerDay = 86400;

// Sunday 0 to Saturday 6 (Zeller's congruence, shifted).
int WeekdayOf(const engine::LocalDateTime& date) {
    int month = date.month, year = date.year;
    // The formula counts January and February as months 13 and 14 of the year before. For 1
    // January 2024 (month 13 of 2023) the sum is 170, 170 % 7 is 2 with Saturday as 0, and the
    // shift makes it 1, Monday.
    if (month < 3) {
        month += 12;
        --year;
    }
    const int k = year % 100, j = year / 100;
    const int saturdayFirst = (date.day + 13 * (month + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;
    return (saturdayFirst + 6) % 7;
}

bool ReadField(std::string_view text, int max, int& value) {
    // The number must fill the whole text, so "7a" fails.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size() && !text.empty() && text.size() <= 2 && value >= 0 &&
           value <= max;
}

} // namespace

// "7:05" gives 7 * 3600 + 5 * 60 = 25500, while one field out of range, as in "24:00", makes the
// whole result 0.
int SecondsOfTimeOfDay(const std::string& text) {
    const std::string_view all(text);
    const std::size_t first = all.find(':');
    if (first == std::string_view::npos) return 0;
    const std::size_t second = all.find(':', first + 1);
    int hours = 0, minutes = 0, seconds = 0;
    if (!ReadField(all.substr(0, first), 23, hours)) return 0;
    if (!ReadField(all.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1), 59, minutes))
        return 0;
    if (second != std::string_view::npos && !ReadField(all.substr(second + 1), 59, seconds)) return 0;
    return hours * 3600 + minutes * 60 + seconds;
}

CallNotifications CallNotifications::FromTuning() {
    CallNotifications calls;
    engine::Params tuning(engine::content::Tuning("notifications"), "tuning.json: notifications");
    tuning.ReadOptional("minDate", calls.minDate);
    tuning.ReadOptional("loopRemind", calls.loopRemind);
    if (tuning.Has("dayOfWeek") && tuning.At("dayOfWeek").is_array()) {
        for (const nlohmann::json& entry : tuning.At("dayOfWeek")) {
            DayOfWeek day;
            engine::Params fields(entry, "tuning.json: notifications: dayOfWeek");
            fields.Read("dayName", day.dayName);
            fields.Read("alowRemind", day.alowRemind);
            fields.Read("time", day.time);
            fields.FailOnUnread();
            if (!fields.ok()) engine::log::Fatal(fields.error());
            calls.dayOfWeek.push_back(day);
        }
    } else if (tuning.Has("dayOfWeek")) {
        tuning.Fail("dayOfWeek", "must be a list of days");
    }
    tuning.FailOnUnread();
    if (!tuning.ok()) engine::log::Fatal(tuning.error());
    return calls;
}

int CallNotifications::CountToDate(int m) const {
    // minDate plus a weekday can pass the end of the week: 4 + 6 (Saturday) is 10, which folds to
    // 3. One subtraction covers sums up to 14.
    if (m >= 8) m -= 7;
    const auto allows = [&](int position) { return dayOfWeek[static_cast<std::size_t>(position)].alowRemind; };
    const int size = static_cast<int>(dayOfWeek.size());
    int j = 0;
    while (m - 1 + j >= 0 && m - 1 + j < size && !allows(m - 1 + j)) ++j;
    if (j >= 1) return j;
    if (m - 1 <= 0) return 0;
    for (int k = 0; k <= m - 2 && k < size; ++k)
        if (allows(k)) return k;
    return m - 1;
}

int CallNotifications::SecondOnDate(int index) const {
    const engine::LocalDateTime now = engine::Now();
    const int nowSeconds = now.hour * 3600 + now.minute * 60 + now.second;
    // The index is not checked here; Start tests it before calling.
    return SecondsOfTimeOfDay(dayOfWeek[static_cast<std::size_t>(index)].time) - nowSeconds;
}

void CallNotifications::Start() {
    // Cancelling comes before the settings test, so a reminder scheduled earlier goes away once
    // reminders are off.
    engine::notify::Cancel(kReminderId);
    if (Modules::remindersOn == 0) return;
    const int dow = WeekdayOf(engine::Now());
    const int days = CountToDate(minDate + dow) + minDate;
    if (days - 1 < 0 || days - 1 >= static_cast<int>(dayOfWeek.size())) {
        engine::log::Info("reminder: day {} is not in the week's list; none is scheduled", days);
        return;
    }
    const int seconds = SecondOnDate(days - 1);
    // A time already past today makes seconds negative: 4 days counted from 18:00 to a 09:00 entry
    // is 345600 - 32400 = 313200 s.
    timeDelay = days * kSecondsPerDay + seconds;
    engine::log::Info("reminder: in {} days, {} s", days, timeDelay);
    engine::notify::Schedule({kReminderId, timeDelay, loopRemind ? timeDelay : 0, languages::LocalText("notifiTitle"),
                              languages::LocalText("notifiContent")});
}
