/*
 * Turns a window placement into text and back, and fits a placement to the displays present now.
 * Parsing is strict: one bad field rejects the whole text. Fitting is separate, because a
 * well-formed placement may still lie on a display that is gone.
 */
#include "engine/window/WindowPlacement.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

namespace engine::window {
namespace {

constexpr int kLargestSide = 16384;
constexpr int kGrip = 64;  // points of the title bar that must stay on a display

// The whole text must be the number: "12px", an empty field and a leading space all fail.
bool ParseInt(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Only the top 64 points of the window count. A window at x = 1900 on a display spanning 0 to 1920
// shows 20 points of width, too few to grab, so it does not overlap.
bool Overlaps(const WindowPlacement& p, const DisplayBounds& d) {
    const int left = std::max(p.x, d.x), right = std::min(p.x + p.width, d.x + d.width);
    const int top = std::max(p.y, d.y), bottom = std::min(p.y + kGrip, d.y + d.height);
    return right - left >= kGrip && bottom > top;
}

} // namespace

std::optional<WindowPlacement> ParsePlacement(std::string_view text) {
    int values[5];
    std::size_t count = 0;
    for (bool more = true; more; ++count) {
        const std::size_t cut = text.find(';');
        more = cut != std::string_view::npos;
        // The count is tested first, so a sixth field is refused before it could be written past
        // the array.
        if (count == 5 || !ParseInt(text.substr(0, cut), values[count])) return std::nullopt;
        if (more) text.remove_prefix(cut + 1);
    }
    if (count != 5) return std::nullopt;
    const WindowPlacement p{values[0], values[1], values[2], values[3], values[4] == 1};
    if (p.width < kSmallestWidth || p.height < kSmallestHeight || p.width > kLargestSide || p.height > kLargestSide)
        return std::nullopt;
    if (values[4] != 0 && values[4] != 1) return std::nullopt;
    return p;
}

std::string FormatPlacement(const WindowPlacement& p) {
    return fmt::format("{};{};{};{};{}", p.x, p.y, p.width, p.height, p.fullscreen ? 1 : 0);
}

WindowPlacement FitOnDisplays(WindowPlacement p, std::span<const DisplayBounds> displays) {
    if (displays.empty()) return p;
    for (const DisplayBounds& d : displays)
        if (Overlaps(p, d)) {
            // The upper bound is raised to the smallest size because std::clamp needs its bounds
            // in order, even on a tiny display.
            p.width = std::clamp(p.width, kSmallestWidth, std::max(kSmallestWidth, d.width));
            p.height = std::clamp(p.height, kSmallestHeight, std::max(kSmallestHeight, d.height));
            return p;
        }
    const DisplayBounds& first = displays.front();
    p.width = std::clamp(p.width, kSmallestWidth, std::max(kSmallestWidth, first.width));
    p.height = std::clamp(p.height, kSmallestHeight, std::max(kSmallestHeight, first.height));
    // Centred with the size already clamped: 480 wide on a 1920 display at x = 0 gives 720.
    p.x = first.x + (first.width - p.width) / 2;
    p.y = first.y + (first.height - p.height) / 2;
    return p;
}

} // namespace engine::window
