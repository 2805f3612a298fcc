#pragma once
// Draws an interface draw list over the frame, in the viewport the game's picture fills.
// The OpenGL backend keeps a texture per bitmap (glyph atlas, sprites) and uploads it again
// when the bitmap's version moves on. Headless runs need no renderer: the draw list is the
// record.
#include <memory>

#include "engine/render/DrawList.h"
#include "engine/widgets/DrawList.h"

namespace engine {

class UiRenderer {
public:
    virtual ~UiRenderer() = default;
    // Draws on top of what is in the current framebuffer; leaves blending and scissoring off.
    virtual void Draw(const UiDrawList& list, const render::Viewport& viewport) = 0;
};

// Needs a current OpenGL 3.3 core context. Nothing, with one log line, when its shaders do
// not build there.
std::unique_ptr<UiRenderer> MakeGlUiRenderer();

} // namespace engine
