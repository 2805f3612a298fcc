#pragma once
// JPEG pictures in memory: small frames of the 3D view going over the network, and players'
// pictures. Pixels are the 8-bit RGBA rows of render::Image, top row first.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/Image.h"

namespace engine::render {

inline constexpr int kJpegDefaultQuality = 75;

// Empty when the picture is empty or the encoder fails.
std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality = kJpegDefaultQuality);
// Nothing for bytes that are not a whole JPEG picture of at most `maxSide` on each side.
std::optional<Image> DecodeJpeg(std::span<const std::uint8_t> bytes, int maxSide = 4096);
// Decodes into `into` only a picture of exactly width x height; anything else (another size,
// damaged bytes) is refused and `into` keeps what it held.
bool DecodeJpegInto(std::span<const std::uint8_t> bytes, int width, int height, Image& into);

} // namespace engine::render
