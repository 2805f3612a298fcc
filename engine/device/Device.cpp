/*
 * Answers for the machine and desktop the game runs on: a lasting identifier, the language, the
 * screen, and opening addresses and files. The setters write one shared DeviceState and the
 * getters read it, without locking. Identifier takes a well-formed stored value first, then one
 * derived from the machine, then a random one, and stores what it makes. UseMachineIdentity
 * therefore has to run before the first Identifier call on a new store.
 */
#include "engine/device/Device.h"

#include <fmt/format.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/device/Programs.h"
#include "engine/store/KeyValueStore.h"

namespace engine::device {
namespace {

struct DeviceState {
    std::optional<SystemLanguage> language;
    std::filesystem::path machineIdFile;  // empty: identifiers come from the seeded generator
    std::string appName;
    bool quit = false;
    ScreenSize screen;
    bool neverSleep = false;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

constexpr std::string_view kIdentifierKey = "DeviceIdentifier";
constexpr std::size_t kIdentifierDigits = 32;
constexpr char kHexDigits[] = "0123456789abcdef";

// Upper-case digits fail, so an identifier in capitals counts as damaged.
bool IsIdentifier(std::string_view id) {
    return id.size() == kIdentifierDigits &&
           id.find_first_not_of(std::string_view(kHexDigits)) == std::string_view::npos;
}

// Takes 32 draws from the game's generator, so the result follows the seed and later draws shift.
std::string RandomIdentifier() {
    std::string id;
    for (std::size_t i = 0; i < kIdentifierDigits; ++i) id += kHexDigits[GameRandom().Range(0, 16)];
    return id;
}

// 64-bit FNV-1a, started from `basis`.
std::uint64_t Fnv1a(std::string_view text, std::uint64_t basis) {
    // The cast keeps bytes above 127 from being sign-extended, which would make the hash depend on
    // whether char is signed.
    for (char c : text) basis = (basis ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return basis;
}

// The machine's identifier hashed with the application's name, or nothing when no machine
// identity is used or its file cannot be read.
std::optional<std::string> MachineIdentifier() {
    const DeviceState& state = State();
    if (state.machineIdFile.empty()) return std::nullopt;
    std::ifstream in(state.machineIdFile);
    std::string machineId;
    // Only the first line is used; an empty one counts as unreadable.
    if (!std::getline(in, machineId) || machineId.empty()) {
        log::Warn("device identifier: {} cannot be read; a random identifier is made", state.machineIdFile.string());
        return std::nullopt;
    }
    // The name gives each application its own identifier on the same machine. Both hashes are
    // padded to 16 digits, so the result passes IsIdentifier.
    const std::string text = state.appName + ":" + machineId;
    // Two hashes from different starting points give the 32 digits.
    return fmt::format("{:016x}{:016x}", Fnv1a(text, 0xcbf29ce484222325ull), Fnv1a(text, 0x84222325cbf29ce4ull));
}

} // namespace

std::string Identifier(KeyValueStore& store) {
    const std::string stored = store.GetString(kIdentifierKey);
    const std::optional<std::string> machine = MachineIdentifier();
    // A well-formed stored identifier wins even over a different machine's, since values saved
    // with it verify only under the same one.
    if (IsIdentifier(stored)) {
        if (machine && *machine != stored)
            log::Info("device identifier: the data folder was made on another machine; its identifier is kept");
        return stored;
    }
    std::string id = machine ? *machine : RandomIdentifier();
    // HasKey tells an empty stored value, which is damage, from an absent key, which is a first
    // run and gives no warning.
    if (!stored.empty() || store.HasKey(kIdentifierKey))
        log::Warn("device identifier: the stored one is damaged and is replaced; values saved with it do not verify "
                  "unless the new one is the same");
    store.SetString(kIdentifierKey, id);
    return id;
}

void UseMachineIdentity(std::filesystem::path machineIdFile, std::string appName) {
    State().machineIdFile = std::move(machineIdFile);
    State().appName = std::move(appName);
}

SystemLanguage Language() {
    // A language set by SetLanguage overrides the environment.
    if (State().language) return *State().language;
    // The order is the POSIX precedence, and an empty variable counts as unset. The first one with
    // a value decides, even if its language turns out to be unknown.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return LanguageOfLocale(value);
    return SystemLanguage::Unknown;
}

void SetLanguage(SystemLanguage language) { State().language = language; }

bool OpenAddress(const std::string& address) {
    // rfind from position 0 matches only at the start, so an address that merely contains the
    // prefix further on is refused.
    if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) {
        log::Warn("not opening '{}': only web addresses are opened", address);
        return false;
    }
    // The opener forks the browser and returns at once.
    return RunProgram({"xdg-open", address}) == 0;
}

bool OpenFile(const std::filesystem::path& file) {
    std::error_code ec;
    // With `ec` a path that cannot be examined gives false instead of throwing, and is reported as
    // missing.
    if (!std::filesystem::exists(file, ec)) {
        log::Warn("not opening {}: there is no such file", file.string());
        return false;
    }
    return RunProgram({"xdg-open", file.string()}) == 0;
}

// Only raises a flag, which nothing here lowers; stopping is left to the code that polls
// QuitRequested.
void Quit() { State().quit = true; }
bool QuitRequested() { return State().quit; }
ScreenSize Screen() { return State().screen; }
void SetScreen(ScreenSize size) { State().screen = size; }
void SetNeverSleep(bool neverSleep) { State().neverSleep = neverSleep; }
bool NeverSleep() { return State().neverSleep; }

} // namespace engine::device
