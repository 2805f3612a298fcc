// A process killed in the middle of a burst of saves: after reopening, every saved value
// verifies against its twin and reads either as one of the values written, never as the
// default it would fall back to.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/KilledChild.h"
#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "engine/store/KeyValueStore.h"

namespace {

// Coins count up from 1; the track codes carry the same number, so a mismatch between the
// two keys' generations would also show.
std::string CodesFor(int n) { return "A" + std::to_string(n) + ";B" + std::to_string(n) + ";C" + std::to_string(n); }

void SaveGeneration(int n) {
    Modules::totalCoin = n;
    Modules::SaveCoin();
    Modules::listCodeTerrain = CodesFor(n);
    Modules::SaveCodeRunTerrain();
}

void OpenAndLoad(std::unique_ptr<engine::KeyValueStore>& store, const std::filesystem::path& file) {
    store.reset();
    store = engine::OpenSqliteStore(file);
    Modules::Reset();
    Modules::store = store.get();
    Modules::LoadDataSave();
}

// Runs in the child: saves generation after generation until killed.
[[noreturn]] void SaveUntilKilled(const std::filesystem::path& file, int readyPipe) {
    std::unique_ptr<engine::KeyValueStore> store;
    OpenAndLoad(store, file);
    const char ready = 1;
    if (write(readyPipe, &ready, 1) != 1) _exit(2);
    for (int n = 2;; ++n) SaveGeneration(n);
}

TEST(SaveKillTest, KilledMidSaveEveryValueReadsOldOrNewNeverDefault) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("skyline-core-kill-" + std::to_string(getpid()));
    const std::filesystem::path file = folder / "save.db";
    int highest = 1;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        {
            std::unique_ptr<engine::KeyValueStore> store;
            OpenAndLoad(store, file);
            SaveGeneration(1);
        }
        Modules::Reset();

        ASSERT_TRUE(testsupport::KillChildAfterSignal([&](int ready) { SaveUntilKilled(file, ready); },
                                                     std::chrono::milliseconds(2 + 3 * round)))
            << "the saving child did not start";

        std::unique_ptr<engine::KeyValueStore> store;
        OpenAndLoad(store, file);
        const std::string coins = store->GetString("SaveCoin");
        EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), coins) << "the coin value lost its twin";
        EXPECT_GE(Modules::totalCoin, 1) << "coins fell back to the default";
        const int codes = std::stoi(Modules::listCodeTerrain.empty() ? "0" : Modules::listCodeTerrain.substr(1));
        EXPECT_EQ(Modules::listCodeTerrain, CodesFor(codes)) << "the track codes lost their twin";
        // The codes are saved after the coins: the same generation, or the one before.
        EXPECT_TRUE(codes == Modules::totalCoin || codes == Modules::totalCoin - 1)
            << "coins " << Modules::totalCoin << ", codes " << codes;
        highest = std::max(highest, Modules::totalCoin);
        store.reset();
        Modules::Reset();
    }
    EXPECT_GT(highest, 1) << "the child was never killed in the middle of its saves";
    std::filesystem::remove_all(folder);
}

} // namespace
