#pragma once
// Device services: what the game asks of the machine it runs on.
#include <string>

#include "engine/device/SystemLanguage.h"

namespace engine {
class KeyValueStore;
}

namespace engine::device {

// A random identifier made once per installation and kept in the store under
// "DeviceIdentifier" (a desktop has no phone identifier). Headless runs draw it from the
// seeded generator, so a fresh data folder and a seed give the same identifier.
std::string Identifier(KeyValueStore& store);

// The system language, read from the locale environment (LC_ALL, LC_MESSAGES, LANG).
// Headless runs and tests can set it.
SystemLanguage Language();
void SetLanguage(SystemLanguage language);

// Opens an address in the desktop's browser (xdg-open, arguments passed directly, never
// through a shell). Only http and https addresses are opened. Returns whether it was started.
bool OpenAddress(const std::string& address);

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
