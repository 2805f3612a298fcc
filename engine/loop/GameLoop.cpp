/*
 * Advances the process-wide frame clock and runs the stages of one frame in a fixed order. Frame
 * first works out where scaled time will end, then lets physics steps catch up to that point, and
 * finally sets clock.time to the frame's end for the update and render stages. Code called during
 * a step therefore sees the step's time, not the frame's.
 */
#include "engine/loop/GameLoop.h"

#include <algorithm>

#include "engine/ads/Ads.h"
#include "engine/audio/Audio.h"
#include "engine/base/Time.h"
#include "engine/device/Device.h"
#include "engine/input/Controls.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/web/Web.h"

namespace engine {

GameLoop::GameLoop(Scene& scene, KeyValueStore* store) : scene_(scene), store_(store) {}

void GameLoop::ResetClock() { Time() = FrameTime{}; }

float GameLoop::StepFraction() {
    const FrameTime& clock = Time();
    // With time 0.05, fixedTime 0.04 and a step of 0.02 this gives 0.5.
    return static_cast<float>(std::clamp((clock.time - clock.fixedTime) / clock.fixedDeltaTime, 0.0, 1.0));
}

void GameLoop::Frame(double unscaledDelta) {
    FrameTime& clock = Time();
    clock.frameCount += 1;
    clock.unscaledDeltaTime = static_cast<float>(unscaledDelta);
    clock.unscaledTime += unscaledDelta;
    // The cap applies before the scale: a 2 s stall at scale 1 moves scaled time by 1/3 s, while
    // unscaledTime takes the full 2 s. A negative scale counts as 0.
    const double scaledDelta = std::min(unscaledDelta, kMaximumDelta) * std::max(0.0f, clock.timeScale);
    const double frameEnd = clock.time + scaledDelta;
    clock.frameEnd = frameEnd;

    input::BeginFrame();
    if (hooks_.beforeFrame) hooks_.beforeFrame();
    const device::ScreenSize screen = device::Screen();
    input::PumpGestures(clock.unscaledTime, {static_cast<float>(screen.width), static_cast<float>(screen.height)});
    web::Poll();
    ads::Update(clock.unscaledTime);
    scene_.RunStarts();

    // Physics steps: one per whole step length of scaled time. A time scale of 0 runs none.
    constexpr double kEpsilon = 1e-7;
    clock.inFixedStep = true;
    // The tolerance keeps rounding from delaying a step that is due. Time left over carries into
    // later frames: from zero, with 1/60 s frames and 0.02 s steps, the first frame runs no step
    // and the second runs one.
    while (clock.fixedTime + clock.fixedDeltaTime <= frameEnd + kEpsilon) {
        clock.fixedTime += clock.fixedDeltaTime;
        clock.time = clock.fixedTime;
        clock.deltaTime = clock.fixedDeltaTime;
        clock.stepCount += 1;
        scene_.BeginStep();
        scene_.RunFixedUpdate();
        if (hooks_.stepPhysics) hooks_.stepPhysics(clock.fixedDeltaTime);
        scene_.EndStep();
        if (hooks_.afterStep) hooks_.afterStep();
        scene_.RunStarts();
    }
    clock.inFixedStep = false;
    clock.time = frameEnd;
    clock.deltaTime = static_cast<float>(scaledDelta);

    scene_.RunUpdate();
    scene_.RunScheduled();
    scene_.RunLateUpdate();
    if (hooks_.render) hooks_.render();
    audio::Advance(unscaledDelta);
    scene_.EndFrame();
    if (store_ && store_->HasPendingWrites()) store_->Flush();
}

} // namespace engine
