#pragma once
// A video file written frame by frame: VP8 in WebM at a fixed frame rate, from RGBA pictures
// whose rows run from the bottom up (as the GL reads them). Container tags are written in
// the header; RewriteTags replaces them in a finished file without encoding again.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::record {

using Tags = std::map<std::string, std::string>;

struct VideoFormat {
    int width = 0;
    int height = 0;
    int fps = 30;
};

class VideoFile {
public:
    // Nothing, with the reason in `error`, when the file or the encoder cannot be opened.
    static std::unique_ptr<VideoFile> Create(const std::filesystem::path& file, const VideoFormat& format, const Tags& tags,
                                             std::string& error);
    ~VideoFile();
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;

    // One frame shown at `index` / fps seconds; indices only grow. `rgba` holds
    // width * height * 4 bytes, bottom row first.
    bool Write(const std::uint8_t* rgba, std::int64_t index);
    // Flushes the encoder and finishes the file; false when anything could not be written.
    bool Finish();

    struct Parts;

private:
    VideoFile() = default;
    std::unique_ptr<Parts> parts_;
};

// Copies `file` with its tags replaced by `tags` (the frames are not encoded again).
bool RewriteTags(const std::filesystem::path& file, const Tags& tags, std::string& error);

} // namespace engine::record
