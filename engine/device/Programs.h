#pragma once
// Starting another program of the desktop: its arguments are handed over as they are, one
// by one, never through a shell, so no text of the game can become a command.
#include <string>
#include <vector>

namespace engine::device {

// Runs `argv[0]` (looked up in PATH) with the rest as its arguments and waits for it.
// Its exit status; -1 when it could not be started or did not exit normally.
int RunProgram(const std::vector<std::string>& argv);

} // namespace engine::device
