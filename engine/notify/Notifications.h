#pragma once
// Reminders the desktop shows while the game is not running: scheduled by identifier, shown
// once or repeating, replaced or cancelled by the same identifier. Two backends: systemd
// user timers that run notify-send (the desktop game), and a scripted one that only keeps
// what was asked (headless runs and tests, the default).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::notify {

struct Reminder {
    int id = 0;
    long long delaySeconds = 0;   // from now to the first showing
    long long repeatSeconds = 0;  // 0: shown once
    std::string title;
    std::string text;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Replaces any reminder of the same id.
    virtual void Schedule(const Reminder& reminder) = 0;
    virtual void Cancel(int id) = 0;
};

void Schedule(const Reminder& reminder);
void Cancel(int id);
void UseBackend(std::unique_ptr<Backend> backend);

// Keeps the reminders asked for, by id, and every cancelled id in order.
class ScriptedBackend : public Backend {
public:
    void Schedule(const Reminder& reminder) override;
    void Cancel(int id) override;
    std::map<int, Reminder> scheduled;
    std::vector<int> cancelled;
};
// Installs a fresh scripted backend and returns it.
ScriptedBackend& UseScripted();

struct SystemdOptions {
    // Where the timer and service units go: ~/.config/systemd/user ($XDG_CONFIG_HOME) when empty.
    std::filesystem::path unitFolder;
    std::string appName = "skyline-sprint";  // unit names and notify-send's application name
    // Runs systemctl and the like; arguments passed directly (device::RunProgram by default).
    std::function<int(const std::vector<std::string>&)> run;
    // Whether the user's service manager and session bus are there; found out when empty.
    std::optional<bool> available;
};
// "<appName>-reminder-<id>.timer" and ".service": the timer fires at the local date and time
// of now + delay (catching up after the machine was off) and then every repeat interval.
// With no user service manager or no session bus it logs "unavailable" once and does
// nothing at all.
std::unique_ptr<Backend> MakeSystemdBackend(SystemdOptions options);

// One argument of a unit's command line, quoted so the service manager hands it to the
// program exactly as given (no variable or specifier expansion, no splitting).
std::string QuoteUnitArgument(const std::string& argument);

} // namespace engine::notify
