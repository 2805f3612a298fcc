/*
 * Builds the draw list for each frame and draws nothing from it.
 */
#include "engine/render/Renderer.h"

namespace engine::render {
namespace {

class HeadlessRenderer final : public Renderer {
public:
    void Render(const Scene& scene, const Viewport& viewport) override {
        // A height below 1 counts as 1, so the division never meets zero.
        drawList_.Build(scene, static_cast<float>(viewport.width) / static_cast<float>(std::max(viewport.height, 1)));
    }
};

} // namespace

std::unique_ptr<Renderer> MakeHeadlessRenderer() { return std::make_unique<HeadlessRenderer>(); }

} // namespace engine::render
