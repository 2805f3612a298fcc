#pragma once
// Where the window's screenshot key saves pictures: the user's pictures folder
// ($XDG_PICTURES_DIR, else ~/Pictures), under a name made from the local date and time.
#include <filesystem>

namespace engine::window {

std::filesystem::path PicturesFolder();
// A new file name in the pictures folder ("skyline-sprint-20260601-120000.png"); the folder
// is created if missing.
std::filesystem::path NextScreenshotFile();

} // namespace engine::window
