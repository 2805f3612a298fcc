#include "app/GameSession.h"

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
#include "engine/device/MotionPreference.h"
#include "engine/base/Time.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/social/Social.h"
#include "engine/store/FolderLock.h"
#include "engine/store/KeyValueStore.h"
#include "flow/SceneFlow.h"
#include "race/RaceMatch.h"
#include "services/ADSController.h"
#include "services/HouseAdvertPage.h"

namespace app {
namespace {

// Headless runs start on a fixed local date, so reward timers replay exactly.
constexpr engine::LocalDateTime kHeadlessStartDate{2026, 6, 1, 12, 0, 0};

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

} // namespace

int RunSession(const SessionOptions& options) {
    engine::GameLoop::ResetClock();
    const bool desktop = !options.headless && options.screenshot.empty();
    // A player at the desktop gets a new track every launch unless a seed is asked for.
    engine::GameRandom().Seed(desktop && !options.seedGiven ? std::random_device{}() : options.seed);
    // The player's identifier (the save cipher's key) comes from the machine, so a damaged
    // one comes back the same; headless runs keep drawing it from their seed.
    if (desktop) engine::device::UseMachineIdentity("/etc/machine-id", "skyline-sprint");
    // The desktop's wish for less motion, which a first start follows.
    if (desktop) engine::device::SetPrefersReducedMotion(engine::device::AskDesktopForReducedMotion());

    scene_flow::SetAcceptForPlayer(options.acceptPrivacy);
    // One copy of the game per data folder: two would each save over the other's progress.
    bool taken = false;
    std::string why;
    const std::unique_ptr<engine::FolderLock> lock = engine::FolderLock::Take(options.dataDir, taken, why);
    if (taken) {
        engine::log::Error("the game is already running with the data folder {}", options.dataDir.string());
        return kFolderInUse;
    }
    if (!lock) engine::log::Warn("the data folder cannot be locked ({}); another copy of the game would not be noticed", why);
    std::unique_ptr<engine::KeyValueStore> store = engine::OpenSqliteStore(options.dataDir / "save.db");
    if (!options.socialServer.empty()) engine::social::SetBaseAddress(options.socialServer);
    engine::Sounds().SetCacheFolder(options.dataDir / "sound-cache");
    std::string contentError;
    const std::unique_ptr<GameWorld> world =
        StartGame(*store, !desktop, contentError);
    if (!world) {
        engine::log::Error("{}", contentError);
        return 2;
    }
    if (!UseAdverts(options.adsScript, contentError)) {
        engine::log::Error("{}", contentError);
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
    // A race: its peer lives in real time, so a headless race is paced by the real clock, and
    // it ends a second after its result.
    engine::HeadlessOptions run = options.headlessRun;
    if (!options.race.empty()) {
        RaceMatch* match = StartRaceMatch(scene, {options.roomServer, options.race == "quick" ? "" : options.race,
                                                  options.racePicture});
        run.realClock = true;
        game.reportFields = [match, fields = game.reportFields](nlohmann::json& report) {
            if (fields) fields(report);
            match->WriteReport(report);
        };
        game.finished = [match, resultAt = -1.0]() mutable {
            if (!match->Finished()) return false;
            const double now = engine::Time().unscaledTime;
            if (resultAt < 0) resultAt = now;
            return now - resultAt >= 1.0;
        };
    }
    if (desktop) {
        const int code = RunDesktop(scene, store.get(), {game.stepPhysics});
        if (code != kNoDesktop) return code;
    }
    engine::SetFixedStart(kHeadlessStartDate);
    if (!options.screenshot.empty())
        return RunScreenshot(scene, store.get(), options.screenshot, run, game);
    const engine::HeadlessResult result = engine::RunHeadless(scene, store.get(), run, game);
    if (!result.error.empty()) {
        engine::log::Error("{}", result.error);
        return 2;
    }
    if (result.report["status"] == "consent")
        engine::log::Warn("the run ended at the consent screen: nobody accepted the privacy notice "
                          "(--accept-privacy accepts it on the player's behalf)");
    std::cout << result.report.dump(2) << std::endl;
    return 0;
}

} // namespace app
