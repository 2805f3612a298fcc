#pragma once
// What the video module (a shared library of its own, the only part of the game that links
// the video libraries) hands the engine: its entry points, found by one exported name.
#include "engine/record/VideoFile.h"

namespace engine::record {

struct VideoModule {
    std::unique_ptr<VideoFile> (*create)(const std::filesystem::path& file, const VideoFormat& format, const Tags& tags,
                                         std::string& error);
    bool (*rewriteTags)(const std::filesystem::path& file, const Tags& tags, std::string& error);
};

// The module's file, in the executable's folder, and the name of its one exported function,
// `const VideoModule* skyline_video_module()`.
inline constexpr const char* kVideoModuleFile = "libskyline_video.so";
inline constexpr const char* kVideoModuleEntry = "skyline_video_module";

} // namespace engine::record
