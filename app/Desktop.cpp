/*
 * Runs the game loop in a window, and gives headless runs an off-screen GL context for
 * screenshots, recordings and pictures of the view. In the window each pass takes input, steps and
 * draws through the loop's hooks, presents, then waits out the rest of the frame. The headless
 * variants wrap the game's render hook instead: the hook already there runs first, then the added
 * drawing. The order of declarations matters, since renderers and recorder are torn down while
 * their GL context still exists.
 */
#include "app/Desktop.h"

#include "app/FrameDrawer.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/device/Device.h"
#include "engine/loop/GameLoop.h"
#include "engine/record/Recording.h"
#include "engine/scene/Presentation.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/UiRenderer.h"
#include "engine/window/GameArea.h"
#include "engine/window/OffscreenTarget.h"
#include "engine/window/ViewCapture.h"
#include "engine/window/Window.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;
// Where the player left the window: a desktop setting, outside the game's saved state.
constexpr std::string_view kPlacementKey = "WindowPlacement";
constexpr std::chrono::duration<double> kShortestFrame{1.0 / 60.0};
// A still screen (the game says so, and the player has done nothing for a while) is drawn at a
// third of the rate: its animations go on, for a third of the CPU, and the first input wakes
// the window at once.
constexpr std::chrono::duration<double> kStillFrame{1.0 / 20.0};
constexpr std::chrono::duration<double> kStillAfter{2.0};

// One line per frame, in milliseconds; the log gets the percentiles.
void WriteFrameTimes(const std::filesystem::path& file, std::vector<double> frameMs) {
    std::ofstream out(file);
    for (double ms : frameMs) out << fmt::format("{:.3f}\n", ms);
    // A file that could not be opened is noticed here too, since the stream stays failed; the
    // percentiles are logged all the same.
    if (!out) engine::log::Error("frame times cannot be written to {}", file.string());
    // With no frames, size() - 1 would wrap around and back() would have nothing to return.
    if (frameMs.empty()) return;
    std::sort(frameMs.begin(), frameMs.end());
    // Takes the value at the truncated index, without interpolation: with 200 frames the median is
    // index 99 (0.5 * 199 = 99.5), p95 index 189 and p99 index 197.
    const auto at = [&](double share) { return frameMs[static_cast<std::size_t>(share * static_cast<double>(frameMs.size() - 1))]; };
    engine::log::Info("frame times of {} frames: median {:.2f} ms, p95 {:.2f} ms, p99 {:.2f} ms, worst {:.2f} ms", frameMs.size(),
                      at(0.5), at(0.95), at(0.99), frameMs.back());
}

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
    // Made after the window, because its renderer needs the window's GL context, and so destroyed
    // before it.
    FrameDrawer drawer;
    if (!drawer.world) return kNoDesktop;  // its one line says why
    engine::window::ViewCapturer capturer;

    engine::GameLoop loop(scene, store);
    engine::LoopHooks& hooks = loop.hooks();
    hooks.beforeFrame = [&] {
        window->PumpEvents();
        if (game.input) game.input();
    };
    hooks.stepPhysics = game.stepPhysics;
    hooks.render = [&] {
        window->BeginFrame();
        scene.ShowBetweenSteps(engine::GameLoop::StepFraction());
        drawer.Draw(scene, window->drawArea());
        // Served before the poses are restored, so a captured view shows the same in-between poses
        // as the window.
        capturer.Serve(scene, *drawer.world);
        scene.RestoreStepPoses();
    };
    scene.SetInterpolation(true);

    // Real frame times, at most 60 frames a second: vsync where the driver has it, and a
    // sleep for the rest of the frame where it does not.
    Clock::time_point previous = Clock::now() - std::chrono::duration_cast<Clock::duration>(kShortestFrame);
    // The start counts as input, so the still rate cannot set in during about the first two
    // seconds.
    Clock::time_point lastInput = previous;
    const Clock::time_point began = Clock::now();
    std::vector<double> frameMs;
    while (!engine::device::QuitRequested()) {
        const Clock::time_point start = Clock::now();
        // Measured from start to start, so the last frame's wait is included; the first frame gets
        // about 1/60 s because previous was set that far back.
        loop.Frame(std::chrono::duration<double>(start - previous).count());
        previous = start;
        window->Present();
        if (!game.frameTimes.empty()) {
            frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            // The time limit counts only when frame times are asked for; seconds of 0 ends the
            // loop after one frame.
            if (std::chrono::duration<double>(start - began).count() >= game.seconds) break;
        }
        if (window->HadInput()) lastInput = start;
        const bool still = game.stillScreen && game.stillScreen() && start - lastInput > kStillAfter;
        // A frame that took 6 ms leaves about 10.7 ms at the normal rate and 44 ms on a still
        // screen; an overrun makes this negative, and the normal branch then skips its sleep.
        const std::chrono::duration<double> left = (still ? kStillFrame : kShortestFrame) - (Clock::now() - start);
        if (still) window->WaitForEvent(left.count());
        else if (left.count() > 0) std::this_thread::sleep_for(left);
    }
    if (!game.frameTimes.empty()) WriteFrameTimes(game.frameTimes, frameMs);
    if (store) {
        store->SetString(kPlacementKey, engine::window::FormatPlacement(window->placement()));
        store->Flush();
    }
    engine::record::Shutdown();  // while the window's GL is still there
    return 0;
}

