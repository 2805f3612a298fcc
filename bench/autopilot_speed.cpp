// Headless autopilot runs of the whole game, one after another on one core: simulated seconds
// per wall second, and what the autopilot achieved (seconds in play per run, coins per
// minute of play). Runs the game binary next to this one on fresh data folders, each seed
// `repeats` times; the speed quoted is the median over all runs.
//
//   bench_autopilot_speed [seeds=5] [seconds=180] [repeats=3]
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::filesystem::path GameBinary() { return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "skyline-sprint"; }

// Runs the game with these arguments, its output to /dev/null; true when it exits with 0.
bool RunGame(const std::vector<std::string>& args) {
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

} // namespace

int main(int argc, char** argv) {
    const int seeds = argc > 1 ? std::stoi(argv[1]) : 5;
    const std::string seconds = argc > 2 ? argv[2] : "180";
    const int repeats = argc > 3 ? std::max(1, std::stoi(argv[3])) : 3;
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / fmt::format("autopilot-bench-{}", getpid());
    double play = 0, coins = 0;
    int runs = 0;
    std::vector<double> speeds;
    fmt::print("{:>5} {:>5} {:>9} {:>8} {:>8} {:>9}\n", "seed", "runs", "play s", "coins", "coin/min", "sim/wall");
    for (int run = 0; run < seeds * repeats; ++run) {
        const int seed = run % seeds + 1;
        const std::filesystem::path data = scratch / fmt::format("run{}", run);  // fresh: saved data changes a run
        std::filesystem::create_directories(data);
        const std::filesystem::path report = data / "report.json";
        if (!RunGame({"--headless", "--autopilot", "--accept-privacy", "--seed", std::to_string(seed), "--seconds", seconds,
                      "--data-dir", data.string(), "--report", report.string()})) {
            fmt::print("seed {}: the game failed\n", seed);
            continue;
        }
        std::ifstream in(report);
        const nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
        if (!r.is_object() || !r.contains("autopilot")) {
            fmt::print("seed {}: no autopilot report\n", seed);
            continue;
        }
        const nlohmann::json& a = r["autopilot"];
        const double s = r["seconds"].get<double>(), w = r["wall_ms"].get<double>();
        speeds.push_back(s / (w / 1000.0));
        if (run >= seeds) continue;  // the game's figures repeat exactly
        play += a["play_seconds"].get<double>(), coins += a["coins"].get<double>(), runs += a["runs"].get<int>();
        fmt::print("{:>5} {:>5} {:>9.1f} {:>8} {:>8.1f} {:>8.0f}x\n", seed, a["runs"].get<int>(), a["play_seconds"].get<double>(),
                   a["coins"].get<int>(), a["coins_per_minute"].get<double>(), s / (w / 1000.0));
    }
    std::filesystem::remove_all(scratch);
    if (runs == 0) return 1;
    std::sort(speeds.begin(), speeds.end());
    fmt::print("average: {:.1f} s in play per run, {:.1f} coins per minute of play; median {:.0f}x real time over {} runs "
               "(simulated seconds per wall second, the game loop only; slowest {:.0f}x, fastest {:.0f}x)\n",
               play / runs, coins / (play / 60.0), speeds[speeds.size() / 2], speeds.size(), speeds.front(), speeds.back());
    return 0;
}
