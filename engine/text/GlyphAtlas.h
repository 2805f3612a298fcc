#pragma once
// Rasterised glyphs packed into one coverage bitmap, made on first use at each pixel size.
// The bitmap starts small and doubles (keeping every placed glyph where it is) up to a limit;
// when even that is full it is cleared and `generation` moves on, which tells anyone holding
// atlas rectangles to lay their text out again.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/text/Bitmap.h"

namespace engine::text {

struct AtlasGlyph {
    int x = 0, y = 0;          // texel rectangle in the atlas (y from the top)
    int width = 0, height = 0; // 0 for glyphs with no ink (spaces)
    int left = 0, top = 0;     // bitmap offset from the pen position (top: up from the baseline)
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int initialSize = 512, int maximumSize = 4096);

    // The glyph of `face` at `pixelSize`, rasterised into the atlas if it is new.
    const AtlasGlyph& Get(int face, std::uint32_t glyph, int pixelSize);

    const Bitmap& bitmap() const { return bitmap_; }
    std::uint64_t generation() const { return generation_; }
    std::size_t glyphCount() const { return glyphs_.size(); }
    // Forgets every glyph (a new generation).
    void Clear();

private:
    bool Place(int width, int height, int& x, int& y);
    void Grow();

    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    Bitmap bitmap_;
    int maximumSize_;
    std::uint64_t generation_ = 1;
    std::vector<Shelf> shelves_;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
};

// The process's glyph atlas, shared by every label.
GlyphAtlas& Atlas();

} // namespace engine::text
