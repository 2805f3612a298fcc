#include "services/social/AvatarPicture.h"

#include <array>
#include <cstdint>

namespace social_rules {
namespace {

constexpr int kCells = 5;
constexpr int kMargin = 14;  // white around the pattern
constexpr int kCell = (kAvatarSide - 2 * kMargin) / kCells;

// FNV-1a: a spread of bits from any text.
std::uint64_t Hash(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

// One of a few bright colours that read well on the boards' light rows.
std::array<std::uint8_t, 3> Colour(std::uint64_t hash) {
    static constexpr std::array<std::array<std::uint8_t, 3>, 8> kColours = {{
        {230, 80, 60}, {240, 150, 30}, {60, 170, 90}, {40, 150, 210}, {90, 90, 220}, {170, 70, 200}, {220, 60, 140}, {20, 160, 160},
    }};
    return kColours[hash % kColours.size()];
}

} // namespace

engine::Bitmap AvatarPicture(std::string_view seed) {
    const std::uint64_t hash = Hash(seed);
    const auto colour = Colour(hash >> 56);
    engine::Bitmap picture(kAvatarSide, kAvatarSide, engine::Bitmap::Format::Rgba8);
    for (int y = 0; y < kAvatarSide; ++y)
        for (int x = 0; x < kAvatarSide; ++x) {
            const int column = (x - kMargin) / kCell;
            const int row = (y - kMargin) / kCell;
            const bool inside = x >= kMargin && y >= kMargin && column < kCells && row < kCells;
            // Three columns of bits, mirrored: the left two columns repeat on the right.
            const int folded = column < 3 ? column : kCells - 1 - column;
            const bool on = inside && ((hash >> (row * 3 + folded)) & 1u);
            std::uint8_t* pixel = picture.Row(y) + x * 4;
            for (int c = 0; c < 3; ++c) pixel[c] = on ? colour[static_cast<std::size_t>(c)] : 255;
            pixel[3] = 255;
        }
    return picture;
}

} // namespace social_rules
