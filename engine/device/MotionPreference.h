#pragma once
// Whether the player asked their desktop for less motion on screen. The game follows it at its
// first start; after that its own setting holds. Unknown (nothing) until the desktop game asks
// the desktop; headless runs and tests never ask, so they keep the game's default.
#include <optional>

namespace engine::device {

std::optional<bool> PrefersReducedMotion();
void SetPrefersReducedMotion(std::optional<bool> prefers);

// Reads the desktop's animation switch (GNOME's "enable-animations", through gsettings with
// its arguments passed directly), waiting at most half a second; nothing when there is no
// such desktop, the tool is missing or it answers something else.
std::optional<bool> AskDesktopForReducedMotion();

} // namespace engine::device
