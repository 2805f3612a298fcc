#pragma once
// The reminder notification: at every start of the game the one reminder (id 1) is replaced
// by a new one that fires some days later at the time of day of an allowed weekday, in the
// current language, repeating with the same interval. The days come from the tuning file's
// "notifications" section. With reminders switched off in the settings (Modules::remindersOn
// 0) the reminder is only cancelled.
#include <string>
#include <vector>

struct DayOfWeek {
    std::string dayName;
    bool alowRemind = true;
    std::string time;  // "HH:MM" or "HH:MM:SS"; anything else reads as midnight
};

struct CallNotifications {
    static constexpr int kReminderId = 1;

    std::vector<DayOfWeek> dayOfWeek;
    int minDate = 4;
    int timeDelay = 10;
    bool loopRemind = true;

    // Reads dayOfWeek, minDate and loopRemind from the tuning file's "notifications" section.
    static CallNotifications FromTuning();

    // Cancels the reminder and, unless reminders are off, schedules the next one.
    void Start();
    // How many days past `m` (a weekday position counted from 1) the first allowed day lies.
    int CountToDate(int m) const;
    // Seconds from now to the time of day of the entry at `index` (negative once passed today).
    int SecondOnDate(int index) const;
};

// Seconds after midnight of "HH:MM[:SS]"; 0 for a text that does not parse.
int SecondsOfTimeOfDay(const std::string& text);
