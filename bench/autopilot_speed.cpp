// Headless autopilot runs of the whole game, one after another on one core: simulated seconds
// per wall second, and what the autopilot achieved (seconds in play per run, coins per
// minute of play). Runs the game binary next to this one on fresh data folders, each seed
// `repeats` times; the speed quoted is the median over all runs.
//
//   bench_autopilot_speed [seeds=5] [seconds=180] [repeats=3]
#include <fmt/format.h>

#include <algorithm>

#include "GameRuns.h"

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
        // A fresh data folder every time: saved data changes a run.
        const nlohmann::json r = bench::AutopilotSession(scratch, seed, std::stod(seconds));
        if (r.is_discarded()) {
            fmt::print("seed {}: the game failed\n", seed);
            continue;
        }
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
