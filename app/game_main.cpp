// skyline-sprint: the game. With --headless it runs the same game loop on a virtual clock,
// with no window, and can write a report and a per-step trace.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/GameSession.h"
#include "app/RunVerifier.h"
#include "engine/ads/AdsScript.h"
#include "engine/base/Content.h"
#include "engine/base/Log.h"
#include "engine/device/Location.h"
#include "engine/social/Social.h"

namespace {

// A variable that is set but empty counts as unset, so with XDG_DATA_HOME empty and HOME=/home/me
// the result is /home/me/.local/share/skyline-sprint. The last resort depends on the folder the
// game is started from. The path is put together here, not created.
std::filesystem::path UserDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "skyline-sprint";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "skyline-sprint";
    return std::filesystem::current_path() / "skyline-sprint-data";
}

// --seconds: a finite number from one frame to a day (a NaN or an infinity would make the
// frame count meaningless).
std::string CheckSeconds(const std::string& text) {
    double seconds = 0;
    const char* end = text.data() + text.size();
    // from_chars ignores the locale and takes no leading space or plus sign. It stops at the first
    // character it cannot use, so "5s" yields 5 with ptr at the "s"; comparing ptr with end is
    // what refuses such a tail.
    const auto [ptr, ec] = std::from_chars(text.data(), end, seconds);
    // from_chars accepts the words "nan" and "inf". Both range comparisons are false for a NaN, so
    // without isfinite it would pass.
    if (ec != std::errc{} || ptr != end || !std::isfinite(seconds) || seconds < engine::kMinHeadlessSeconds ||
        seconds > engine::kMaxHeadlessSeconds)
        return fmt::format("must be a number of seconds from 1/60 to {}", engine::kMaxHeadlessSeconds);
    return {};
}

// --seed: decimal digits that fit 64 bits; a sign or a bigger number is an error, not the
// largest seed.
std::string CheckSeed(const std::string& text) {
    std::uint64_t seed = 0;
    const char* end = text.data() + text.size();
    // 18446744073709551616, one past the largest seed, comes back as result_out_of_range, and
    // "12x" leaves ptr before the "x". An empty text is refused as well.
    const auto [ptr, ec] = std::from_chars(text.data(), end, seed);
    if (text.empty() || text.front() == '-' || ec != std::errc{} || ptr != end)
        return "must be a whole number from 0 to 18446744073709551615";
    return {};
}

// As in the other checks, the returned text is the verdict CLI11 reads: empty accepts the value,
// anything else is the message shown to the user. The parsed script is dropped here; the option
// keeps the text.
std::string CheckAdsScript(const std::string& text) {
    std::string error;
    return engine::ads::ParseAdsScript(text, error) ? "" : error;
}

std::string CheckLocation(const std::string& text) {
    return engine::device::ParseScriptedLocation(text) ? "" : "must be LAT,LON in degrees, or fail";
}

// main takes an empty string to mean that the option was not given, so an empty file name has to
// be refused here or it would be silently ignored.
std::string CheckNotEmpty(const std::string& text) { return text.empty() ? "must not be empty" : ""; }
// The check covers the lower-case scheme at the front and nothing after it.
std::string CheckWebAddress(const std::string& url) {
    return url.starts_with("http://") || url.starts_with("https://") ? "" : "not an http(s) address";
}

} // namespace

