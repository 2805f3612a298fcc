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

// `covered` is a rectangle that something opaque will cover: the slices of a sliced sprite
// wholly inside it are left out, and an edge slice that reaches into it is drawn only up to
// it (all kept when the rectangle is too small for the borders, which then overlap).
void EmitSprite(UiDrawList& list, const Sprite& sprite, const Rect& rect, const Affine2& toScreen, glm::vec4 color,
                const SpriteFill& fill = {}, const Rect* covered = nullptr);

} // namespace engine
