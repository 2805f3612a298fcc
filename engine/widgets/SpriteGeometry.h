#pragma once
// Triangles of a sprite over a rectangle: stretched, or nine-sliced when the sprite has
// borders (corners keep their size, edges stretch one way, the middle both), cut by a
// horizontal fill or swept by a radial one.
#include "engine/widgets/Graphics.h"
#include "engine/widgets/Sprites.h"

namespace engine {

struct SpriteFill {
    Image::Fill mode = Image::Fill::None;
    float amount = 1;
    bool fromRight = false;
    bool clockwise = true;
    float startAngle = 90;  // degrees
};

// `hollow` leaves out a sliced sprite's middle where something opaque will cover it (kept
// when the rectangle is too small for the borders, which then reach into the middle).
void EmitSprite(UiDrawList& list, const Sprite& sprite, const Rect& rect, const Affine2& toScreen, glm::vec4 color,
                const SpriteFill& fill = {}, bool hollow = false);

} // namespace engine
