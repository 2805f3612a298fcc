#pragma once
// Where the window was and how big, so the next start opens it there: saved as the text
// "x;y;width;height;fullscreen" (points; fullscreen 0 or 1). A placement that no longer fits
// the displays (a monitor unplugged, a smaller screen) is moved onto the first display and
// shrunk to fit, never lost off screen.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine::window {

struct WindowPlacement {
    int x = 0, y = 0;
    int width = 480, height = 800;
    bool fullscreen = false;
};

// The smallest window the game is laid out for.
inline constexpr int kSmallestWidth = 240;
inline constexpr int kSmallestHeight = 400;

struct DisplayBounds {
    int x = 0, y = 0, width = 0, height = 0;
};

// Nothing for a text that is not five integers with a sensible size.
std::optional<WindowPlacement> ParsePlacement(std::string_view text);
std::string FormatPlacement(const WindowPlacement& placement);
// The placement kept where its title bar is on a display (at least 64 points of it), else
// moved to the centre of the first display; its size at most that display's.
WindowPlacement FitOnDisplays(WindowPlacement placement, std::span<const DisplayBounds> displays);

} // namespace engine::window
