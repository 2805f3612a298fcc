#pragma once
// --verify FILE: replays a run record headless, from a fresh data folder, and prints the
// replayed report with the run's outcome beside the record's claim.
#include <filesystem>

#include "app/GameSession.h"

namespace app {

// Exit code 0 after a replay (its report says whether it matched), 2 when the record cannot
// be read, is damaged or belongs to another version of the game.
int VerifyRun(const std::filesystem::path& file, SessionOptions options);

} // namespace app
