// How hard the track is and how the world changes, measured with the autopilot over many
// seeds (headless sessions of the game binary next to this one, on fresh data folders):
//   - a human-like player (reaction 0.3 s, slip 0.05): the length of every finished run,
//     its median, the share under 30 s and the runs over 5 minutes;
//   - the perfect player (reaction 0, slip 0): the length of its first run, which should last
//     the whole session on every seed (the track stays solvable);
//   - decisions (gestures) per 10 s in the first, third and fifth minute of the perfect runs;
//   - the themes: when each seed's first run first left its starting theme, and when it had
//     seen all three.
//
//   bench_track_curve [seeds=20] [human session seconds=1800] [perfect session seconds=660]
#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "GameRuns.h"

namespace {

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    const int seeds = argc > 1 ? std::stoi(argv[1]) : 20;
    const double humanSeconds = argc > 2 ? std::stod(argv[2]) : 1800;
    const double perfectSeconds = argc > 3 ? std::stod(argv[3]) : 660;
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / fmt::format("curve-bench-{}", getpid());

    std::vector<double> human;  // finished runs only: the session's last run may be cut short
    std::vector<double> perfect, firstChange, allThemes;
    std::map<int, std::vector<double>> perTen;  // minute -> decisions per 10 s, one per long run
    for (int seed = 1; seed <= seeds; ++seed) {
        const nlohmann::json h = bench::AutopilotSession(scratch, seed, humanSeconds,
                                                         {"--autopilot-reaction", "0.3", "--autopilot-slip", "0.05"});
        const nlohmann::json p = bench::AutopilotSession(scratch, seed, perfectSeconds);
        if (h.is_discarded() || p.is_discarded() || !h.contains("autopilot") || !p.contains("autopilot")) {
            fmt::print("seed {}: the game failed\n", seed);
            return 1;
        }
        const auto runs = h["autopilot"]["run_seconds"].get<std::vector<double>>();
        for (std::size_t i = 0; i + 1 < runs.size(); ++i) human.push_back(runs[i]);
        const nlohmann::json& a = p["autopilot"];
        const auto perfectRuns = a["run_seconds"].get<std::vector<double>>();
        const double first = perfectRuns.empty() ? 0 : perfectRuns.front();
        perfect.push_back(first);
        const auto& minutes = a["decisions_by_minute"];
        if (!minutes.empty())
            for (int m : {0, 2, 4})
                if (static_cast<int>(minutes[0].size()) > m + 1) perTen[m].push_back(minutes[0][m].get<double>() / 6);
        const auto& scenes = a["scenes"];
        const double changed = scenes.size() > 1 ? scenes[1]["second"].get<double>() - scenes[0]["second"].get<double>() : -1;
        const double all = scenes.size() > 2 ? scenes[2]["second"].get<double>() - scenes[0]["second"].get<double>() : -1;
        if (changed >= 0) firstChange.push_back(changed);
        if (all >= 0) allThemes.push_back(all);
        fmt::print("seed {:>2}: human runs {:>3} (finished {:>3}), perfect first run {:>6.1f} s, theme change at {:>6.1f} s, "
                   "all themes at {:>6.1f} s\n",
                   seed, runs.size(), runs.empty() ? 0 : runs.size() - 1, first, changed, all);
    }
    std::filesystem::remove_all(scratch);

    const auto under = std::count_if(human.begin(), human.end(), [](double s) { return s < 30; });
    const auto over = std::count_if(human.begin(), human.end(), [](double s) { return s > 300; });
    fmt::print("\nhuman-like (reaction 0.3 s, slip 0.05): {} finished runs, median {:.1f} s, {:.0f} % under 30 s, "
               "{} over 5 min (longest {:.1f} s)\n",
               human.size(), Median(human), human.empty() ? 0.0 : 100.0 * under / human.size(), over,
               human.empty() ? 0.0 : *std::max_element(human.begin(), human.end()));
    const auto whole = std::count_if(perfect.begin(), perfect.end(), [&](double s) { return s >= 600; });
    fmt::print("perfect: {} of {} first runs lasted 10 minutes (shortest {:.1f} s)\n", whole, perfect.size(),
               perfect.empty() ? 0.0 : *std::min_element(perfect.begin(), perfect.end()));
    for (const auto& [minute, values] : perTen)
        fmt::print("decisions per 10 s in minute {}: {:.1f} (over {} runs)\n", minute + 1, Median(values), values.size());
    fmt::print("themes: {} of {} first runs changed theme, median first change at {:.1f} s of play; "
               "{} saw all three, median at {:.1f} s, latest at {:.1f} s\n",
               firstChange.size(), seeds, Median(firstChange), allThemes.size(), Median(allThemes),
               allThemes.empty() ? 0.0 : *std::max_element(allThemes.begin(), allThemes.end()));
    return 0;
}
