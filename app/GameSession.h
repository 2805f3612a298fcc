#pragma once
// One session of the game: the save store, the scene, the game's start-up, then the loop,
// headless or in a window.
#include <cstdint>
#include <filesystem>

#include "autopilot/HumanTouch.h"
#include "engine/loop/Headless.h"

namespace app {

struct SessionOptions {
    bool headless = false;
    bool verbose = false;
    std::uint64_t seed = 1;
    bool seedGiven = false;  // --seed on the command line
    bool acceptPrivacy = false;  // --accept-privacy: the consent screen accepts for the player
    bool autopilot = false;      // --autopilot: a headless run plays itself (with or after --input)
    autopilot::Style autopilotStyle;  // --autopilot-reaction, --autopilot-slip
    std::filesystem::path dataDir;
    engine::HeadlessOptions headlessRun;
    std::filesystem::path screenshot;  // when set: a headless run whose last frame is saved as PNG
};

// Runs the session and returns the process exit code.
int RunSession(const SessionOptions& options);

} // namespace app
