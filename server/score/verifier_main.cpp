// score-verifier: replays the run records queued in the score database, one at a time, with
// the game's own binary, and stores each verdict. Run as many as the load needs, on any
// machines, against one PostgreSQL database. Flags: server/score/README.md.
#include <csignal>
#include <iostream>

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include "server/score/VerifierFlags.h"

int main(int argc, char** argv) {
    CLI::App app{"Verifier of Skyline Sprint's run records: replays queued records and stores the verdicts."};
    std::string db = "scores.db";
    score::VerifierOptions options;
    int pollMs = static_cast<int>(options.idlePoll.count());
    app.add_option("--db", db, "the score database: an SQLite file, or a postgresql:// address")->capture_default_str();
    score::AddVerifierFlags(app, options, "the game's executable, which replays a record")->required();
    app.add_option("--poll-ms", pollMs, "wait before looking again at an empty queue")
        ->check(CLI::Range(10, 60000))->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    options.idlePoll = std::chrono::milliseconds(pollMs);
    spdlog::set_default_logger(spdlog::stderr_logger_mt("score-verifier"));
    spdlog::set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");

    // SIGINT and SIGTERM stop it at once; a job in hand is taken again when its lease runs out.
    static std::atomic<bool> stop{false};
    std::signal(SIGINT, [](int) { stop = true; });
    std::signal(SIGTERM, [](int) { stop = true; });
    try {
        score::VerifyStoreHandle queue(db);
        score::Verifier verifier(queue, options);
        std::cout << "verifying" << std::endl;
        verifier.Run(stop);
    } catch (const std::exception& error) {
        std::cerr << "score-verifier: " << error.what() << "\n";
        return 2;
    }
    return 0;
}