// The options are bound by reference to `options` and to these local strings, so the variables
// must outlive the parse. Plain strings collect what needs a decision afterwards, and the lines
// after the parse turn them into session options before one of the three ways to run is chosen.
int main(int argc, char** argv) {
    CLI::App cli{"Skyline Sprint"};
    app::SessionOptions options;
    std::string dataDir, input, report, trace;
    cli.add_flag("--headless", options.headless, "run with no window, on a virtual clock");
    // The option object is kept because the value alone cannot tell whether a seed was typed; its
    // count is read after the parse.
    CLI::Option* seed = cli.add_option("--seed", options.seed, "seed of the game's random numbers")
                            ->check(CLI::Validator(CheckSeed, "0..2^64-1"));
    cli.add_option("--seconds", options.headlessRun.seconds, "simulated seconds of a headless run (1/60 to 86400)")
        ->check(CLI::Validator(CheckSeconds, "SECONDS"));
    cli.add_option("--frame-times", options.frameTimes,
                   "in the window: write each frame's time in ms to this file, log their percentiles, close after --seconds")
        ->check(CLI::Validator(CheckNotEmpty, "FILE"));
    cli.add_option("--input", input, "input script for a headless run")->check(CLI::ExistingFile);
    cli.add_option("--report", report, "write the run's JSON report to this file")->check(CLI::Validator(CheckNotEmpty, "FILE"));
    cli.add_option("--trace", trace, "write one JSON line per physics step to this file")->check(CLI::Validator(CheckNotEmpty, "FILE"));
    cli.add_option("--data-dir", dataDir, "folder of the saved data (default: the user's data folder)")
        ->check(CLI::Validator(CheckNotEmpty, "DIR"));
    std::string contentDir;
    cli.add_option("--content-dir", contentDir, "read the game's content from this folder (default: the build's own)")
        ->check(CLI::ExistingDirectory);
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
    cli.add_option("--race", options.race, "race another player: \"quick\" for any opponent, or a room name");
    cli.add_option("--room-server", options.roomServer, "the room server of races, HOST:PORT (default 127.0.0.1:5420)");
    cli.add_option("--social-server", options.socialServer,
                   "the social server, http://HOST:PORT (default " SKYLINE_SOCIAL_SERVICE ")");
    cli.add_option("--ads-script", options.adsScript,
                   "scripted adverts instead of the house adverts: \"load=0.5;watch=2;interstitial=watched;rewarded=watched,closed,fail\"")
        ->check(CLI::Validator(CheckAdsScript, "SCRIPT"));
    cli.add_option("--race-picture", options.racePicture, "the picture sent to the opponent (JPEG, at most 256 x 256)")
        ->check(CLI::ExistingFile);
    cli.add_option("--race-frames", options.raceFrames,
                   "write every live-view picture sent and received into this folder (raw 60 x 80 RGBA)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--score-server", options.scoreServer,
                   "the score service's base address, http(s)://HOST:PORT; saved for later starts")
        ->check(CLI::Validator(CheckWebAddress, "URL"));
    cli.add_option("--location", options.location,
                   "the position a headless run's location service finds, \"LAT,LON\" in degrees, or \"fail\" "
                   "(the desktop asks GeoClue2); used when the player allows location in the settings")
        ->check(CLI::Validator(CheckLocation, "POSITION"));
    std::string verify, record;
    cli.add_option("--verify", verify, "replay this run record headless and print the replayed report")
        ->check(CLI::ExistingFile);
    // The exclusion makes giving both verify options a parse error, so the order of the two
    // branches at the end decides nothing.
    bool verifyBatch = false;
    cli.add_flag("--verify-batch", verifyBatch,
                 "replay every run record named on standard input (one path a line), loading the game once, "
                 "and print one line of JSON for each")
        ->excludes("--verify");
    // The replay's processor-time limit is derived from this value as twice its rounded-up seconds
    // plus 30, so 60 gives 150 seconds.
    cli.add_option("--verify-limit", options.replayLimit, "real seconds a --verify replay may take (default 60)")
        ->check(CLI::Range(1.0, 3600.0));
    cli.add_option("--record", record, "write the record of the session's last finished run to this file")
        ->check(CLI::Validator(CheckNotEmpty, "FILE"));
    // The macro returns from main with CLI11's exit code on a bad option, and also after --help,
    // so everything below sees values that passed their checks.
    CLI11_PARSE(cli, argc, argv);

    // A seed typed by the user is told apart from the default even when both have the same value.
    options.seedGiven = seed->count() > 0;
    // These three are assigned when given and otherwise left as SessionOptions starts them, so an
    // absent option does not become an empty path.
    if (!input.empty()) options.headlessRun.input = input;
    if (!report.empty()) options.headlessRun.report = report;
    if (!trace.empty()) options.headlessRun.trace = trace;
    options.screenshot = screenshot;
    // The folder must be set before any of the three calls below, because they are what gets the
    // content loaded.
    if (!contentDir.empty()) engine::content::SetFolder(contentDir);
    // A verify run replaces this folder with a scratch one, so a replay does not use the player's
    // saved data.
    options.dataDir = dataDir.empty() ? UserDataFolder() : std::filesystem::path(dataDir);
    options.recordOut = record;
    // Set up ahead of the branches, since both verify functions report their failures through the
    // log.
    engine::log::UseStandardError(options.verbose);
    // Both verify calls work on their own copy of the options and override several of them:
    // headless and the accepted privacy notice are forced on, the autopilot is turned off, and the
    // input script and score server are cleared. The length of the run comes from the record, not
    // from --seconds.
    if (!verify.empty()) return app::VerifyRun(verify, options);
    if (verifyBatch) return app::VerifyBatch(options);
    return app::RunSession(options);
}
