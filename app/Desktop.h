#pragma once
// The game on a desktop: the one game loop in a window with measured frame times, and
// off-screen screenshots of a headless run.
#include <filesystem>
#include <functional>

#include "engine/loop/Headless.h"

namespace engine {
class Scene;
class KeyValueStore;
}

namespace app {

// RunDesktop's answer when no window or no OpenGL can be had (it has logged one line saying
// why): the session then runs headless.
inline constexpr int kNoDesktop = -1;

struct DesktopGame {
    std::function<void(float)> stepPhysics;  // the physics world's step
    std::function<bool()> stillScreen;       // whether the screen may be drawn at a low rate when idle
    std::function<void()> input;             // more input each frame, after the window's (the autopilot)
    // When set: each frame's time is written here, its percentiles logged at the end, and the
    // window closes after `seconds` of real time.
    std::filesystem::path frameTimes;
    double seconds = 0;
};

// Opens the window and runs the loop until the player closes it. Returns the exit code, or
// kNoDesktop (after one log line) when there is no display or no GL.
int RunDesktop(engine::Scene& scene, engine::KeyValueStore* store, const DesktopGame& game);

// Runs the headless game for the options' seconds on the virtual clock, then draws its last
// frame off screen at 480 x 800 and writes it as PNG. Returns the exit code.
// A headless game whose recordings get real frames: while the recorder takes frames, each
// frame is drawn off screen and handed to it (the GL context is opened on the first).
engine::HeadlessGame WithRecordedFrames(engine::Scene& scene, engine::HeadlessGame game);

int RunScreenshot(engine::Scene& scene, engine::KeyValueStore* store, const std::filesystem::path& file,
                  const engine::HeadlessOptions& options, const engine::HeadlessGame& game);

// A headless run whose requests for pictures of the view (engine/window/ViewCapture.h) are
// drawn off screen in a context of width x height; without GL it runs with none served.
engine::HeadlessResult RunHeadlessWithCaptures(engine::Scene& scene, engine::KeyValueStore* store,
                                               const engine::HeadlessOptions& options, const engine::HeadlessGame& game,
                                               int width, int height);

} // namespace app
