#include "app/Desktop.h"

#include <chrono>
#include <string_view>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/device/Device.h"
#include "engine/loop/GameLoop.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/UiRenderer.h"
#include "engine/window/GameArea.h"
#include "engine/window/OffscreenTarget.h"
#include "engine/window/Window.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;
// Where the player left the window: a desktop setting, outside the game's saved state.
constexpr std::string_view kPlacementKey = "WindowPlacement";
constexpr std::chrono::duration<double> kShortestFrame{1.0 / 60.0};

// The 3D picture, then the interface over it.
struct FrameDrawer {
    std::unique_ptr<engine::render::Renderer> world = engine::render::MakeGlRenderer();
    std::unique_ptr<engine::UiRenderer> interface = world ? engine::MakeGlUiRenderer() : nullptr;
    engine::UiDrawList list;

    void Draw(const engine::Scene& scene, const engine::render::Viewport& viewport) {
        world->Render(scene, viewport);
        if (!interface) return;
        list = {};
        engine::BuildInterface(scene, list);
        interface->Draw(list, viewport);
    }
};

} // namespace

int RunDesktop(engine::Scene& scene, engine::KeyValueStore* store, const DesktopGame& game) {
    std::string whyNot;
    engine::window::WindowOptions options;
    if (store) options.placement = engine::window::ParsePlacement(store->GetString(kPlacementKey));
    std::unique_ptr<engine::window::Window> window = engine::window::Window::Open(options, whyNot);
    if (!window) {
        engine::log::Warn("no window: {}; the game runs headless", whyNot);
        return kNoDesktop;
    }
    FrameDrawer drawer;
    if (!drawer.world) return kNoDesktop;  // its one line says why

    engine::GameLoop loop(scene, store);
    engine::LoopHooks& hooks = loop.hooks();
    hooks.beforeFrame = [&] { window->PumpEvents(); };
    hooks.stepPhysics = game.stepPhysics;
    hooks.render = [&] {
        window->BeginFrame();
        scene.ShowBetweenSteps(engine::GameLoop::StepFraction());
        drawer.Draw(scene, window->drawArea());
        scene.RestoreStepPoses();
    };
    scene.SetInterpolation(true);

    // Real frame times, at most 60 frames a second: vsync where the driver has it, and a
    // sleep for the rest of the frame where it does not.
    Clock::time_point previous = Clock::now() - std::chrono::duration_cast<Clock::duration>(kShortestFrame);
    while (!engine::device::QuitRequested()) {
        const Clock::time_point start = Clock::now();
        loop.Frame(std::chrono::duration<double>(start - previous).count());
        previous = start;
        window->Present();
        const auto spent = Clock::now() - start;
        if (spent < kShortestFrame) std::this_thread::sleep_for(kShortestFrame - spent);
    }
    if (store) {
        store->SetString(kPlacementKey, engine::window::FormatPlacement(window->placement()));
        store->Flush();
    }
    return 0;
}

int RunScreenshot(engine::Scene& scene, engine::KeyValueStore* store, const std::filesystem::path& file,
                  const engine::HeadlessOptions& options, const engine::HeadlessGame& game) {
    // The context first: without one there is no point in running the game.
    auto target = engine::window::OffscreenTarget::Open(engine::window::kReferenceWidth, engine::window::kReferenceHeight);
    if (!target) return 3;
    FrameDrawer drawer;
    if (!drawer.world) return 3;
    engine::device::SetScreen({engine::window::kReferenceWidth, engine::window::kReferenceHeight});

    engine::HeadlessOptions drawn = options;
    drawn.drawsLastFrame = true;
    const engine::HeadlessResult result = engine::RunHeadless(scene, store, drawn, game);
    if (!result.error.empty()) {
        engine::log::Error("{}", result.error);
        return 2;
    }
    drawer.Draw(scene, target->viewport());
    if (!engine::render::WritePng(file, target->Read())) return 2;
    engine::log::Info("screenshot of {} s written to {} ({}, {} draw calls)", options.seconds, file.string(),
                      target->backend(), drawer.world->lastFrame().drawCalls);
    return 0;
}

} // namespace app
