#pragma once
// A picture in memory that interface drawing samples from: the glyph atlas (coverage only)
// or a sprite (colour, straight alpha). Rows run from the top down; texture coordinates are
// given in texels, so a bitmap can grow without invalidating them. A drawing backend uploads
// the pixels again whenever `version` changes.
#include <cstdint>
#include <vector>

namespace engine {

struct Bitmap {
    enum class Format { Alpha8, Rgba8 };

    Bitmap(int width, int height, Format format);

    int width = 0;
    int height = 0;
    Format format = Format::Rgba8;
    std::vector<std::uint8_t> pixels;  // width * height * (1 or 4)
    std::uint64_t id = 0;               // unique for the process: backends key their copies by it
    std::uint64_t version = 1;          // bumped by whoever changes the pixels

    int BytesPerPixel() const { return format == Format::Alpha8 ? 1 : 4; }
    std::uint8_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width * BytesPerPixel(); }
    const std::uint8_t* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width * BytesPerPixel(); }
};

} // namespace engine
