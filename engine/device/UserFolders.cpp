/*
 * Finds the folders for saved pictures and videos from the environment, and picks a dated name in
 * a folder that no existing file has. The name is only chosen; creating the file is left to the
 * caller.
 */
#include "engine/device/UserFolders.h"

#include <fmt/format.h>

#include <cstdlib>

#include "engine/base/DateTime.h"

namespace engine::device {
namespace {

std::filesystem::path UserFolder(const char* variable, const char* underHome) {
    // A variable that is set but empty counts as unset. Without HOME too, the current folder
    // serves.
    if (const char* xdg = std::getenv(variable); xdg && *xdg) return xdg;
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / underHome;
    return std::filesystem::current_path();
}

} // namespace

std::filesystem::path PicturesFolder() { return UserFolder("XDG_PICTURES_DIR", "Pictures"); }
std::filesystem::path VideosFolder() { return UserFolder("XDG_VIDEOS_DIR", "Videos"); }

std::filesystem::path NewFileIn(const std::filesystem::path& folder, std::string_view extension) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const LocalDateTime t = Now();
    const std::string stem = fmt::format("skyline-sprint-{:04}{:02}{:02}-{:02}{:02}{:02}", t.year, t.month, t.day,
                                         t.hour, t.minute, t.second);
    std::filesystem::path file = folder / fmt::format("{}{}", stem, extension);
    // Counts from 2 until a name is free: with "x.png" and "x-2.png" present the result is
    // "x-3.png". An error while checking counts as free, so the loop ends.
    for (int n = 2; std::filesystem::exists(file, ec); ++n) file = folder / fmt::format("{}-{}{}", stem, n, extension);
    return file;
}

} // namespace engine::device
