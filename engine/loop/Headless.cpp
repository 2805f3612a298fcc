/*
 * Drives a scene through GameLoop with equal virtual frames and gathers the outcome in a
 * HeadlessResult. The input script and the trace file are opened first, so an error in either
 * returns before a frame runs. Hooks then tie the game's callbacks into the loop, and after the
 * last frame the store and trace are written out and the report is built. Seconds, steps and
 * frames come from the shared clock, which is not reset here, so they count from the last
 * GameLoop::ResetClock.
 */
#include "engine/loop/Headless.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/device/Device.h"
#include "engine/input/InputScript.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/Presentation.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

HeadlessResult RunHeadless(Scene& scene, KeyValueStore* store, const HeadlessOptions& options,
                           const HeadlessGame& game) {
    HeadlessResult result;
    std::unique_ptr<input::ScriptPlayer> script;
    if (options.input) {
        input::ParseResult parsed = input::LoadScript(*options.input, game.stateNames);
        if (!parsed.error.empty()) {
            result.error = parsed.error;
            return result;
        }
        script = std::make_unique<input::ScriptPlayer>(std::move(parsed.lines));
    }
    std::ofstream trace;
    if (options.trace) {
        trace.open(*options.trace, std::ios::trunc);
        if (!trace) {
            result.error = fmt::format("trace file {} cannot be written", options.trace->string());
            return result;
        }
    }

    const auto stateName = [&] { return game.state ? game.state() : std::string("none"); };
    GameLoop loop(scene, store);
    // The hooks below capture locals by reference, which holds because the loop lives no longer
    // than this function.
    LoopHooks& hooks = loop.hooks();
    hooks.stepPhysics = game.stepPhysics;
    hooks.render = game.render;
    hooks.beforeFrame = [&] {
        if (script) {
            const device::ScreenSize screen = device::Screen();
            // The script learns the current state before it pushes events, and unscaledTime
            // already includes this frame, because Frame advances it before calling this hook.
            script->ObserveState(stateName(), Time().unscaledTime);
            script->Pump(Time().unscaledTime, {static_cast<float>(screen.width), static_cast<float>(screen.height)});
        }
        if (game.input) game.input();
    };
    if (trace.is_open()) {
        hooks.afterStep = [&] {
            nlohmann::json row{{"t", Time().fixedTime}, {"step", Time().stepCount}};
            if (game.traceFields) game.traceFields(row);
            trace << row.dump() << '\n';
        };
    }

    // Nothing is drawn: work whose only result is the picture waits until the scene hash looks.
    const bool framesWereDrawn = presentation::FramesDrawn();
    presentation::SetFramesDrawn(options.drawsLastFrame);
    const auto wallStart = std::chrono::steady_clock::now();
    // Frames are counted, not summed, so the virtual clock never drifts.
    const auto frames = static_cast<std::int64_t>(options.seconds / GameLoop::kVirtualFrame + 1e-6);
    for (std::int64_t i = 0; i < frames; ++i) {
        // Each wake-up is measured from the start of the run, so one late frame does not delay the
        // ones after it.
        if (options.realClock)
            std::this_thread::sleep_until(wallStart + std::chrono::duration<double>(i * GameLoop::kVirtualFrame));
        loop.Frame(GameLoop::kVirtualFrame);
        // Checked after the frame, so the frame in which the game finishes is still completed and
        // counted.
        if (device::QuitRequested() || (game.finished && game.finished())) break;
    }
    if (store && store->HasPendingWrites()) store->Flush();
    // A file stream reports a full disk only when its buffer is written out: close, then ask.
    if (trace.is_open()) {
        trace.close();
        if (!trace) result.error = fmt::format("trace file {} cannot be written", options.trace->string());
    }
    const double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();

    // The postponed work must be done before TransformHash reads the scene below; afterwards the
    // caller's drawing setting is put back.
    presentation::CatchUp(scene);
    presentation::SetFramesDrawn(framesWereDrawn);

    const FrameTime& clock = Time();
    // Seconds to the microsecond: the sum of 1/60 s frames carries float noise below that.
    result.report = {{"seconds", std::round(clock.unscaledTime * 1e6) / 1e6}, {"steps", clock.stepCount},
                     {"frames", clock.frameCount}, {"status", stateName()}};
    if (game.reportFields) game.reportFields(result.report);
    // Set after reportFields, so these two keys replace any of the same name that the game added.
    result.report["scene_hash"] = fmt::format("{:016x}", scene.TransformHash());
    result.report["wall_ms"] = wallMs;
    if (options.report) {
        std::ofstream out(*options.report, std::ios::trunc);
        out << result.report.dump(2) << '\n';
        out.close();
        // An earlier trace error is kept; a failed report is noted only when there is none.
        if (!out && result.error.empty())
            result.error = fmt::format("report file {} cannot be written", options.report->string());
    }
    return result;
}

} // namespace engine
