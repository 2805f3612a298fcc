#include "app/GameSession.h"

#include <iostream>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"

namespace app {
namespace {

// Headless runs start on a fixed local date, so reward timers replay exactly.
constexpr engine::LocalDateTime kHeadlessStartDate{2026, 6, 1, 12, 0, 0};

} // namespace

int RunSession(const SessionOptions& options) {
    engine::GameLoop::ResetClock();
    engine::GameRandom().Seed(options.seed);
    if (!options.headless) engine::log::Warn("this build has no window yet; running headless instead");
    engine::SetFixedStart(kHeadlessStartDate);

    std::unique_ptr<engine::KeyValueStore> store = engine::OpenSqliteStore(options.dataDir / "save.db");
    engine::Scene scene;

    engine::HeadlessGame game;
    game.state = [] { return std::string("menu"); };
    const engine::HeadlessResult result = engine::RunHeadless(scene, store.get(), options.headlessRun, game);
    if (!result.error.empty()) {
        engine::log::Error("{}", result.error);
        return 2;
    }
    std::cout << result.report.dump(2) << std::endl;
    return 0;
}

} // namespace app
