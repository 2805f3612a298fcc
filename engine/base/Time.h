#pragma once
// The game's clock. The game loop writes it; game code only reads it (and sets the time scale).
#include <cstdint>

namespace engine {

struct FrameTime {
    double time = 0;              // scaled seconds since the loop started
    double unscaledTime = 0;      // unscaled seconds since the loop started
    double fixedTime = 0;         // scaled time at the start of the current or last physics step
    double frameEnd = 0;          // scaled time the current frame runs to
    float deltaTime = 0;          // scaled length of this frame; the step length inside physics steps
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f; // physics step length
    float timeScale = 1;          // 0 freezes physics steps and scaled timers
    std::int64_t frameCount = 0;
    std::int64_t stepCount = 0;
    bool inFixedStep = false;
};

// The process-wide clock of the running loop.
FrameTime& Time();

} // namespace engine
