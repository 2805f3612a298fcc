#pragma once
// --verify FILE: replays a run record headless, from a fresh data folder, and prints the
// replayed report with the run's outcome beside the record's claim. --verify-batch does the
// same for every record named on standard input, loading the game's content once.
#include <filesystem>

#include "app/GameSession.h"

namespace app {

// Exit code 0 after a replay (its report says whether it matched), 2 when the record cannot
// be read, is damaged or belongs to another version of the game.
int VerifyRun(const std::filesystem::path& file, SessionOptions options);

// Reads record paths from standard input, one a line, and prints one line of JSON for each:
// the replayed report with "record" naming the path, or {"record": PATH, "error": WHY} for a
// record that cannot be read or a replay that did not finish (killed at its processor-time
// limit, say). Each replay runs in a process of its own forked from the loaded game, so it
// starts from the same fresh state as --verify. Exit code 0 at the end of the input, 2 when
// the content is broken.
int VerifyBatch(SessionOptions options);

} // namespace app
