/*
 * Rasterises glyphs with FreeType on first request and packs them into shelves of one shared
 * coverage bitmap. `Get` looks in the cache, renders on a miss, asks `Place` for room, and grows
 * or clears the bitmap when there is none. Glyphs without pixels are cached too, as empty
 * rectangles. References from `Get` hold until the next clear, which a later `Get` may itself
 * cause.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/text/FaceHandles.h"

namespace engine::text {
namespace {

constexpr int kPadding = 1;  // empty texels around each glyph, so filtering never bleeds

std::uint64_t KeyOf(int face, std::uint32_t glyph, int pixelSize) {
    // Face and size take 16 bits each above the 32-bit glyph number: face 2, size 16, glyph 36
    // gives 0x0002001000000024.
    return (static_cast<std::uint64_t>(face & 0xFFFF) << 48) | (static_cast<std::uint64_t>(pixelSize & 0xFFFF) << 32) | glyph;
}

} // namespace

GlyphAtlas::GlyphAtlas(int initialSize, int maximumSize)
    : bitmap_(initialSize, initialSize, Bitmap::Format::Alpha8), maximumSize_(std::max(initialSize, maximumSize)) {}

GlyphAtlas& Atlas() {
    static GlyphAtlas atlas;
    return atlas;
}

void GlyphAtlas::Clear() {
    glyphs_.clear();
    shelves_.clear();
    std::fill(bitmap_.pixels.begin(), bitmap_.pixels.end(), 0);
    ++bitmap_.version;
    ++generation_;
}

// Shelf packing: glyphs of one size are about as tall, so rows of similar height waste little.
bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
    // Padding is added on the right and below only; the neighbouring glyph's own padding does the
    // rest.
    const int w = width + kPadding, h = height + kPadding;
    Shelf* best = nullptr;
    // Takes the lowest shelf that fits without wasting much: a glyph 11 texels tall needs 12 and
    // accepts shelves from 12 to 18.
    for (Shelf& shelf : shelves_)
        if (shelf.height >= h && shelf.height <= h + h / 3 + 2 && shelf.x + w <= bitmap_.width &&
            (!best || shelf.height < best->height))
            best = &shelf;
    if (!best) {
        const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
        if (top + h > bitmap_.height || w > bitmap_.width) return false;
        shelves_.push_back({top, h, 0});
        best = &shelves_.back();
    }
    x = best->x;
    y = best->y;
    best->x += w;
    return true;
}

void GlyphAtlas::Grow() {
    Bitmap bigger(bitmap_.width * 2, bitmap_.height * 2, Bitmap::Format::Alpha8);
    // Copied row by row because the row length doubles. Positions do not change, so shelves and
    // cached rectangles stay correct.
    for (int row = 0; row < bitmap_.height; ++row) std::memcpy(bigger.Row(row), bitmap_.Row(row), bitmap_.width);
    // Keeping the id makes this the same bitmap to a backend, and the higher version makes it
    // upload again.
    bigger.id = bitmap_.id;
    bigger.version = bitmap_.version + 1;
    bitmap_ = std::move(bigger);
}

const AtlasGlyph& GlyphAtlas::Get(int face, std::uint32_t glyph, int pixelSize) {
    const std::uint64_t key = KeyOf(face, glyph, pixelSize);
    if (const auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    AtlasGlyph placed;
    FontLibrary::Face& f = Fonts().face(face);
    // A FreeType face has one current size, so it is switched only when the request differs from
    // the last.
    if (f.ftPixelSize != pixelSize) {
        FT_Set_Pixel_Sizes(f.ft, 0, static_cast<FT_UInt>(pixelSize));
        f.ftPixelSize = pixelSize;
    }
    // Light hinting: crisp horizontal stems without moving glyphs sideways, so the shaper's
    // unhinted advances still fit.
    if (FT_Load_Glyph(f.ft, glyph, FT_LOAD_TARGET_LIGHT) != 0 || FT_Render_Glyph(f.ft->glyph, FT_RENDER_MODE_LIGHT) != 0)
        return glyphs_[key] = placed;
    const FT_Bitmap& source = f.ft->glyph->bitmap;
    placed.left = f.ft->glyph->bitmap_left;
    placed.top = f.ft->glyph->bitmap_top;
    placed.width = static_cast<int>(source.width);
    placed.height = static_cast<int>(source.rows);
    if (placed.width == 0 || placed.height == 0 || source.pixel_mode != FT_PIXEL_MODE_GRAY) {
        placed.width = placed.height = 0;
        return glyphs_[key] = placed;
    }
    while (!Place(placed.width, placed.height, placed.x, placed.y)) {
        // By default the side goes 512, 1024, 2048, 4096; the next doubling would pass the limit.
        if (bitmap_.width * 2 <= maximumSize_) {
            Grow();
        } else {
            log::Warn("glyph atlas full at {}x{}: cleared, text is laid out again", bitmap_.width, bitmap_.height);
            Clear();
            // A glyph that does not fit even an empty atlas is stored as empty.
            if (!Place(placed.width, placed.height, placed.x, placed.y)) {
                placed.width = placed.height = 0;
                return glyphs_[key] = placed;
            }
            break;
        }
    }
    // FreeType's rows can be longer than the glyph is wide, so the source advances by its pitch.
    for (int row = 0; row < placed.height; ++row)
        std::memcpy(bitmap_.Row(placed.y + row) + placed.x, source.buffer + static_cast<std::ptrdiff_t>(row) * source.pitch,
                    static_cast<std::size_t>(placed.width));
    ++bitmap_.version;
    return glyphs_[key] = placed;
}

} // namespace engine::text
