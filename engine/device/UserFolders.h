#pragma once
// The user's own folders where the game saves what it makes for the player: screenshots in
// the pictures folder ($XDG_PICTURES_DIR, else ~/Pictures) and recorded videos in the videos
// folder ($XDG_VIDEOS_DIR, else ~/Videos), under names made from the local date and time.
#include <filesystem>
#include <string_view>

namespace engine::device {

std::filesystem::path PicturesFolder();
std::filesystem::path VideosFolder();
// A new file name in `folder` ("skyline-sprint-20260601-120000.png", "-2" and on when that
// exists); the folder is created if missing.
std::filesystem::path NewFileIn(const std::filesystem::path& folder, std::string_view extension);

} // namespace engine::device
