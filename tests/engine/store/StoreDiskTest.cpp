// The store on a disk that fills up, and the data folder's lock. The full disk is a small
// tmpfs mounted for the test (it needs the right to mount; without it the tests skip).
#include "engine/store/FolderLock.h"
#include "engine/store/KeyValueStore.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A folder on a 256 KiB tmpfs of its own, unmounted at the end.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/skyline-disk-XXXXXX";
        folder_ = mkdtemp(pattern);
        if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=256k") != 0) {
            fs::remove(folder_);
            GTEST_SKIP() << "cannot mount a small tmpfs here";
        }
        mounted_ = true;
    }
    void TearDown() override {
        if (mounted_) umount(folder_.c_str());
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    // Fills what is left of the disk.
    void Fill() {
        std::ofstream out(folder_ / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    void Free() { fs::remove(folder_ / "filler"); }
    fs::path File() const { return folder_ / "save.db"; }
    static void WaitForRetry() { std::this_thread::sleep_for(std::chrono::milliseconds(600)); }

    fs::path folder_;
    bool mounted_ = false;
};

TEST_F(FullDisk, AStoreOnAFullDiskIsReadAndSavesOnceThereIsRoomAgain) {
    OpenSqliteStore(File())->SetInt("coins", 120);  // closing saves it
    fs::remove(File().string() + "-wal");
    fs::remove(File().string() + "-shm");
    Fill();
    testsupport::LogCapture log;
    auto store = OpenSqliteStore(File());
    EXPECT_EQ(store->GetInt("coins"), 120);  // the intact store, not the defaults
    store->SetInt("coins", 150);
    store->Flush();
    EXPECT_TRUE(store->SavingFails());
    Free();
    WaitForRetry();
    store->Flush();
    EXPECT_FALSE(store->SavingFails());
    store.reset();
    EXPECT_EQ(OpenSqliteStore(File())->GetInt("coins"), 150);
}

TEST_F(FullDisk, ADiskThatFillsWhilePlayingKeepsTheChangesUntilThereIsRoom) {
    auto store = OpenSqliteStore(File());
    store->SetInt("coins", 1);
    store->Flush();
    Fill();
    testsupport::LogCapture log;
    for (int i = 0; i < 50; ++i) {
        store->SetString("key" + std::to_string(i), std::string(500, 'c'));
        store->Flush();
    }
    store->SetInt("coins", 2);
    store->Flush();
    EXPECT_TRUE(store->HasPendingWrites());
    Free();
    store.reset();  // the close saves what waited
    auto reopened = OpenSqliteStore(File());
    EXPECT_EQ(reopened->GetInt("coins"), 2);
    EXPECT_EQ(reopened->GetString("key49").size(), 500u);
}

TEST_F(FullDisk, ANearlyFullDiskStillSavesBecauseTheLogIsEmptiedIntoTheFile) {
    auto store = OpenSqliteStore(File());
    Fill();
    Free();
    // Leave room for the file to grow by a little, never for a log of every save since open.
    {
        std::ofstream out(folder_ / "filler", std::ios::binary);
        out << std::string(256 * 1024 - 96 * 1024, 'x');
    }
    for (int i = 0; i < 400; ++i) {
        store->SetInt("coins", i);
        store->SetString("note", std::string(200, static_cast<char>('a' + i % 26)));
        store->Flush();
        ASSERT_FALSE(store->SavingFails()) << "save " << i;
    }
}

TEST(FolderLock, ASecondHolderOfTheSameFolderIsTurnedAwayUntilTheFirstLetsGo) {
    char pattern[] = "/tmp/skyline-lock-XXXXXX";
    const fs::path folder = mkdtemp(pattern);
    bool taken = true;
    std::string why;
    auto first = FolderLock::Take(folder / "data", taken, why);
    ASSERT_TRUE(first) << why;
    EXPECT_FALSE(taken);
    EXPECT_FALSE(FolderLock::Take(folder / "data", taken, why));
    EXPECT_TRUE(taken);
    first.reset();
    EXPECT_TRUE(FolderLock::Take(folder / "data", taken, why));
    fs::remove_all(folder);
}

} // namespace
} // namespace engine
