/*
 * Turns encoded picture bytes into RGBA bitmaps and back, shrinks them to square thumbnails, and
 * registers them as named sprites. Decoding picks the codec from the leading bytes, and a failure
 * comes back as an empty optional, while failed encoding gives an empty string. A bitmap handed to
 * a PictureSprite moves into the shared sprite library, and the holder keeps just the name, which
 * it uses to remove the entry later.
 */
#include "engine/widgets/Pictures.h"

#include <png.h>

#include <algorithm>
#include <utility>

#include "engine/render/Jpeg.h"
#include "engine/widgets/Sprites.h"

namespace engine {

namespace {

std::optional<Bitmap> DecodePng(std::span<const std::uint8_t> bytes, int maxSide) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    // Only the header has been read here, so an oversized picture is refused before its pixel
    // buffer is allocated.
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(maxSide) ||
        image.height > static_cast<png_uint_32>(maxSide)) {
        png_image_free(&image);
        return std::nullopt;
    }
    // Set after the header read, which fills in the file's own format; libpng then converts to
    // four bytes per pixel, matching the Rgba8 buffer.
    image.format = PNG_FORMAT_RGBA;
    Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height), Bitmap::Format::Rgba8);
    // The stride of 0 means tightly packed rows. A successful finish also releases libpng's state,
    // so the success path has no free.
    if (!png_image_finish_read(&image, nullptr, bitmap.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return bitmap;
}

} // namespace

std::string EncodePng(const Bitmap& picture) {
    if (picture.format != Bitmap::Format::Rgba8 || picture.width <= 0 || picture.height <= 0) return {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no output buffer this call just reports the size needed; the second call does the
    // writing, and the resize trims to the bytes written.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.pixels.data(), 0, nullptr)) return {};
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.pixels.data(), 0, nullptr)) return {};
    bytes.resize(size);
    return bytes;
}

namespace {

std::optional<Bitmap> DecodeJpeg(std::span<const std::uint8_t> bytes, int maxSide) {
    std::optional<render::Image> image = render::DecodeJpeg(bytes, maxSide);
    if (!image) return std::nullopt;
    Bitmap bitmap(image->width, image->height, Bitmap::Format::Rgba8);
    bitmap.pixels = std::move(image->rgba);
    return bitmap;
}

} // namespace

std::optional<Bitmap> DecodePicture(std::span<const std::uint8_t> bytes, int maxSide) {
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
    if (bytes.size() >= 4 && std::equal(kPng, kPng + 4, bytes.begin())) return DecodePng(bytes, maxSide);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return DecodeJpeg(bytes, maxSide);
    return std::nullopt;
}

Bitmap SquareThumbnail(const Bitmap& picture, int side) {
    const int square = std::min(picture.width, picture.height);
    const int out = std::max(1, std::min(side, square));
    const int left = (picture.width - square) / 2;
    const int top = (picture.height - square) / 2;
    Bitmap thumbnail(out, out, Bitmap::Format::Rgba8);
    for (int y = 0; y < out; ++y) {
        // Each output pixel averages a box of source pixels. A 300x200 picture with side 128 gives
        // square 200 and left 50; column 0 covers source column 50, and column 1 covers 51 and 52.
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
    // The counter only goes up, so a removed sprite's name is not handed out again.
    name_ = "picture/" + std::to_string(next++);
    Sprite sprite;
    sprite.bitmap = std::make_shared<const Bitmap>(std::move(picture));
    Sprites().Add(name_, std::move(sprite));
}

// The source's name is emptied explicitly, so just one holder removes the sprite.
PictureSprite::PictureSprite(PictureSprite&& other) noexcept : name_(std::exchange(other.name_, {})) {}

PictureSprite& PictureSprite::operator=(PictureSprite&& other) noexcept {
    // Without this test, self-assignment would remove the sprite still in use.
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
