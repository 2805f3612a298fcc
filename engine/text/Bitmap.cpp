/*
 * Hands each new bitmap the next process-wide number and zeroed pixels sized by its format.
 */
#include "engine/text/Bitmap.h"

#include <atomic>

namespace engine {

Bitmap::Bitmap(int w, int h, Format f) : width(w), height(h), format(f) {
    static std::atomic<std::uint64_t> next{1};
    id = next++;
    pixels.assign(static_cast<std::size_t>(w) * h * BytesPerPixel(), 0);
}

} // namespace engine
