#include "app/GameSession.h"

#include <fmt/format.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <iostream>
#include <random>

#include "app/Desktop.h"
#include "app/GameSetup.h"
#include "autopilot/Autopilot.h"
#include "engine/ads/AdsScript.h"
#include "engine/base/DateTime.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/device/Device.h"
#include "engine/device/GeoClueLocation.h"
#include "engine/device/Location.h"
#include "engine/device/MotionPreference.h"
#include "engine/base/Time.h"
#include "engine/loop/GameLoop.h"
#include "engine/notify/Notifications.h"
#include "engine/record/Recording.h"
#include "engine/scene/Scene.h"
#include "engine/social/Social.h"
#include "engine/store/FolderLock.h"
#include "engine/store/KeyValueStore.h"
#include "engine/web/WebBackend.h"
#include "core/Modules.h"
#include "core/ServiceAddresses.h"
#include "flow/SceneFlow.h"
#include "race/NetworkMagnager.h"
#include "race/RaceMatch.h"
#include "race/RaceStream.h"
#include "services/ADSController.h"
#include "services/HouseAdvertPage.h"

namespace app {
namespace {

// Headless runs start on a fixed local date, so reward timers replay exactly.
constexpr engine::LocalDateTime kHeadlessStartDate{2026, 6, 1, 12, 0, 0};

// The score service's base address: --score-server (then saved for the next start), else the
// one saved by an earlier --score-server, else the build's. A headless run with neither asks
// no server: every request fails at once as offline, so the run replays exactly. Returns
// whether a server was named: a headless run then keeps pace with the real clock, as the
// server's replies do.
bool ChooseScoreServer(const std::string& flag, engine::KeyValueStore& store, bool headless) {
    constexpr std::string_view kKey = "SettingScoreServer";
    if (!flag.empty()) {
        store.SetString(kKey, flag);
        store.Flush();
    }
    const std::string chosen = store.GetString(kKey);
    Modules::SetServiceAddresses(chosen.empty() ? SKYLINE_SCORE_SERVICE : chosen, SKYLINE_LINK_SERVER);
    if (headless && chosen.empty()) {
        engine::web::UseOffline("offline: no score server named");
    } else {
        engine::web::UseBackend(nullptr);
    }
    return !chosen.empty();
}

// The replayed run's outcome beside the record's claim.
void WriteReplayReport(const run_record::Record& claim, bool timedOut, nlohmann::json& report) {
    const run_record::Outcome& replayed = run_record::ReplayOutcome();
    const std::string hash = fmt::format("{:016x}", replayed.runHash);
    const std::string claimedHash = fmt::format("{:016x}", claim.runHash);
    report["verify"] = {
        {"ended", replayed.ended},
        {"timed_out", timedOut},
        {"score", replayed.score},
        {"exact_score", replayed.exactScore},
        {"coins", replayed.coins},
        {"frames", replayed.frames},
        {"run_hash", hash},
        {"claimed", {{"score", claim.score}, {"coins", claim.coins}, {"frames", claim.frames}, {"run_hash", claimedHash}}},
        {"matches", replayed.ended && replayed.score == claim.score && replayed.coins == claim.coins &&
                        replayed.frames == claim.frames && hash == claimedHash},
    };
}

// The last finished run's record, packed; a session without one writes nothing and says so.
bool WriteLastRecord(const std::filesystem::path& file) {
    const std::optional<run_record::Record>& last = run_record::LastRecord();
    if (!last) {
        engine::log::Warn("no run ended in this session: no record written to {}", file.string());
        return true;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << run_record::Pack(*last);
    out.close();
    return static_cast<bool>(out);
}

// The adverts' provider: the scripted one when a script is given, else the house adverts.
bool UseAdverts(const std::string& script, std::string& error) {
    ADSController::Instance().Reset();
    if (!script.empty()) {
        const std::optional<engine::ads::AdsScript> parsed = engine::ads::ParseAdsScript(script, error);
        if (parsed) engine::ads::UseProvider(std::make_unique<engine::ads::ScriptedAds>(*parsed));
        return parsed.has_value();
    }
    std::unique_ptr<engine::ads::HouseAds> house = MakeHouseAds(error);
    if (house) engine::ads::UseProvider(std::move(house));
    return error.empty();
}

bool AtDesktop(const SessionOptions& options) { return !options.headless && options.screenshot.empty(); }

// What the process keeps for all its sessions: the random source's seed, the devices, the
// recorder.
void SetUpProcess(const SessionOptions& options) {
    engine::GameLoop::ResetClock();
    const bool desktop = AtDesktop(options);
    // A player at the desktop gets a new track every launch unless a seed is asked for.
    engine::GameRandom().Seed(desktop && !options.seedGiven ? std::random_device{}() : options.seed);
    // The player's identifier (the save cipher's key) comes from the machine, so a damaged
    // one comes back the same; headless runs keep drawing it from their seed.
    if (desktop) engine::device::UseMachineIdentity("/etc/machine-id", "skyline-sprint");
    // The desktop's wish for less motion, which a first start follows.
    if (desktop) engine::device::SetPrefersReducedMotion(engine::device::AskDesktopForReducedMotion());
    // Reminders on the desktop are timers of the user's service manager; headless runs keep
    // them in memory.
    if (desktop) engine::notify::UseBackend(engine::notify::MakeSystemdBackend({}));
    // The position, when the player allows it: GeoClue2 at the desktop; a headless run's is
    // scripted, or there is none.
    if (desktop) engine::device::UseLocation(engine::device::MakeGeoClueLocation("skyline-sprint"));
    else engine::device::UseLocation(engine::device::ParseScriptedLocation(options.location));
    // Videos go to the player's videos folder; a headless game outruns the encoder, so its
    // frames wait for it rather than being dropped.
    engine::record::UseBackend(engine::record::MakeVideoRecorder({{}, 30, !desktop}));
    scene_flow::SetAcceptForPlayer(options.acceptPrivacy);
}

// One copy of the game per data folder: two would each save over the other's progress.
// False when another copy holds it.
bool LockDataFolder(const std::filesystem::path& folder, std::unique_ptr<engine::FolderLock>& lock) {
    bool taken = false;
    std::string why;
    lock = engine::FolderLock::Take(folder, taken, why);
    if (taken) {
        engine::log::Error("the game is already running with the data folder {}", folder.string());
        return false;
    }
    if (!lock) engine::log::Warn("the data folder cannot be locked ({}); another copy of the game would not be noticed", why);
    return true;
}

// The session on loaded content, its data folder locked: the saved data, the services, the
// game and its loop.
int Play(const SessionOptions& options, std::shared_ptr<const GameContent> content) {
    const bool desktop = AtDesktop(options);
    std::unique_ptr<engine::KeyValueStore> store = engine::OpenSqliteStore(options.dataDir / "save.db");
    if (!options.socialServer.empty()) engine::social::SetBaseAddress(options.socialServer);
    const bool scoreServerNamed = ChooseScoreServer(options.scoreServer, *store, !desktop);
    const std::unique_ptr<GameWorld> world = StartGame(std::move(content), *store);
    std::string error;
    if (!UseAdverts(options.adsScript, error)) {
        engine::log::Error("{}", error);
        return 2;
    }
    engine::Scene& scene = world->scene;
    engine::HeadlessGame game = world->hooks;
    // The autopilot plays through the same input queue as the script; a script's events come
    // first in each frame.
    autopilot::Autopilot pilot(scene, options.autopilotStyle, options.seed);
    if (options.autopilot) {
        game.input = [&pilot] { pilot.Frame(); };
        game.reportFields = [&pilot, fields = world->hooks.reportFields](nlohmann::json& report) {
            if (fields) fields(report);
            pilot.WriteReport(report);
        };
    }
    if (options.replay) {
        run_record::ReplayNext(*options.replay);
        game.input = [] { run_record::ReplayFrame(); };
        // A record that never reaches its game over (a day in the menu, say) stops at the limit.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(options.replayLimit);
        auto timedOut = std::make_shared<bool>(false);
        game.finished = [deadline, timedOut] {
            *timedOut = !run_record::ReplayOver() && std::chrono::steady_clock::now() > deadline;
            return *timedOut || run_record::ReplayOver();
        };
        game.reportFields = [claim = *options.replay, timedOut, fields = game.reportFields](nlohmann::json& report) {
            if (fields) fields(report);
            WriteReplayReport(claim, *timedOut, report);
        };
    }
    // A race: its peer lives in real time, so a headless race is paced by the real clock, and
    // it ends a second after its result.
    engine::HeadlessOptions run = options.headlessRun;
    NetworkMagnager* rooms = StartRoomManager(scene, options.roomServer, options.racePicture);
    if (scoreServerNamed) run.realClock = true;
    if (!options.race.empty()) {
        RaceMatch* match = StartRaceMatch(*rooms, {options.race == "quick" ? "" : options.race});
        run.realClock = true;
        RaceStream::frameFolder = options.raceFrames;
        game.reportFields = [match, fields = game.reportFields](nlohmann::json& report) {
            if (fields) fields(report);
            match->WriteReport(report);
        };
        // A screenshot runs its whole length, to show the result dialog.
        if (options.screenshot.empty()) game.finished = [match, resultAt = -1.0]() mutable {
            if (!match->Finished()) return false;
            const double now = engine::Time().unscaledTime;
            if (resultAt < 0) resultAt = now;
            return now - resultAt >= 1.0;
        };
    }
    if (desktop) {
        // The menus sit still between the player's moves; a run never does.
        const auto onMenu = [] { return Modules::statusGame == StatusGame::menu; };
        const double seconds = options.frameTimes.empty() ? 0 : options.headlessRun.seconds;
        const int code = RunDesktop(scene, store.get(),
                                    {game.stepPhysics, onMenu, options.autopilot ? game.input : nullptr, options.frameTimes, seconds});
        if (code != kNoDesktop) return code;
    }
    engine::SetFixedStart(kHeadlessStartDate);
    if (!options.screenshot.empty())
        return RunScreenshot(scene, store.get(), options.screenshot, run, game);
    // A race streams pictures of its view, drawn off screen even when nothing else is.
    const engine::HeadlessGame recorded = WithRecordedFrames(scene, game);
    const engine::HeadlessResult result =
        options.race.empty() ? engine::RunHeadless(scene, store.get(), run, recorded)
                             : RunHeadlessWithCaptures(scene, store.get(), run, recorded, RaceStream::kWidth, RaceStream::kHeight);
    if (!result.error.empty()) {
        engine::log::Error("{}", result.error);
        return 2;
    }
    if (!options.recordOut.empty() && !WriteLastRecord(options.recordOut)) {
        engine::log::Error("record file {} cannot be written", options.recordOut.string());
        return 2;
    }
    if (result.report["status"] == "consent")
        engine::log::Warn("the run ended at the consent screen: nobody accepted the privacy notice "
                          "(--accept-privacy accepts it on the player's behalf)");
    std::cout << (options.reportOnOneLine ? result.report.dump() : result.report.dump(2)) << std::endl;
    return 0;
}

} // namespace

int RunSession(const SessionOptions& options) {
    SetUpProcess(options);
    std::unique_ptr<engine::FolderLock> lock;
    if (!LockDataFolder(options.dataDir, lock)) return kFolderInUse;
    engine::Sounds().SetCacheFolder(options.dataDir / "sound-cache");
    std::string error;
    std::shared_ptr<const GameContent> content = LoadGameContent(!AtDesktop(options), error);
    if (!content) {
        engine::log::Error("{}", error);
        return 2;
    }
    return Play(options, std::move(content));
}

std::shared_ptr<const GameContent> LoadSessionContent(const SessionOptions& options, std::string& error) {
    SetUpProcess(options);
    engine::Sounds().SetCacheFolder(std::nullopt);
    return LoadGameContent(!AtDesktop(options), error);
}

int RunSession(const SessionOptions& options, std::shared_ptr<const GameContent> content) {
    std::unique_ptr<engine::FolderLock> lock;
    if (!LockDataFolder(options.dataDir, lock)) return kFolderInUse;
    return Play(options, std::move(content));
}

} // namespace app
