/*
 * Keeps each reminder as a pair of systemd user units: a timer that fires and a oneshot service
 * that runs notify-send. Schedule cancels the old pair, writes both files, reloads the manager and
 * enables the timer; Cancel stops the timer, deletes the files and reloads. The files are the only
 * record, so a reminder from an earlier run can still be cancelled by its id. The constructor
 * decides once whether any of this happens.
 */
#include <fmt/format.h>

#include <cstdlib>
#include <fstream>

#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/device/Programs.h"
#include "engine/notify/Notifications.h"

namespace engine::notify {
namespace {

// An unset or empty variable is passed over. With neither variable the path is empty, and the
// constructor then turns the backend off.
std::filesystem::path DefaultUnitFolder() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::filesystem::path(config) / "systemd" / "user";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "systemd" / "user";
    return {};
}

// The user's service manager listens on its private socket; notify-send needs the bus.
bool SessionAvailable() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    std::error_code ec;
    const std::filesystem::path folder(runtime);
    // With an error code, a folder that cannot be examined counts as missing instead of throwing.
    const bool manager = std::filesystem::exists(folder / "systemd" / "private", ec);
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return manager && ((bus && *bus) || std::filesystem::exists(folder / "bus", ec));
}

class SystemdBackend : public Backend {
public:
    explicit SystemdBackend(SystemdOptions options) : options_(std::move(options)) {
        if (options_.unitFolder.empty()) options_.unitFolder = DefaultUnitFolder();
        if (!options_.run) options_.run = device::RunProgram;
        // A value given in the options overrides the session check, but even then a unit folder is
        // required.
        available_ = options_.available.value_or(SessionAvailable()) && !options_.unitFolder.empty();
        if (!available_) log::Info("reminders: unavailable (no user service manager or session bus)");
    }

    void Schedule(const Reminder& reminder) override {
        if (!available_) return;
        // Stops the old timer before its files are overwritten; without an existing timer file
        // this does nothing.
        Cancel(reminder.id);
        std::error_code ec;
        std::filesystem::create_directories(options_.unitFolder, ec);
        if (!WriteService(reminder) || !WriteTimer(reminder)) {
            log::Warn("reminders: the units cannot be written in {}", options_.unitFolder.string());
            return;
        }
        // The manager has to reload before it knows the new files. After that, enable links the
        // timer for later sessions and --now also starts it in this one.
        Systemctl({"daemon-reload"});
        if (Systemctl({"enable", "--now", UnitName(reminder.id, "timer")}) != 0)
            log::Warn("reminders: the timer {} did not start", UnitName(reminder.id, "timer"));
    }

    void Cancel(int id) override {
        if (!available_) return;
        std::error_code ec;
        const std::filesystem::path timer = options_.unitFolder / UnitName(id, "timer");
        if (!std::filesystem::exists(timer, ec)) return;
        // The timer is stopped and unlinked while its file still exists; the second reload makes
        // the manager forget the deleted units.
        Systemctl({"disable", "--now", UnitName(id, "timer")});
        std::filesystem::remove(timer, ec);
        std::filesystem::remove(options_.unitFolder / UnitName(id, "service"), ec);
        Systemctl({"daemon-reload"});
    }

private:
    std::string UnitName(int id, const char* kind) const { return fmt::format("{}-reminder-{}.{}", options_.appName, id, kind); }

    int Systemctl(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"systemctl", "--user", "--quiet"});
        return options_.run(arguments);
    }

    bool WriteUnit(const std::string& name, const std::string& text) {
        const std::filesystem::path file = options_.unitFolder / name;
        std::ofstream out(file, std::ios::trunc);
        out << text;
        // Closing writes out the buffer, so a full disk shows in the result, as does a file that
        // never opened.
        out.close();
        return static_cast<bool>(out);
    }

    bool WriteService(const Reminder& reminder) {
        std::string command;
        // The "--" ends the options, so a title that starts with a dash is still shown as text.
        // Each argument is quoted on its own, which keeps spaces inside it.
        for (const std::string& argument :
             {std::string("notify-send"), "--app-name=" + options_.appName, std::string("--"), reminder.title, reminder.text})
            command += (command.empty() ? "" : " ") + QuoteUnitArgument(argument);
        return WriteUnit(UnitName(reminder.id, "service"),
                         fmt::format("[Unit]\nDescription=Reminder {} of {}\n\n[Service]\nType=oneshot\nExecStart={}\n",
                                     reminder.id, options_.appName, command));
    }

    bool WriteTimer(const Reminder& reminder) {
        // The delay becomes a full local date and time, which matches only once. Persistent=true
        // makes systemd run a firing that was missed while the timer was inactive.
        const LocalDateTime at = AddSeconds(Now(), static_cast<double>(reminder.delaySeconds));
        std::string timer = fmt::format(
            "[Unit]\nDescription=Reminder {} of {}\n\n[Timer]\nOnCalendar={:04}-{:02}-{:02} {:02}:{:02}:{:02}\nPersistent=true\n",
            reminder.id, options_.appName, at.year, at.month, at.day, at.hour, at.minute, at.second);
        // Counted from the service's last activation, so repeats follow the first showing; with 0
        // the line is left out and the reminder shows once.
        if (reminder.repeatSeconds > 0) timer += fmt::format("OnUnitActiveSec={}s\n", reminder.repeatSeconds);
        timer += fmt::format("Unit={}\n\n[Install]\nWantedBy=timers.target\n", UnitName(reminder.id, "service"));
        return WriteUnit(UnitName(reminder.id, "timer"), timer);
    }

    SystemdOptions options_;
    bool available_ = false;
};

} // namespace

// For example, 50% "off" becomes "50%% \"off\"" with the outer quotes included. Bytes of 0x80 and
// above are kept, so UTF-8 text passes through unchanged.
std::string QuoteUnitArgument(const std::string& argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
        switch (c) {
        case '\\': quoted += "\\\\"; break;
        case '"': quoted += "\\\""; break;
        case '$': quoted += "$$"; break;  // no variable expansion
        case '%': quoted += "%%"; break;  // no specifier expansion
        case '\n': quoted += "\\n"; break;
        case '\t': quoted += "\\t"; break;
        default:
            // Other control characters would end or break the line: left out.
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) quoted += c;
        }
    }
    return quoted + "\"";
}

std::unique_ptr<Backend> MakeSystemdBackend(SystemdOptions options) { return std::make_unique<SystemdBackend>(std::move(options)); }

} // namespace engine::notify
