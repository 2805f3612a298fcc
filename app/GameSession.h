#pragma once
// One session of the game: the save store, the scene, the game's start-up, then the loop,
// headless or in a window.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/GameSetup.h"
#include "autopilot/HumanTouch.h"
#include "engine/loop/Headless.h"
#include "flow/RunRecord.h"

namespace app {

struct SessionOptions {
    bool headless = false;
    bool verbose = false;
    std::uint64_t seed = 1;
    bool seedGiven = false;  // --seed on the command line
    bool acceptPrivacy = false;  // --accept-privacy: the consent screen accepts for the player
    bool autopilot = false;      // --autopilot: a headless run plays itself (with or after --input)
    autopilot::Style autopilotStyle;  // --autopilot-reaction, --autopilot-slip
    std::filesystem::path dataDir;
    engine::HeadlessOptions headlessRun;
    std::filesystem::path screenshot;  // when set: a headless run whose last frame is saved as PNG
    std::filesystem::path frameTimes;  // --frame-times: the window's frame times go here
    std::string race;                  // --race: "quick" or a room name; empty: no race
    std::string roomServer = "127.0.0.1:5420";  // --room-server HOST:PORT
    std::filesystem::path racePicture; // --race-picture: the player's picture (JPEG)
    std::string socialServer;          // --social-server http://HOST:PORT; empty: the build's setting
    std::filesystem::path raceFrames;  // --race-frames: a folder for the live-view pictures
    std::string scoreServer;           // --score-server URL; empty: the saved one, or the build's
    std::string adsScript;             // --ads-script: scripted adverts; empty: the house adverts
    std::string location;              // --location: a headless run's position ("LAT,LON" or "fail")
    std::filesystem::path recordOut;   // --record: the last finished run's record is written here
    std::optional<run_record::Record> replay;  // --verify: the run this session replays
    double replayLimit = 60;                   // --verify-limit: real seconds a replay may take
    bool reportOnOneLine = false;              // the report printed as one line of JSON
};

// The exit code of a second copy of the game started on a data folder already in use.
inline constexpr int kFolderInUse = 3;

// Runs the session and returns the process exit code: 0, 2 for broken content, a bad input
// script or an unwritable report or trace, kFolderInUse.
int RunSession(const SessionOptions& options);

// A process that plays many sessions on content it loads once: the process's set-up of
// RunSession (its random source seeded from the options) and the content, with no sound
// cache; nothing, with `error`, for broken content.
std::shared_ptr<const GameContent> LoadSessionContent(const SessionOptions& options, std::string& error);
// The rest of RunSession on that content.
int RunSession(const SessionOptions& options, std::shared_ptr<const GameContent> content);

} // namespace app
