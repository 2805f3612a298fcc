#pragma once
// The renderer interface. Two backends: the OpenGL one draws the scene into the current GL
// context; the headless one only works out the frame's draw list, so tests and headless
// runs can ask what would be on screen. Neither exposes GL types.
#include <filesystem>
#include <memory>

#include "engine/render/DrawList.h"

namespace engine {
class Scene;
}

namespace engine::render {

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws (or records) the scene into `viewport` of the current target.
    virtual void Render(const Scene& scene, const Viewport& viewport) = 0;
    // What the last Render showed.
    const FrameRecord& lastFrame() const { return drawList_.record(); }
    // The camera's view and projection of the last Render.
    const View& lastView() const { return drawList_.view(); }

protected:
    DrawList drawList_;
};

std::unique_ptr<Renderer> MakeHeadlessRenderer();
// Needs a current OpenGL 3.3 core context. Returns nothing, with one log line, when the
// context cannot run the shaders.
std::unique_ptr<Renderer> MakeGlRenderer();

} // namespace engine::render
