#pragma once
// Pictures in memory and on disk: 8-bit RGBA rows from the top down, written as PNG.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine::render {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, top row first
};

// Writes a PNG; false with one log line when the file cannot be written.
bool WritePng(const std::filesystem::path& file, const Image& image);

// A picture from GL's row order (bottom row first), made upright and opaque.
Image FromBottomUp(const std::uint8_t* rows, int width, int height);

// Reads back a rectangle of the current GL framebuffer (top row first).
Image ReadPixels(const Viewport& area);

} // namespace engine::render
