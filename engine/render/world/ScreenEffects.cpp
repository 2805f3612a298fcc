/*
 * Turns the game's phase and chaser flag into the colours laid over the picture. A single State
 * holds the last phase seen, the start of the flash and the current overlay. FollowScreenEffects
 * renews it from World(), and Overlay only hands out a reference, so the first has to run before a
 * frame's overlay is read.
 */
#include "engine/render/world/ScreenEffects.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

#include "engine/render/world/WorldInputs.h"

namespace engine::render {
namespace {

constexpr glm::vec4 kFlash{1.0f, 0.97f, 0.9f, 0.85f};
constexpr glm::vec4 kSirenRed{1.0f, 0.16f, 0.12f, 0.42f};
constexpr glm::vec4 kSirenBlue{0.16f, 0.38f, 1.0f, 0.42f};

struct State {
    WorldPhase phase = WorldPhase::Menu;
    double flashStart = -1;
    ScreenOverlay overlay;
};

State& Current() {
    static State state;
    return state;
}

bool Running(WorldPhase phase) { return phase == WorldPhase::Play || phase == WorldPhase::Fly; }

} // namespace

void FollowScreenEffects(double now) {
    State& s = Current();
    const WorldInputs world = World();
    // A run that was going and is now over has just crashed.
    if (world.phase == WorldPhase::Over && Running(s.phase)) s.flashStart = now;
    // Stored after the crash test above, which needs the phase of the previous call.
    s.phase = world.phase;
    s.overlay = {};

    const double sinceCrash = now - s.flashStart;
    if (s.flashStart >= 0 && sinceCrash >= 0 && sinceCrash < kCrashFlashSeconds) {
        // Squared below, so the flash drops fastest at first: after 0.225 s left is 0.5 and alpha
        // 0.85 * 0.25 = 0.2125.
        const float left = 1 - static_cast<float>(sinceCrash) / kCrashFlashSeconds;
        s.overlay.flash = {kFlash.r, kFlash.g, kFlash.b, kFlash.a * left * left};
    }
    if (world.chaserNear && Running(world.phase)) {
        // The two lights take turns, each swelling and fading smoothly.
        const float turn = std::sin(static_cast<float>(now) * glm::two_pi<float>() / kSirenPeriod);
        // At now = 0.125 turn is 1, red is full and blue 0; at 0.375 turn is -1 and they swap.
        const float red = std::max(turn, 0.0f), blue = std::max(-turn, 0.0f);
        s.overlay.edgeLeft = {kSirenRed.r, kSirenRed.g, kSirenRed.b, kSirenRed.a * red};
        s.overlay.edgeRight = {kSirenBlue.r, kSirenBlue.g, kSirenBlue.b, kSirenBlue.a * blue};
    }
}

const ScreenOverlay& Overlay() { return Current().overlay; }

void ResetScreenEffects() { Current() = State{}; }

} // namespace engine::render
