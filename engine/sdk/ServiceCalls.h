#pragma once
// Calls into services whose real backend is not part of this build yet (adverts, recording,
// missions, score-board opponents, ...). The first backend of each such service is this
// recorder: it logs the first call of each operation once and counts every call, so the game
// runs through the same code paths and tests can check that a call was made.
#include <string_view>

namespace engine::services {

void Call(std::string_view service, std::string_view operation);
int CallCount(std::string_view service, std::string_view operation);
void ResetCallCounts();

} // namespace engine::services
