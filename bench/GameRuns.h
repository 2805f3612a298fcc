#pragma once
// Runs of the game binary next to the benchmark programs, for benchmarks of whole games.
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

inline std::filesystem::path GameBinary() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "skyline-sprint";
}

// Runs the game with these arguments, its output to /dev/null; true when it exits with 0.
inline bool RunGame(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    const std::string program = GameBinary().string();
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A headless autopilot session on a fresh data folder under `scratch`; the report, or a
// discarded value when the game failed.
inline nlohmann::json AutopilotSession(const std::filesystem::path& scratch, int seed, double seconds,
                                       std::vector<std::string> extra = {}) {
    const std::filesystem::path data = scratch / ("seed" + std::to_string(seed));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    const std::filesystem::path report = data / "report.json";
    std::vector<std::string> args = {"--headless", "--autopilot", "--accept-privacy", "--seed", std::to_string(seed),
                                     "--seconds", std::to_string(seconds), "--data-dir", data.string(),
                                     "--report", report.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    if (!RunGame(args)) return nlohmann::json(nlohmann::json::value_t::discarded);
    std::ifstream in(report);
    return nlohmann::json::parse(in, nullptr, false);
}

} // namespace bench
