#include "track/world/ScreenEffects.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

#include "core/Modules.h"

namespace screen_effects {
namespace {

constexpr glm::vec4 kFlash{1.0f, 0.97f, 0.9f, 0.85f};
constexpr float kCalmSiren = 0.5f;  // the steady strength of both siren lights with reduced motion
constexpr glm::vec4 kSirenRed{1.0f, 0.16f, 0.12f, 0.42f};
constexpr glm::vec4 kSirenBlue{0.16f, 0.38f, 1.0f, 0.42f};

struct State {
    StatusGame status = StatusGame::menu;
    double flashStart = -1;
};

State& Current() {
    static State state;
    return state;
}

bool Running(StatusGame status) { return status == StatusGame::play || status == StatusGame::flyScene; }

} // namespace

engine::render::ScreenOverlay Follow(double now) {
    State& s = Current();
    const StatusGame status = Modules::statusGame;
    // A run that was going and is now over has just crashed.
    if (status == StatusGame::over && Running(s.status)) s.flashStart = now;
    s.status = status;
    engine::render::ScreenOverlay overlay;

    // Reduced motion: no flash, and the siren's lights glow steadily instead of alternating.
    const bool calm = Modules::reducedMotion == 1;
    const double sinceCrash = now - s.flashStart;
    if (!calm && s.flashStart >= 0 && sinceCrash >= 0 && sinceCrash < kCrashFlashSeconds) {
        const float left = 1 - static_cast<float>(sinceCrash) / kCrashFlashSeconds;
        overlay.flash = {kFlash.r, kFlash.g, kFlash.b, kFlash.a * left * left};
    }
    const bool chaserNear = Modules::distanceEnemy == 1;
    if (chaserNear && Running(status)) {
        // The two lights take turns, each swelling and fading smoothly.
        const float turn = std::sin(static_cast<float>(now) * glm::two_pi<float>() / kSirenPeriod);
        const float red = calm ? kCalmSiren : std::max(turn, 0.0f), blue = calm ? kCalmSiren : std::max(-turn, 0.0f);
        overlay.edgeLeft = {kSirenRed.r, kSirenRed.g, kSirenRed.b, kSirenRed.a * red};
        overlay.edgeRight = {kSirenBlue.r, kSirenBlue.g, kSirenBlue.b, kSirenBlue.a * blue};
    }
    return overlay;
}

void Reset() { Current() = State{}; }

} // namespace screen_effects
