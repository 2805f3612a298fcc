// The whole game step against the physics step inside it, in one process: headless autopilot
// runs of the game (one core is the fair setting: `taskset -c 3 bench_game_step`), timing every
// frame of the loop and, within it, every physics step (pushing moved objects, the simulation,
// poses written back, contacts delivered). Prints per seed and as medians: microseconds per
// 0.02 s step of the whole loop and of its physics, their ratio, and simulated seconds per wall
// second, by the wall clock and by the process's CPU time (on a busy machine the second is the
// steadier figure). Each seed runs in a process of its own (the game starts once a process).
//
//   bench_game_step [seeds=5] [seconds=180]
#include <fmt/format.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/GameSetup.h"
#include "autopilot/Autopilot.h"
#include "flow/SceneFlow.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/loop/GameLoop.h"
#include "engine/loop/Headless.h"
#include "engine/store/KeyValueStore.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
    double stepUs = 0, physicsUs = 0, speed = 0, cpuSpeed = 0;
};

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

Figures RunSeed(int seed, double seconds, const std::filesystem::path& data) {
    engine::GameLoop::ResetClock();
    engine::GameRandom().Seed(static_cast<std::uint64_t>(seed));
    scene_flow::SetAcceptForPlayer(true);
    std::unique_ptr<engine::KeyValueStore> store = engine::OpenSqliteStore(data / "save.db");
    std::string error;
    const std::unique_ptr<app::GameWorld> world = app::StartGame(*store, true, error);
    if (!world) {
        fmt::print("the game does not start: {}\n", error);
        std::exit(1);
    }
    autopilot::Autopilot pilot(world->scene);
    engine::HeadlessGame game = world->hooks;
    game.input = [&pilot] { pilot.Frame(); };
    Clock::duration physics{};
    game.stepPhysics = [&, step = world->hooks.stepPhysics](float dt) {
        const Clock::time_point start = Clock::now();
        step(dt);
        physics += Clock::now() - start;
    };
    engine::SetFixedStart(engine::LocalDateTime{2026, 6, 1, 12, 0, 0});
    engine::HeadlessOptions options;
    options.seconds = seconds;
    const double cpuBefore = CpuSeconds();
    const engine::HeadlessResult result = engine::RunHeadless(world->scene, store.get(), options, game);
    const double cpu = CpuSeconds() - cpuBefore;
    const double steps = std::max(1.0, static_cast<double>(engine::Time().stepCount));
    const double wallUs = result.report["wall_ms"].get<double>() * 1000;
    return {wallUs / steps, std::chrono::duration<double, std::micro>(physics).count() / steps, seconds / (wallUs / 1e6),
            seconds / std::max(cpu, 1e-6)};
}

// Runs this program on one seed, its log to /dev/null, and reads back the figures it prints.
std::optional<Figures> SpawnSeed(int seed, double seconds, const std::filesystem::path& data) {
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::filesystem::path out = data / "figures.txt";
    std::vector<std::string> args = {program, "--one", std::to_string(seed), fmt::format("{}", seconds), data.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    Figures f;
    FILE* in = std::fopen(out.c_str(), "r");
    if (!in) return std::nullopt;
    const bool read = std::fscanf(in, "%lf %lf %lf %lf", &f.stepUs, &f.physicsUs, &f.speed, &f.cpuSpeed) == 4;
    std::fclose(in);
    return read ? std::optional<Figures>(f) : std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--one") {
        engine::log::UseStandardError(false);  // the log apart from the figures
        const Figures f = RunSeed(std::stoi(argv[2]), std::stod(argv[3]), argv[4]);
        fmt::print("{} {} {} {}\n", f.stepUs, f.physicsUs, f.speed, f.cpuSpeed);
        return 0;
    }
    const int seeds = argc > 1 ? std::stoi(argv[1]) : 5;
    const double seconds = argc > 2 ? std::stod(argv[2]) : 180;
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / fmt::format("game-step-bench-{}", getpid());
    std::vector<double> whole, physics, ratio, speed, cpuSpeed;
    fmt::print("{:>5} {:>10} {:>12} {:>7} {:>9} {:>9}\n", "seed", "step us", "physics us", "ratio", "sim/wall", "sim/cpu");
    for (int seed = 1; seed <= seeds; ++seed) {
        const std::filesystem::path data = scratch / fmt::format("seed{}", seed);
        std::filesystem::create_directories(data);
        const std::optional<Figures> run = SpawnSeed(seed, seconds, data);
        if (!run) {
            fmt::print("seed {}: the game failed\n", seed);
            continue;
        }
        const Figures f = *run;
        fmt::print("{:>5} {:>10.2f} {:>12.2f} {:>6.2f}x {:>8.0f}x {:>8.0f}x\n", seed, f.stepUs, f.physicsUs, f.stepUs / f.physicsUs,
                   f.speed, f.cpuSpeed);
        whole.push_back(f.stepUs), physics.push_back(f.physicsUs), ratio.push_back(f.stepUs / f.physicsUs), speed.push_back(f.speed);
        cpuSpeed.push_back(f.cpuSpeed);
    }
    std::filesystem::remove_all(scratch);
    if (whole.empty()) return 1;
    fmt::print("median: {:.2f} us a step, {:.2f} us of it physics: the whole step is {:.2f}x the physics step; {:.0f}x real time "
               "({:.0f}x by CPU time)\n",
               Median(whole), Median(physics), Median(ratio), Median(speed), Median(cpuSpeed));
    return 0;
}
