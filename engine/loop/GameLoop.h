#pragma once
// The one game loop of the desktop and the headless game. Each frame:
//   input and web replies → starts → physics steps (FixedUpdate, simulation, contacts; as
//   many 0.02 s steps as the scaled time allows) → Update → routines and calls by name →
//   LateUpdate → render and sound → end of frame (destruction, store flush).
// The headless game runs it on a virtual clock with frames of exactly 1/60 s, as fast as the
// CPU allows; the desktop feeds it measured frame times, capped at 60 frames a second, and
// draws what moves in physics steps between its last two poses (Scene::ShowBetweenSteps).
#include <functional>

namespace engine {

class Scene;
class KeyValueStore;

struct LoopHooks {
    std::function<void()> beforeFrame;         // input: the frame's events are pushed here
    std::function<void(float)> stepPhysics;    // one simulation step and its contacts
    std::function<void()> afterStep;           // e.g. one trace row per physics step
    std::function<void()> render;
};

class GameLoop {
public:
    static constexpr float kFixedStep = 0.02f;
    static constexpr double kVirtualFrame = 1.0 / 60.0;
    static constexpr double kMaximumDelta = 1.0 / 3.0;  // a long stall never runs away

    explicit GameLoop(Scene& scene, KeyValueStore* store = nullptr);

    LoopHooks& hooks() { return hooks_; }
    // Runs one frame that took `unscaledDelta` seconds of real (or virtual) time.
    void Frame(double unscaledDelta);
    // Resets the process clock to zero (a new loop).
    static void ResetClock();
    // How far the frame's time is from the last physics step towards the next, 0 to 1.
    static float StepFraction();

private:
    Scene& scene_;
    KeyValueStore* store_;
    LoopHooks hooks_;
};

} // namespace engine
