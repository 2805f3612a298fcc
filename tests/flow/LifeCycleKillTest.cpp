// A game killed the moment a run has ended: whatever the run earned is on disk already.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "core/Modules.h"
#include "engine/base/DateTime.h"
#include "engine/store/KeyValueStore.h"
#include "flow/RunLifeCycle.h"
#include "support/KilledChild.h"
#include "support/TempPath.h"

namespace {

// Taken before and after the kill, so the test can check gains rather than absolute amounts.
struct Totals {
    int coins, keys, boards, headStarts, boosters;
};

Totals Current() {
    // The values fill Totals by position, so their order must follow that of its fields.
    return {Modules::totalCoin, Modules::totalKey, Modules::totalSkis, Modules::totalHeadStart,
            Modules::totalScoreBooster};
}

// Loads a save as a fresh process would. The store must be set after the reset and before
// LoadDataSave. Modules::store is a bare pointer, so the caller has to hold the returned owner
// while the game state is in use.
std::unique_ptr<engine::KeyValueStore> OpenAndLoad(const std::filesystem::path& file) {
    auto store = engine::OpenSqliteStore(file);
    Modules::Reset();
    Modules::store = store.get();
    Modules::LoadDataSave();
    return store;
}

// The child: a run that collected coins and pickups ends, then the process waits to be killed.
[[noreturn]] void EndARunAndWait(const std::filesystem::path& file, int donePipe) {
    auto store = OpenAndLoad(file);
    Modules::coinPlayer = 37;
    Modules::totalKey += 2;
    Modules::totalSkis += 1;
    Modules::totalHeadStart += 1;
    Modules::totalScoreBooster += 3;
    RunLifeCycle::HandleGameOver();
    const char done = 1;
    // The byte tells the parent that HandleGameOver has returned. _exit runs no destructors, so a
    // failed write cannot save anything on its way out.
    if (write(donePipe, &done, 1) != 1) _exit(2);
    // pause returns after a handled signal, hence the loop.
    for (;;) pause();
}

TEST(LifeCycleKillTest, KilledRightAfterTheRunEndsKeepsItsCoinsAndPickups) {
    engine::SetFixedStart(engine::LocalDateTime{2026, 3, 7, 10, 30, 0});
    const std::filesystem::path folder = testsupport::UniqueTempPath("life-kill");
    std::filesystem::remove_all(folder);
    const std::filesystem::path file = folder / "save.db";
    Totals before{};
    {
        // This scope closes the parent's database before the child opens the same file.
        auto store = OpenAndLoad(file);
        Modules::totalCoin = 250;
        Modules::SaveCoin();
        Modules::totalKey = 4;
        Modules::SaveKey();
        before = Current();
    }

    ASSERT_TRUE(testsupport::KillChildAfterSignal([&](int done) { EndARunAndWait(file, done); }))
        << "the child's run did not end";

    auto store = OpenAndLoad(file);
    const Totals after = Current();
    EXPECT_EQ(after.coins, before.coins + 37);
    EXPECT_EQ(after.keys, before.keys + 2);
    EXPECT_EQ(after.boards, before.boards + 1);
    EXPECT_EQ(after.headStarts, before.headStarts + 1);
    EXPECT_EQ(after.boosters, before.boosters + 3);
    // The database is closed before its folder is removed.
    store.reset();
    Modules::Reset();
    engine::SetFixedStart(std::nullopt);
    std::filesystem::remove_all(folder);
}

} // namespace
