#include "engine/widgets/Pictures.h"

#include <png.h>
// libjpeg's header needs the standard types declared first.
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <memory>
#include <utility>

#include "engine/widgets/Sprites.h"

namespace engine {

namespace {

std::optional<Bitmap> DecodePng(std::span<const std::uint8_t> bytes, int maxSide) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(maxSide) ||
        image.height > static_cast<png_uint_32>(maxSide)) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height), Bitmap::Format::Rgba8);
    if (!png_image_finish_read(&image, nullptr, bitmap.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return bitmap;
}

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JpegFailed(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void JpegQuiet(j_common_ptr, int) {}

// libjpeg reports failures by jumping back to the setjmp: the pixels live outside it.
bool DecodeJpegInto(std::span<const std::uint8_t> bytes, int maxSide, std::unique_ptr<Bitmap>& out) {
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFailed;
    error.manager.emit_message = JpegQuiet;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        out.reset();
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > static_cast<JDIMENSION>(maxSide) ||
        info.image_height > static_cast<JDIMENSION>(maxSide)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    out = std::make_unique<Bitmap>(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                                   Bitmap::Format::Rgba8);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out->Row(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

std::optional<Bitmap> DecodePicture(std::span<const std::uint8_t> bytes, int maxSide) {
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
    if (bytes.size() >= 4 && std::equal(kPng, kPng + 4, bytes.begin())) return DecodePng(bytes, maxSide);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        std::unique_ptr<Bitmap> decoded;
        if (DecodeJpegInto(bytes, maxSide, decoded) && decoded) return std::move(*decoded);
    }
    return std::nullopt;
}

Bitmap SquareThumbnail(const Bitmap& picture, int side) {
    const int square = std::min(picture.width, picture.height);
    const int out = std::max(1, std::min(side, square));
    const int left = (picture.width - square) / 2;
    const int top = (picture.height - square) / 2;
    Bitmap thumbnail(out, out, Bitmap::Format::Rgba8);
    for (int y = 0; y < out; ++y) {
        const int y0 = top + y * square / out, y1 = std::max(y0 + 1, top + (y + 1) * square / out);
        for (int x = 0; x < out; ++x) {
            const int x0 = left + x * square / out, x1 = std::max(x0 + 1, left + (x + 1) * square / out);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += picture.Row(sy)[sx * 4 + c];
            const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c) thumbnail.Row(y)[x * 4 + c] = static_cast<std::uint8_t>(sum[c] / count);
        }
    }
    return thumbnail;
}

PictureSprite::PictureSprite(Bitmap picture) {
    static std::uint64_t next = 1;
    name_ = "picture/" + std::to_string(next++);
    Sprite sprite;
    sprite.bitmap = std::make_shared<const Bitmap>(std::move(picture));
    Sprites().Add(name_, std::move(sprite));
}

PictureSprite::PictureSprite(PictureSprite&& other) noexcept : name_(std::exchange(other.name_, {})) {}

PictureSprite& PictureSprite::operator=(PictureSprite&& other) noexcept {
    if (this != &other) {
        if (!name_.empty()) Sprites().Remove(name_);
        name_ = std::exchange(other.name_, {});
    }
    return *this;
}

PictureSprite::~PictureSprite() {
    if (!name_.empty()) Sprites().Remove(name_);
}

} // namespace engine
