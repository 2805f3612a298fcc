// What verifying a run record costs: processor time per minute of play and verified runs per
// second per core, for records near 30 s, 1 min and 3 min long, each verified alone
// (`--verify FILE`, a process per record) and in one batch (`--verify-batch`, the content
// loaded once). The records are made first by human-like autopilot sessions of the game
// binary beside this program (the last finished run of each; one session a seed).
//
//   bench_verify [seeds=24]
#include <fmt/format.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "GameRuns.h"
#include "flow/RunRecordText.h"

namespace {

namespace fs = std::filesystem;

struct Made {
    fs::path file;
    double seconds = 0;  // the run's length
};

// The last finished run of a human-like session of `seed`, if one ended.
std::optional<Made> MakeRecord(const fs::path& scratch, int seed) {
    const fs::path data = scratch / fmt::format("session{}", seed);
    const fs::path file = scratch / fmt::format("seed{}.record", seed);
    fs::create_directories(data);
    bench::RunGame({"--headless", "--autopilot", "--accept-privacy", "--autopilot-reaction", "0.6", "--autopilot-slip",
                    "0.6", "--seed", std::to_string(seed), "--seconds", "400", "--data-dir", data.string(), "--record",
                    file.string()});
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string error;
    const std::optional<run_record::Record> record = run_record::Unpack(bytes.str(), error);
    if (!record) return std::nullopt;
    return Made{file, static_cast<double>(record->frames) / 60.0};
}

// Processor seconds (user and system) of every child reaped so far, theirs included.
double ChildrenSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Processor seconds the game takes for `arguments`, standard input from `input`.
double GameSeconds(const std::vector<std::string>& arguments, const fs::path& input) {
    std::string command = bench::GameBinary().string();
    for (const std::string& a : arguments) command += " '" + a + "'";
    command += " < '" + input.string() + "' > /dev/null 2>&1";
    const double before = ChildrenSeconds();
    if (std::system(command.c_str()) != 0) fmt::print("  (the game failed: {})\n", command);
    return ChildrenSeconds() - before;
}

} // namespace

int main(int argc, char** argv) {
    const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 24;
    const fs::path scratch = fs::temp_directory_path() / fmt::format("bench_verify-{}", getpid());
    fs::create_directories(scratch);
    std::vector<std::future<std::optional<Made>>> making;
    for (int seed = 1; seed <= seeds; ++seed)
        making.push_back(std::async(std::launch::async, [&scratch, seed] { return MakeRecord(scratch, seed); }));
    std::vector<Made> records;
    for (auto& made : making)
        if (std::optional<Made> m = made.get()) records.push_back(*m);
    fmt::print("{} records from {} sessions\n", records.size(), seeds);

    const fs::path empty = scratch / "empty.list";
    std::ofstream(empty).close();
    const double loadOnly = GameSeconds({"--verify-batch"}, empty);
    fmt::print("batch with no record (the content loaded once): {:.1f} ms of CPU\n", loadOnly * 1000);
    fmt::print("{:>8} {:>8} {:>9} | {:>14} {:>14} | {:>14} {:>14}\n", "length", "records", "play s", "alone ms/rec",
               "alone ms/min", "batch ms/rec", "batch ms/min");
    for (const double target : {30.0, 60.0, 180.0}) {
        // The three records nearest the length.
        std::vector<Made> near = records;
        std::sort(near.begin(), near.end(),
                  [target](const Made& a, const Made& b) { return std::abs(a.seconds - target) < std::abs(b.seconds - target); });
        near.resize(std::min<std::size_t>(near.size(), 3));
        if (near.empty()) continue;
        double play = 0, alone = 0;
        std::ofstream list(scratch / "list");
        for (const Made& m : near) {
            play += m.seconds;
            alone += GameSeconds({"--verify", m.file.string()}, "/dev/null");
            list << m.file.string() << '\n';
        }
        list.close();
        const double batch = GameSeconds({"--verify-batch"}, scratch / "list") - loadOnly;
        const double n = static_cast<double>(near.size()), minutes = play / 60;
        fmt::print("{:>7.0f}s {:>8} {:>9.1f} | {:>14.1f} {:>14.1f} | {:>14.1f} {:>14.1f}   runs/s per core: alone {:.1f}, batch {:.1f}\n",
                   target, near.size(), play, 1000 * alone / n, 1000 * alone / minutes, 1000 * batch / n,
                   1000 * batch / minutes, n / alone, n / batch);
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
    return 0;
}
