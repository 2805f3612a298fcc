#pragma once
// Device services: what the game asks of the machine it runs on.
#include <filesystem>
#include <string>

#include "engine/device/SystemLanguage.h"

namespace engine {
class KeyValueStore;
}

namespace engine::device {

// The device identifier: 32 hexadecimal digits kept in the store under "DeviceIdentifier".
// While the stored one is intact it is used, even when the machine's own differs (a data
// folder copied from another machine; logged). When it is absent or damaged a new one is
// made, and a damaged one is logged: from the machine's identifier hashed with the
// application's name once UseMachineIdentity was called (the desktop game), so a lost or
// damaged identifier comes back the same; otherwise from the seeded generator (headless
// runs and tests: a fresh data folder and a seed give the same identifier).
std::string Identifier(KeyValueStore& store);
// `machineIdFile` is the system's machine identifier ("/etc/machine-id"); `appName` keeps
// the derived identifier apart from other applications' (as desktop applications do).
void UseMachineIdentity(std::filesystem::path machineIdFile, std::string appName);

// The system language, read from the locale environment (LC_ALL, LC_MESSAGES, LANG).
// Headless runs and tests can set it.
SystemLanguage Language();
void SetLanguage(SystemLanguage language);

// Opens an address in the desktop's browser (xdg-open, arguments passed directly, never
// through a shell). Only http and https addresses are opened. Returns whether it was started.
bool OpenAddress(const std::string& address);
// Opens a file or folder of ours with the desktop's opener, the same way. False when it is
// missing or no opener took it.
bool OpenFile(const std::filesystem::path& file);

// Asks the loop to end after the current frame.
void Quit();
bool QuitRequested();

// The screen size in pixels (the reference screen is 480 x 800).
struct ScreenSize { int width = 480; int height = 800; };
ScreenSize Screen();
void SetScreen(ScreenSize size);

// Screen sleep timeout: true keeps the screen awake while playing.
void SetNeverSleep(bool neverSleep);
bool NeverSleep();

} // namespace engine::device
