/*
 * Checks when a reminder is scheduled, how it repeats and which texts it carries. Most tests pin
 * the clock, build a week of allowed days, run Start and then read what the scripted backend
 * recorded as cancelled or scheduled. The clock and the Modules settings are global, so the
 * fixture resets them around its tests. The day count and the time parser are called directly,
 * without the fixture.
 */
#include <gtest/gtest.h>

#include "core/Languages.h"
#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "engine/base/DateTime.h"
#include "engine/notify/Notifications.h"
#include "services/CallNotifications.h"

namespace {

constexpr int kDay = 86400;
// 2026-06-03 is a Wednesday, 2026-06-05 a Friday.
constexpr engine::LocalDateTime kWednesdayNoon{2026, 6, 3, 12, 0, 0};
constexpr engine::LocalDateTime kFridayNoon{2026, 6, 5, 12, 0, 0};

// One letter stands for one day: y allows it and any other letter refuses it. The string's length
// is also the length of the list, so "yyy" gives a week of only three days.
CallNotifications Week(const std::string& allowed, const std::string& time = "19:00") {
    CallNotifications calls;
    for (std::size_t i = 0; i < allowed.size(); ++i) calls.dayOfWeek.push_back({"day", allowed[i] == 'y', time});
    return calls;
}

struct NotificationsFixture : ::testing::Test {
    // Runs again for each test, since a new fixture object is built every time.
    engine::notify::ScriptedBackend& reminders = engine::notify::UseScripted();
    void SetUp() override { Modules::Reset(); }
    void TearDown() override {
        engine::SetFixedStart(std::nullopt);
        Modules::Reset();
    }
    // Uses EXPECT because an ASSERT cannot stand in a function that returns a value.
    const engine::notify::Reminder& Scheduled() {
        EXPECT_EQ(reminders.scheduled.size(), 1u);
        return reminders.scheduled.begin()->second;
    }
};

TEST(CountToDate, FollowsTheWeeksAllowedDays) {
    struct Case { std::string allowed; int m; int days; };
    const Case cases[] = {
        {"yyyyyyy", 7, 0},  // a Wednesday start: its first position allows
        {"yyyyyyy", 9, 0},  // a Friday start: 9 is taken as 2, whose position 1 allows, and so does 0
        {"yyyyyyy", 1, 0},  // the first position allows and lies at the start
        {"ynnnnnn", 7, 1},  // position 6 refuses, 7 lies beyond the list
        {"yynnnyy", 3, 3},  // positions 2, 3, 4 refuse; 5 allows
        {"nyyyyyy", 2, 1},  // position 1 allows at once, but the scan from the start finds none before it
        {"nnnnnnn", 3, 5},  // nothing allows: the first scan runs off the end
    };
    for (const Case& c : cases) EXPECT_EQ(Week(c.allowed).CountToDate(c.m), c.days) << c.allowed << " m=" << c.m;
}

TEST_F(NotificationsFixture, AWednesdayStartRemindsFourDaysLaterAtTheConfiguredTimeAndRepeats) {
    engine::SetFixedStart(kWednesdayNoon);
    CallNotifications calls = Week("yyyyyyy");
    calls.Start();
    // Start cancels id 1 and then schedules under the same id, so a new start replaces the earlier
    // reminder.
    ASSERT_EQ(reminders.cancelled, std::vector<int>{1});
    const engine::notify::Reminder& reminder = Scheduled();
    EXPECT_EQ(reminder.id, 1);
    // Noon to 19:00 is 7 hours, so the delay is 345600 + 25200 = 370800 seconds, and the repeat
    // interval is the same.
    EXPECT_EQ(reminder.delaySeconds, 4 * kDay + 7 * 3600);
    EXPECT_EQ(reminder.repeatSeconds, reminder.delaySeconds);
    EXPECT_EQ(calls.timeDelay, reminder.delaySeconds);
}

TEST_F(NotificationsFixture, DelayFollowsTheStartDayAndTimeOfDay) {
    struct Case { engine::LocalDateTime start; std::string time; long long delay; };
    const Case cases[] = {
        {kFridayNoon, "19:00", 4 * kDay + 7 * 3600},
        {{2026, 6, 3, 20, 30, 0}, "19:00", 4 * kDay - 5400},  // later in the day than the time
        {kWednesdayNoon, "7 pm", 4 * kDay - 12 * 3600},        // unparsable: midnight
        {kWednesdayNoon, "25:00", 4 * kDay - 12 * 3600},
        {kWednesdayNoon, "08:15:30", 4 * kDay - 3 * 3600 - 44 * 60 - 30},
    };
    for (const Case& c : cases) {
        engine::SetFixedStart(c.start);
        // The cases share one backend, and Scheduled() expects exactly one entry.
        reminders.scheduled.clear();
        Week("yyyyyyy", c.time).Start();
        EXPECT_EQ(Scheduled().delaySeconds, c.delay) << c.time;
    }
}

TEST_F(NotificationsFixture, ASingleReminderWhenItDoesNotRepeat) {
    engine::SetFixedStart(kWednesdayNoon);
    CallNotifications calls = Week("yyyyyyy");
    calls.loopRemind = false;
    calls.Start();
    EXPECT_EQ(Scheduled().repeatSeconds, 0);
}

TEST_F(NotificationsFixture, TheTextsAreTheCurrentLanguages) {
    engine::SetFixedStart(kWednesdayNoon);
    Modules::indexLanguage = 1;
    Week("yyyyyyy").Start();
    EXPECT_EQ(Scheduled().title, languages::TextIn("notifiTitle", 1));
    EXPECT_EQ(Scheduled().text, languages::TextIn("notifiContent", 1));
    // Shows that the two languages really differ, without which the checks above would also pass
    // for a reminder that ignored the language index.
    EXPECT_NE(Scheduled().text, languages::TextIn("notifiContent", 0));
}

TEST_F(NotificationsFixture, NoReminderWhenTheDayIsNotInTheListOrRemindersAreOff) {
    engine::SetFixedStart(kWednesdayNoon);
    // The old reminder is cancelled even though no new one takes its place.
    Week("yyy").Start();  // day 4 is past a list of three
    EXPECT_TRUE(reminders.scheduled.empty());
    EXPECT_EQ(reminders.cancelled, std::vector<int>{1});

    // Planted by hand so that the empty list below proves that Start removes an existing reminder
    // when reminders are off, and does not merely skip adding one.
    reminders.scheduled[1] = {1, 10, 10, "t", "x"};
    Modules::remindersOn = 0;
    Week("yyyyyyy").Start();
    EXPECT_TRUE(reminders.scheduled.empty());
}

TEST(SecondsOfTimeOfDay, ReadsHoursMinutesAndSecondsElseMidnight) {
    struct Case { const char* text; int seconds; };
    // Hours may have one digit but not three, and a trailing colon or a minute of 60 spoils the
    // whole text. For 7:05 the sum is 25200 + 300 = 25500.
    const Case cases[] = {{"19:00", 68400}, {"7:05", 25500}, {"23:59:59", 86399}, {"", 0}, {"19", 0},
                          {"19:60", 0}, {"-1:00", 0}, {"19:00:", 0}, {"ab:cd", 0}, {"019:00", 0}};
    for (const Case& c : cases) EXPECT_EQ(SecondsOfTimeOfDay(c.text), c.seconds) << c.text;
}

TEST(CallNotificationsTuning, TheGamesWeekHasSevenDays) {
    // A shorter list would leave some start days without a reminder, as the three-day week above
    // shows.
    EXPECT_EQ(CallNotifications::FromTuning().dayOfWeek.size(), 7u);
}

} // namespace
