#pragma once
// A video file written frame by frame: VP8 in WebM at a fixed frame rate, from RGBA pictures
// whose rows run from the bottom up (as the GL reads them). Container tags are written in
// the header; RewriteTags replaces them in a finished file without encoding again.
//
// The encoder lives in a module of its own beside the executable (codec/VideoModule.h),
// loaded when the first video is made: the video libraries and the hundred-odd libraries
// they pull in would otherwise be loaded at every start, by runs that never record.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace engine::record {

using Tags = std::map<std::string, std::string>;

struct VideoFormat {
    int width = 0;
    int height = 0;
    int fps = 30;
};

class VideoFile {
public:
    // Nothing, with the reason in `error`, when the module, the file or the encoder cannot be
    // opened.
    static std::unique_ptr<VideoFile> Create(const std::filesystem::path& file, const VideoFormat& format, const Tags& tags,
                                             std::string& error);
    virtual ~VideoFile() = default;

    // One frame shown at `index` / fps seconds; indices only grow. `rgba` holds
    // width * height * 4 bytes, bottom row first.
    virtual bool Write(const std::uint8_t* rgba, std::int64_t index) = 0;
    // Flushes the encoder and finishes the file; false when anything could not be written.
    virtual bool Finish() = 0;
};

// Copies `file` with its tags replaced by `tags` (the frames are not encoded again).
bool RewriteTags(const std::filesystem::path& file, const Tags& tags, std::string& error);

// Whether the encoder's module is installed beside the executable (it is not loaded yet).
bool VideoModuleInstalled();

} // namespace engine::record
