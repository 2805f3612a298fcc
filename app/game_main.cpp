// skyline-sprint: the game. With --headless it runs the same game loop on a virtual clock,
// with no window, and can write a report and a per-step trace.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/GameSession.h"
#include "engine/base/Log.h"

namespace {

std::filesystem::path UserDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "skyline-sprint";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "skyline-sprint";
    return std::filesystem::current_path() / "skyline-sprint-data";
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Skyline Sprint"};
    app::SessionOptions options;
    std::string dataDir, input, report, trace;
    cli.add_flag("--headless", options.headless, "run with no window, on a virtual clock");
    CLI::Option* seed = cli.add_option("--seed", options.seed, "seed of the game's random numbers");
    cli.add_option("--seconds", options.headlessRun.seconds, "simulated seconds of a headless run")
        ->check(CLI::PositiveNumber);
    cli.add_option("--input", input, "input script for a headless run")->check(CLI::ExistingFile);
    cli.add_option("--report", report, "write the run's JSON report to this file");
    cli.add_option("--trace", trace, "write one JSON line per physics step to this file");
    cli.add_option("--data-dir", dataDir, "folder of the saved data (default: the user's data folder)");
    cli.add_flag("--verbose", options.verbose, "log debugging lines too");
    cli.add_flag("--autopilot", options.autopilot,
                 "a headless run plays itself: menus, the first-run guide, the run and its dialogs "
                 "(after the events of --input, when both are given)");
    cli.add_option("--autopilot-reaction", options.autopilotStyle.reaction,
                   "the autopilot's perception delay in seconds (default 0: a perfect player)")
        ->check(CLI::Range(0.0, 2.0));
    cli.add_option("--autopilot-slip", options.autopilotStyle.slip,
                   "the autopilot's chance per decision of a late or wrong move (default 0)")
        ->check(CLI::Range(0.0, 1.0));
    cli.add_flag("--accept-privacy", options.acceptPrivacy,
                 "accept the privacy notice on the player's behalf (the consent screen moves on at once)");
    std::string screenshot;
    cli.add_option("--screenshot", screenshot, "run headless and save the last frame, 480 x 800, as this PNG file");
    CLI11_PARSE(cli, argc, argv);

    options.seedGiven = seed->count() > 0;
    if (!input.empty()) options.headlessRun.input = input;
    if (!report.empty()) options.headlessRun.report = report;
    if (!trace.empty()) options.headlessRun.trace = trace;
    options.screenshot = screenshot;
    options.dataDir = dataDir.empty() ? UserDataFolder() : std::filesystem::path(dataDir);
    engine::log::UseStandardError(options.verbose);
    return app::RunSession(options);
}
