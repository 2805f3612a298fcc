#pragma once
// Runs the game program headless for a whole-game test: its saved data in folder/"data", its
// report and per-step trace in the folder, its standard error kept.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

struct GameRun {
    int exitCode = -1;                 // -1 when the program did not exit normally
    nlohmann::json report;             // discarded (is_discarded()) when none was written
    std::vector<nlohmann::json> trace;  // one row per physics step
    std::string log;                   // standard error
};

// `arguments` follow --headless and the folder's paths; `environment` ("LC_ALL=...") goes first.
inline GameRun RunGameHeadless(const std::filesystem::path& folder, const std::string& arguments,
                               const std::string& environment = "") {
    const std::filesystem::path report = folder / "report.json", trace = folder / "trace.jsonl", err = folder / "err";
    std::filesystem::remove(report);
    std::filesystem::remove(trace);
    const std::string command = environment + " " + std::string(SKYLINE_BIN_DIR) + "/skyline-sprint --headless --data-dir " +
                                (folder / "data").string() + " --report " + report.string() + " --trace " +
                                trace.string() + " " + arguments + " > /dev/null 2> " + err.string();
    const int status = std::system(command.c_str());
    GameRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream reportIn(report);
    run.report = nlohmann::json::parse(reportIn, nullptr, false);
    std::ifstream traceIn(trace);
    for (std::string line; std::getline(traceIn, line);) run.trace.push_back(nlohmann::json::parse(line));
    std::ostringstream text;
    text << std::ifstream(err).rdbuf();
    run.log = text.str();
    return run;
}

} // namespace testsupport
