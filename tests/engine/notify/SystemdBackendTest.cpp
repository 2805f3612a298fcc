/*
 * Checks that the systemd backend turns each reminder into a timer unit and a service unit and
 * asks systemctl to load them. No service manager is involved: the fixture points the backend at a
 * temporary folder, and its command runner only records what it is given. The clock is fixed at
 * noon on 3 June 2026, so the dates in the timers can be compared exactly. The tests read the
 * units back with ReadFile and Setting, and SplitCommandLine undoes the quoting of the command
 * line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/base/DateTime.h"
#include "engine/notify/Notifications.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempPath.h"

namespace {

using Command = std::vector<std::string>;

// A file that cannot be opened reads as empty text, not as an error.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Returns the first value of the key, whatever section it stands in. The key must begin the line
// and be followed by '=', so asking for Unit does not find OnUnitActiveSec. A missing key gives
// the same empty text as an empty value.
std::string Setting(const std::string& unit, const std::string& key) {
    std::istringstream lines(unit);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return {};
}

// The service manager's reading of a command line: words in double quotes with C escapes,
// "$$" a dollar sign and "%%" a per-cent sign (it expands "$NAME" and "%x" otherwise).
Command SplitCommandLine(const std::string& line) {
    Command words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') { ++i; continue; }
        EXPECT_EQ(line[i], '"') << "every word is quoted: " << line;
        std::string word;
        for (++i; i < line.size() && line[i] != '"'; ++i) {
            const char c = line[i];
            if (c == '\\') {
                const char next = line[++i];
                // Any other escaped character, such as a quote or a backslash, stands for itself.
                word += next == 'n' ? '\n' : next == 't' ? '\t' : next;
            } else if (c == '$' || c == '%') {
                // The sign must be doubled: 100% is written as 100%% and read back with one sign,
                // the second being skipped.
                EXPECT_EQ(line[i + 1], c) << "a bare " << c << " would be expanded: " << line;
                word += c;
                ++i;
            } else {
                word += c;
            }
        }
        // Steps over the closing quote.
        ++i;
        words.push_back(word);
    }
    return words;
}

struct SystemdFixture : ::testing::Test {
    testsupport::TempFolder units{"reminder-units"};
    std::vector<Command> commands;

    // The runner records into this fixture, so the backend must not outlive it. It returns 0, so
    // each command looks successful; passing false plays a machine without a user session.
    std::unique_ptr<engine::notify::Backend> Backend(bool available = true) {
        return engine::notify::MakeSystemdBackend(
            {units.path(), "skyline-sprint", [this](const Command& c) { commands.push_back(c); return 0; }, available});
    }
    void SetUp() override { engine::SetFixedStart(engine::LocalDateTime{2026, 6, 3, 12, 0, 0}); }
    // Lets go of the fixed clock, which is global and would otherwise leak into later tests.
    void TearDown() override { engine::SetFixedStart(std::nullopt); }
};

TEST_F(SystemdFixture, TimerFiresAtTheDelayAndRepeatsAndTheTextsArriveAsTheyAre) {
    // A raw string, so the \n in it is a backslash and a letter, while the one in the text below
    // is a real line break. Both must come back unchanged.
    const std::string title = R"(Say "hi"; $(rm -rf ~) `id` 100% \n ${HOME})";
    const std::string text = "Line one\nline two; $HOME %h";
    Backend()->Schedule({1, 4 * 86400 + 7 * 3600, 4 * 86400 + 7 * 3600, title, text});

    const std::string timer = ReadFile(units.path() / "skyline-sprint-reminder-1.timer");
    // Four days and seven hours after noon on 3 June. The same span is 345600 + 25200 = 370800
    // seconds, the repeat checked below.
    EXPECT_EQ(Setting(timer, "OnCalendar"), "2026-06-07 19:00:00");
    EXPECT_EQ(Setting(timer, "Persistent"), "true");
    EXPECT_EQ(Setting(timer, "OnUnitActiveSec"), "370800s");
    EXPECT_EQ(Setting(timer, "Unit"), "skyline-sprint-reminder-1.service");

    const std::string service = ReadFile(units.path() / "skyline-sprint-reminder-1.service");
    const std::string execStart = Setting(service, "ExecStart");
    // A raw line break would end the setting in the middle of the text, so it has to be written as
    // an escape.
    EXPECT_EQ(execStart.find('\n'), std::string::npos);
    // The "--" ends the options, so a title that begins with a dash is still taken as text.
    EXPECT_EQ(SplitCommandLine(execStart), (Command{"notify-send", "--app-name=skyline-sprint", "--", title, text}));

    ASSERT_EQ(commands.size(), 2u);
    // The reload comes first, because the manager must read the new files before it can enable the
    // timer.
    EXPECT_EQ(commands[0], (Command{"systemctl", "--user", "--quiet", "daemon-reload"}));
    EXPECT_EQ(commands[1], (Command{"systemctl", "--user", "--quiet", "enable", "--now", "skyline-sprint-reminder-1.timer"}));
}

TEST_F(SystemdFixture, AOneOffReminderHasNoRepeatAndCancelRemovesItsUnits) {
    auto backend = Backend();
    backend->Schedule({2, 90, 0, "t", "x"});
    EXPECT_EQ(Setting(ReadFile(units.path() / "skyline-sprint-reminder-2.timer"), "OnCalendar"), "2026-06-03 12:01:30");
    // Empty would also fit a missing file, but the check above has just read a date from it.
    EXPECT_EQ(Setting(ReadFile(units.path() / "skyline-sprint-reminder-2.timer"), "OnUnitActiveSec"), "");

    commands.clear();
    backend->Cancel(2);
    EXPECT_FALSE(std::filesystem::exists(units.path() / "skyline-sprint-reminder-2.timer"));
    EXPECT_FALSE(std::filesystem::exists(units.path() / "skyline-sprint-reminder-2.service"));
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands[0], (Command{"systemctl", "--user", "--quiet", "disable", "--now", "skyline-sprint-reminder-2.timer"}));
    // Cancelling what is not there asks nothing of the service manager.
    commands.clear();
    backend->Cancel(2);
    EXPECT_TRUE(commands.empty());
}

TEST_F(SystemdFixture, RescheduleReplacesTheReminderOfTheSameId) {
    auto backend = Backend();
    backend->Schedule({1, 60, 0, "old", "old"});
    backend->Schedule({1, 120, 0, "new", "new"});
    EXPECT_EQ(Setting(ReadFile(units.path() / "skyline-sprint-reminder-1.timer"), "OnCalendar"), "2026-06-03 12:02:00");
    // Both words are new, so neither the title nor the text of the first reminder is left.
    EXPECT_NE(ReadFile(units.path() / "skyline-sprint-reminder-1.service").find("\"new\" \"new\""), std::string::npos);
}

TEST_F(SystemdFixture, WithNoSessionItSaysUnavailableOnceAndDoesNothingElse) {
    testsupport::LogCapture log;
    auto backend = Backend(false);
    backend->Schedule({1, 60, 60, "t", "x"});
    // Scheduled a second time to show that the message is not repeated.
    backend->Schedule({1, 60, 60, "t", "x"});
    backend->Cancel(1);
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(std::filesystem::is_empty(units.path()));
    int mentions = 0;
    for (const std::string& line : log.Lines()) mentions += line.find("unavailable") != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

} // namespace
