#pragma once
// Puts every process-wide part of the game back to its start for a test: the loop's clock,
// the random source, the counted service calls, input, a 480 x 800 screen and every game-state
// field; then loads the saved data from `store` (an empty in-memory store is a first launch).
// The store must outlive the test.
#include <cstdint>

#include "core/Modules.h"
#include "engine/base/Random.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/loop/GameLoop.h"
#include "engine/sdk/ServiceCalls.h"
#include "engine/store/KeyValueStore.h"

namespace testsupport {

inline void FreshGameState(engine::KeyValueStore& store, std::uint64_t seed = 7) {
    engine::GameLoop::ResetClock();
    engine::GameRandom().Seed(seed);
    engine::services::ResetCallCounts();
    engine::input::Reset();
    engine::device::SetScreen({480, 800});
    Modules::Reset();
    Modules::store = &store;
    Modules::LoadDataSave();
}

} // namespace testsupport
