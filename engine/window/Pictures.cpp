/*
 * Picks a dated, unused file name for a screenshot in the user's pictures folder. The file itself
 * is not created here.
 */
#include "engine/window/Pictures.h"

#include <fmt/format.h>

#include <cstdlib>

#include "engine/base/DateTime.h"

namespace engine::window {

std::filesystem::path PicturesFolder() {
    // A variable set to an empty string counts as unset.
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) return xdg;
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / "Pictures";
    return std::filesystem::current_path();
}

std::filesystem::path NextScreenshotFile() {
    const std::filesystem::path folder = PicturesFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const LocalDateTime t = Now();
    const std::string stem = fmt::format("skyline-sprint-{:04}{:02}{:02}-{:02}{:02}{:02}", t.year, t.month, t.day,
                                         t.hour, t.minute, t.second);
    std::filesystem::path file = folder / (stem + ".png");
    // A second picture in the same second gets -2, the next -3. On an error exists fills ec and
    // returns false, which ends the loop.
    for (int n = 2; std::filesystem::exists(file, ec); ++n) file = folder / fmt::format("{}-{}.png", stem, n);
    return file;
}

} // namespace engine::window