namespace {

// Where a headless recording's frames are drawn: a target of its own, opened with the
// first frame the recorder takes, or the screenshot's.
struct OffscreenFrames {
    // Declared before the drawer, so it is destroyed after it and the GL context outlasts the
    // renderer.
    std::unique_ptr<engine::window::OffscreenTarget> ownTarget;
    std::unique_ptr<FrameDrawer> ownDrawer;
    engine::window::OffscreenTarget* target = nullptr;
    FrameDrawer* drawer = nullptr;
    // Set before the first attempt, so a failed opening is not tried again every frame.
    bool opened = false;
    // Runs before the members go, so the recorder shuts down with a live context; with no target
    // it leaves the recorder alone.
    ~OffscreenFrames() {
        if (!target) return;
        target->MakeCurrent();
        engine::record::Shutdown();
    }
};

// The hook holds frames by shared pointer, so an owned target and drawer live until the last copy
// of the hook is gone; scene is held by reference and must outlive them.
engine::HeadlessGame DrawRecordedFrames(engine::Scene& scene, engine::HeadlessGame game, std::shared_ptr<OffscreenFrames> frames) {
    game.render = [&scene, frames, render = game.render] {
        if (render) render();
        if (!engine::record::WantsFrames()) return;
        if (!frames->opened) {
            frames->opened = true;
            frames->ownTarget = engine::window::OffscreenTarget::Open(engine::window::kReferenceWidth, engine::window::kReferenceHeight);
            if (frames->ownTarget) frames->ownDrawer = std::make_unique<FrameDrawer>();
            frames->target = frames->ownTarget.get();
            frames->drawer = frames->ownDrawer.get();
        }
        if (!frames->drawer || !frames->drawer->world) return;
        // Another off-screen context may be current by now: RunHeadlessWithCaptures, for one,
        // opens its own around a game that already has this hook.
        frames->target->MakeCurrent();
        engine::presentation::CatchUp(scene);
        frames->drawer->Draw(scene, frames->target->viewport());
        engine::record::FrameDrawn(frames->target->Resolve(), frames->target->viewport(), engine::Time().unscaledTime);
    };
    return game;
}

} // namespace

engine::HeadlessGame WithRecordedFrames(engine::Scene& scene, engine::HeadlessGame game) {
    return DrawRecordedFrames(scene, std::move(game), std::make_shared<OffscreenFrames>());
}

int RunScreenshot(engine::Scene& scene, engine::KeyValueStore* store, const std::filesystem::path& file,
                  const engine::HeadlessOptions& options, const engine::HeadlessGame& game) {
    // The context first: without one there is no point in running the game.
    auto target = engine::window::OffscreenTarget::Open(engine::window::kReferenceWidth, engine::window::kReferenceHeight);
    // 3 means no GL; 2, further down, means a failed run or an unwritten picture.
    if (!target) return 3;
    FrameDrawer drawer;
    if (!drawer.world) return 3;
    engine::device::SetScreen({engine::window::kReferenceWidth, engine::window::kReferenceHeight});

    engine::HeadlessOptions drawn = options;
    drawn.drawsLastFrame = true;
    engine::window::ViewCapturer capturer;
    engine::HeadlessGame served = game;
    // Each frame runs the game's own hook, then the captures, then the recorder's drawing that
    // DrawRecordedFrames wraps around this.
    served.render = [&, render = game.render] {
        if (render) render();
        capturer.Serve(scene, *drawer.world);
    };
    auto frames = std::make_shared<OffscreenFrames>();
    frames->target = target.get();
    frames->drawer = &drawer;
    // Target and drawer are borrowed from this function, so opened is set to keep the hook from
    // opening a second context.
    frames->opened = true;
    const engine::HeadlessResult result = engine::RunHeadless(scene, store, drawn, DrawRecordedFrames(scene, served, frames));
    if (!result.error.empty()) {
        engine::log::Error("{}", result.error);
        return 2;
    }
    target->MakeCurrent();
    drawer.Draw(scene, target->viewport());
    if (!engine::render::WritePng(file, target->Read())) return 2;
    engine::log::Info("screenshot of {} s written to {} ({}, {} draw calls)", options.seconds, file.string(),
                      target->backend(), drawer.world->lastFrame().drawCalls);
    return 0;
}

engine::HeadlessResult RunHeadlessWithCaptures(engine::Scene& scene, engine::KeyValueStore* store,
                                               const engine::HeadlessOptions& options, const engine::HeadlessGame& game,
                                               int width, int height) {
    auto target = engine::window::OffscreenTarget::Open(width, height, 0);
    // Either step failing leaves this null, and the run goes ahead with the caller's options and
    // game unchanged.
    std::unique_ptr<engine::render::Renderer> renderer = target ? engine::render::MakeGlRenderer() : nullptr;
    if (!renderer) {
        engine::log::Warn("no off-screen GL: the headless run sends no pictures of its view");
        return engine::RunHeadless(scene, store, options, game);
    }
    engine::HeadlessOptions drawn = options;
    drawn.drawsLastFrame = true;  // the pictures show the frames as they would be drawn
    engine::window::ViewCapturer capturer;
    engine::HeadlessGame served = game;
    served.render = [&, render = game.render] {
        if (render) render();
        capturer.Serve(scene, *renderer);
    };
    return engine::RunHeadless(scene, store, drawn, served);
}

} // namespace app
