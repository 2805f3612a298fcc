#pragma once
// The verifier's flags, shared by the score server (its one verifier inside) and the
// score-verifier executable. Header-only: each executable links CLI11 itself.
#include <CLI/CLI.hpp>

#include "server/score/Verifier.h"

namespace score {

inline CLI::Option* AddVerifierFlags(CLI::App& app, VerifierOptions& options, const std::string& gameMeaning) {
    app.add_option("--verify-limit", options.limitSeconds, "real seconds a replay may take (the game's --verify-limit)")
        ->check(CLI::Range(1, 3600))->capture_default_str();
    return app.add_option("--game", options.game, gameMeaning)->check(CLI::ExistingFile);
}

} // namespace score
