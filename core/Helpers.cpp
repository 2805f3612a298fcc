// Shared helpers of the game state that need no scene: number parsing, seconds to physics
// steps, the sensitivity and effects settings.
#include <cmath>
#include <cstdint>

#include "core/Modules.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/input/Controls.h"
#include "engine/render/RenderSettings.h"

int Modules::IntParseFast(std::string_view value) {
    // Unsigned arithmetic wraps by definition; the conversion back to int is modular in
    // C++20, so every input that does not overflow gives the same result as signed
    // arithmetic would, and the ones that do overflow wrap instead of being undefined.
    std::uint32_t result = 0;
    for (char c : value) {
        const std::uint32_t code = static_cast<unsigned char>(c);
        result = result * 10u + (code - std::uint32_t{'0'});
    }
    return static_cast<int>(result);
}

int Modules::SecondsToTimePerFrame(int seconds) {
    // The step is held as a float (0.02f is 0.0199999995...), so dividing by it directly
    // gives 50.0000011 for one second and rounds up to 51. Steps are whole microseconds, so
    // the division is done exactly in microseconds instead.
    const double step = engine::Time().fixedDeltaTime;
    const std::int64_t stepMicros = std::llround(step * 1e6);
    if (stepMicros <= 0) {
        engine::log::Error("physics step of {} s cannot count time", step);
        return 0;
    }
    const std::int64_t micros = static_cast<std::int64_t>(seconds) * 1000000;
    const std::int64_t steps = micros >= 0 ? (micros + stepMicros - 1) / stepMicros : -(-micros / stepMicros);
    return static_cast<int>(steps);
}

void Modules::UpdateValueSensitivity() {
    if (!mainPageSwipe) return;
    const auto offset = static_cast<float>(std::lround((50 - valueSensitivity) / 5.0f));
    mainPageSwipe->minSwipeDistX = mainPageSwipe->originSwipeDistX + offset;
    mainPageSwipe->minSwipeDistY = mainPageSwipe->originSwipeDistY + offset;
}

void Modules::UpdateSafeColours() { engine::render::Settings().safeColours = safeColours == 1; }

void Modules::UpdateKeyBindings() {
    engine::input::SetKeyBindings(
        engine::input::KeyBindings::Decode(keyBindings).value_or(engine::input::KeyBindings::Defaults()));
}

void Modules::UpdateReducedEffect() {
    engine::render::Settings().particleShare = reducedEffect == 0 ? 1.0f : reducedEffect == 1 ? 0.5f : 0.25f;
}
