#pragma once
// Pictures that arrive as bytes (a downloaded avatar): decoded from PNG or JPEG with the
// size read from the header and checked before any pixel is decoded, cut to a centred
// square no larger than a given side, and lent to images as sprites by name.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/text/Bitmap.h"

namespace engine {

// RGBA pixels of a PNG or JPEG no wider or taller than `maxSide`; nothing for anything else.
std::optional<Bitmap> DecodePicture(std::span<const std::uint8_t> bytes, int maxSide = 2048);
// An RGBA picture as PNG bytes; empty when it cannot be encoded.
std::string EncodePng(const Bitmap& picture);
// The centred square of `picture`, scaled down (box filter) to at most `side` pixels across.
Bitmap SquareThumbnail(const Bitmap& picture, int side = 128);

// A sprite made from a picture, under a name of its own ("picture/N"), removed from the
// sprite library when the holder goes.
class PictureSprite {
public:
    PictureSprite() = default;
    explicit PictureSprite(Bitmap picture);
    PictureSprite(PictureSprite&& other) noexcept;
    PictureSprite& operator=(PictureSprite&& other) noexcept;
    PictureSprite(const PictureSprite&) = delete;
    PictureSprite& operator=(const PictureSprite&) = delete;
    ~PictureSprite();
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

} // namespace engine
