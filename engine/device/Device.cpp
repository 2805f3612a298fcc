#include "engine/device/Device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/store/KeyValueStore.h"

extern char** environ;

namespace engine::device {
namespace {

struct DeviceState {
    std::optional<SystemLanguage> language;
    bool quit = false;
    ScreenSize screen;
    bool neverSleep = false;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

constexpr std::string_view kIdentifierKey = "DeviceIdentifier";

} // namespace

std::string Identifier(KeyValueStore& store) {
    std::string id = store.GetString(kIdentifierKey);
    if (!id.empty()) return id;
    static constexpr char kDigits[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) id += kDigits[GameRandom().Range(0, 16)];
    store.SetString(kIdentifierKey, id);
    return id;
}

SystemLanguage Language() {
    if (State().language) return *State().language;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return LanguageOfLocale(value);
    return SystemLanguage::Unknown;
}

void SetLanguage(SystemLanguage language) { State().language = language; }

bool OpenAddress(const std::string& address) {
    if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) {
        log::Warn("not opening '{}': only web addresses are opened", address);
        return false;
    }
    // The opener gets the address as its one argument; no shell ever sees it.
    char opener[] = "xdg-open";
    std::string argument = address;
    char* argv[] = {opener, argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) {
        log::Warn("cannot start xdg-open to open {}", address);
        return false;
    }
    // The opener forks the browser and returns at once; reap it so no zombie is left.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Quit() { State().quit = true; }
bool QuitRequested() { return State().quit; }
ScreenSize Screen() { return State().screen; }
void SetScreen(ScreenSize size) { State().screen = size; }
void SetNeverSleep(bool neverSleep) { State().neverSleep = neverSleep; }
bool NeverSleep() { return State().neverSleep; }

} // namespace engine::device
