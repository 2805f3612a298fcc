/*
 * Turns bottom-up pixel rows into an upright opaque picture, and writes pictures to disk as PNG.
 * The writer checks the picture, opens the file, builds a table of row pointers and hands both to
 * the encoder. The file handle and row table live in the writer, outside the frame that libpng's
 * error jump returns to.
 */
#include "engine/render/Image.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/base/Log.h"

namespace engine::render {

namespace {

// libpng reports failures by jumping back to the setjmp; nothing with a destructor may live
// in this frame.
bool Encode(FILE* out, const png_bytep* rows, int width, int height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null info covers both failures, as it stays null when png could not be created; the
    // destroy call accepts a null png.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Returns 0 when first called; a libpng error in any call below lands here again with a
    // nonzero value.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

Image FromBottomUp(const std::uint8_t* rows, int width, int height) {
    Image image{width, height, {}};
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    image.rgba.resize(rowBytes * static_cast<std::size_t>(height));
    // Row y comes from source row height - 1 - y: with height 3, row 0 copies row 2 and row 1
    // stays in the middle.
    for (int y = 0; y < height; ++y)
        std::copy_n(rows + static_cast<std::size_t>(height - 1 - y) * rowBytes, rowBytes,
                    image.rgba.data() + static_cast<std::size_t>(y) * rowBytes);
    // Alpha is the fourth byte of each pixel: 3, 7, 11 and so on.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

bool WritePng(const std::filesystem::path& file, const Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        log::Error("screenshot {} not written: the picture is empty", file.string());
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(file.c_str(), "wb"), &std::fclose);
    if (!out) {
        log::Error("screenshot {} cannot be written", file.string());
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(image.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 4);
    const bool encoded = Encode(out.get(), rows.data(), image.width, image.height);
    // release() hands the file over so it is closed just once. fclose comes first in the condition
    // so that it runs even after a failed encode, and its result counts because buffered bytes may
    // only fail to reach the disk here.
    if (std::fclose(out.release()) != 0 || !encoded) {
        log::Error("screenshot {}: writing the PNG failed", file.string());
        return false;
    }
    return true;
}

} // namespace engine::render
