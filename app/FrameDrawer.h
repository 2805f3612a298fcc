#pragma once
// One frame of the game as the player sees it: the model pictures the interface asked for,
// the 3D picture, then the interface over it, into the current GL context.
#include <memory>

#include "engine/render/ModelPictures.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/UiRenderer.h"

namespace app {

struct FrameDrawer {
    std::unique_ptr<engine::render::Renderer> world = engine::render::MakeGlRenderer();
    std::unique_ptr<engine::UiRenderer> interface = world ? engine::MakeGlUiRenderer() : nullptr;
    engine::UiDrawList list;

    void Draw(const engine::Scene& scene, const engine::render::Viewport& viewport) {
        engine::render::DrawModelPictures(*world);  // those asked for since the last frame
        world->Render(scene, viewport);
        if (!interface) return;
        list = {};
        engine::BuildInterface(scene, list);
        interface->Draw(list, viewport);
    }
};

} // namespace app
