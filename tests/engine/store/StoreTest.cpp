/*
 * Checks the key-value store for what a game relies on: values read back at once, survive a close,
 * and are not lost or half saved when the file is locked, damaged or its writer is killed. Many
 * tests open a store in an inner scope, let the closing brace save it, and open the file again to
 * see what really reached the disk. One pair of helpers writes and checks the same sample for the
 * SQLite and the memory store. A raw SQLite connection plays the competing program, and a forked
 * child plays the process that dies.
 */
#include "support/LogCapture.h"
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a comparison with expected contents
// fails instead of throwing.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The stream is a temporary, so the bytes are written and the file
// closed before the function returns.
void WriteBytes(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Appends to the whole name, as SQLite does for its companions: store.db becomes store.db-wal.
// Replacing the extension would give a different file.
fs::path WithSuffix(const fs::path& file, std::string_view suffix) { return file.string() + std::string(suffix); }

using testsupport::LogCapture;

// A second SQLite connection, for making files the store must cope with.
class RawDatabase {
public:
    explicit RawDatabase(const fs::path& file) { sqlite3_open(file.c_str(), &connection_); }
    // Closing rolls back an open transaction and so drops its lock; the lock tests end their
    // blockade this way.
    ~RawDatabase() { sqlite3_close(connection_); }
    // A copy would close the same connection twice.
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;
    // Hands back SQLite's result code, so a test can make sure it really holds a lock before
    // relying on it.
    int Exec(const char* sql) { return sqlite3_exec(connection_, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* connection_ = nullptr;
};

// Keys and texts the store must keep byte for byte: multi-byte UTF-8, SQL quoting, a NUL.
const std::string kOddKey = "clé 'x'; DROP TABLE entries; --";
// Joined from pieces because a string built from one plain literal would end at the NUL.
const std::string kOddText = std::string("日本語 \"quoted\" ") + '\0' + "after nul";

// One of every kind of change; ExpectSample checks what they leave behind.
void WriteSample(KeyValueStore& store) {
    store.SetString("name", "Ana");
    store.SetInt("coins", 120);
    store.SetInt("lowest", INT_MIN);
    store.SetString("empty", "");
    // Two writes to one key before a flush: the later one must win, in memory and in the file.
    store.SetString("overwritten", "first");
    store.SetString("overwritten", "second");
    // The second write changes the type as well as the value, so the old number must not remain
    // readable.
    store.SetInt("retyped", 5);
    store.SetString("retyped", "five");
    store.SetString("deleted", "soon gone");
    // The key is written and deleted in the same batch, and the delete has to have the last word.
    store.DeleteKey("deleted");
    store.SetString(kOddKey, kOddText);
}

void ExpectSample(const KeyValueStore& store) {
    EXPECT_EQ(store.GetString("name"), "Ana");
    EXPECT_EQ(store.GetInt("coins"), 120);
    EXPECT_EQ(store.GetInt("lowest"), INT_MIN);
    // Empty text is a stored value, not a missing one, so the key exists and the fallback stays
    // unused.
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "fallback"), "");
    EXPECT_EQ(store.GetString("overwritten"), "second");
    EXPECT_EQ(store.GetString("retyped"), "five");
    EXPECT_EQ(store.GetString(kOddKey), kOddText);
    EXPECT_FALSE(store.HasKey("deleted"));
    EXPECT_EQ(store.GetString("deleted", "fallback"), "fallback");
    // A key holding the other type reads as the fallback.
    EXPECT_EQ(store.GetInt("name", -1), -1);
    EXPECT_EQ(store.GetInt("retyped", -1), -1);
    EXPECT_EQ(store.GetString("coins", "fallback"), "fallback");
}

// Each test gets a fresh folder, removed afterwards.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in the buffer it is given, so the pattern must be writable, and
        // the folder's name is taken from it after the call.
        std::string pattern = (fs::temp_directory_path() / "skyline-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

// The "saves" folder does not exist in a fresh test folder, so opening a store here also requires
// it to create the parent folder.
fs::path StoreFile(const fs::path& folder) { return folder / "saves" / "store.db"; }

TEST_F(StoreTest, WritesAreReadableAtOnceAndSurviveCloseAndReopen) {
    {
        auto store = OpenSqliteStore(StoreFile(folder_));
        WriteSample(*store);
        // Nothing has been flushed yet, so the checks that follow are answered with the changes
        // still waiting.
        EXPECT_TRUE(store->HasPendingWrites());
        ExpectSample(*store);
    } // closing flushes
    ExpectSample(*OpenSqliteStore(StoreFile(folder_)));
}

TEST_F(StoreTest, DeleteAllRemovesSavedValuesButKeepsLaterWritesOfTheSameFlush) {
    {
        auto store = OpenSqliteStore(StoreFile(folder_));
        WriteSample(*store);
        store->Flush();
        EXPECT_FALSE(store->HasPendingWrites());
        // The clearing and the write after it go out in one flush. If the flush applied them in
        // the other order, `after` would be wiped too.
        store->DeleteAll();
        store->SetInt("after", 7);
        // The file still holds the name at this point; the pending clearing has to hide it.
        EXPECT_FALSE(store->HasKey("name"));
        store->Flush();
    }
    auto store = OpenSqliteStore(StoreFile(folder_));
    EXPECT_FALSE(store->HasKey("name"));
    EXPECT_FALSE(store->HasKey(kOddKey));
    EXPECT_EQ(store->GetInt("after"), 7);
}

// Runs the same sample as the SQLite store, then checks that "pending" means a real difference,
// even where there is no file.
TEST(MemoryStore, KeepsTheSameSemanticsAndQueuesOnlyRealChanges) {
    auto store = OpenMemoryStore();
    WriteSample(*store);
    ExpectSample(*store);
    store->Flush();
    EXPECT_FALSE(store->HasPendingWrites());
    ExpectSample(*store);

    // Writing what is already there, or deleting what is not, leaves nothing to flush.
    store->SetInt("coins", 120);
    store->SetString("name", "Ana");
    store->DeleteKey("never written");
    EXPECT_FALSE(store->HasPendingWrites());

    store->DeleteAll();
    EXPECT_TRUE(store->HasPendingWrites());
    EXPECT_FALSE(store->HasKey("coins"));
    store->Flush();
    // The store is already empty, so clearing it again changes nothing and queues nothing.
    store->DeleteAll();
    EXPECT_FALSE(store->HasPendingWrites());
}

TEST_F(StoreTest, RefusesOversizedKeysAndTextsButTakesTheLimitsThemselves) {
    const std::string longestKey(kStoreMaxKeyBytes, 'k');
    const std::string largestText(kStoreMaxValueBytes, 't');
    {
        auto store = OpenSqliteStore(StoreFile(folder_));
        store->SetString("kept", "old");
        store->Flush();
        // One byte over the limit. The call is ignored as a whole: no key appears and nothing is
        // left to flush.
        store->SetString(longestKey + "k", "x");
        store->SetInt(longestKey + "k", 1);
        // A refused text must leave the earlier value in place rather than cut the new one short
        // or delete the key.
        store->SetString("kept", largestText + "t");
        EXPECT_FALSE(store->HasPendingWrites());
        EXPECT_FALSE(store->HasKey(longestKey + "k"));
        EXPECT_EQ(store->GetString("kept"), "old");
        // Exactly at both limits, which must still be accepted and survive the reopening below.
        store->SetString(longestKey, largestText);
    }
    auto store = OpenSqliteStore(StoreFile(folder_));
    EXPECT_EQ(store->GetString(longestKey), largestText);
    EXPECT_EQ(store->GetString("kept"), "old");
}

TEST_F(StoreTest, FailedFlushKeepsWritesPendingAndLogsOnceUntilALaterFlushSaves) {
    const fs::path file = StoreFile(folder_);
    auto store = OpenSqliteStore(file);
    store->SetInt("coins", 1);
    store->Flush();
    {
        LogCapture log;
        RawDatabase other(file);
        ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK); // holds the write lock
        store->SetInt("coins", 2);
        store->SetString("coins twin", "2");
        store->Flush();
        // A second failure in a row must not add a second log line, or a long lock would flood the
        // log.
        store->Flush();
        EXPECT_TRUE(store->HasPendingWrites());
        // Reads give the newest value although the file still holds 1.
        EXPECT_EQ(store->GetInt("coins"), 2);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(store->SavingFails());
    }
    // The lock is gone, but the next attempt waits for its moment; a later flush saves.
    store->Flush();
    EXPECT_TRUE(store->HasPendingWrites());
    // Longer than the pause the store takes after these failed attempts, so the next flush really
    // tries again.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    store->Flush();
    EXPECT_FALSE(store->HasPendingWrites());
    EXPECT_FALSE(store->SavingFails());
    // Closes the first store before the next one opens. Assigning directly would open the new
    // store while the old one still had the file.
    store.reset();
    store = OpenSqliteStore(file);
    EXPECT_EQ(store->GetInt("coins"), 2);
    EXPECT_EQ(store->GetString("coins twin"), "2");
}

TEST_F(StoreTest, ALockedFileNeverStallsAFrameAndClosingTriesOnceMore) {
    const fs::path file = StoreFile(folder_);
    auto store = OpenSqliteStore(file);
    auto other = std::make_unique<RawDatabase>(file);
    ASSERT_EQ(other->Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    // A frame writes and flushes; a hundred frames under the lock must not each wait for it
    // (a waiting flush took a tenth of a second a frame).
    const auto start = std::chrono::steady_clock::now();
    // If each flush waited a tenth of a second, the loop would take about ten seconds, far over
    // the limit of two.
    for (int frame = 0; frame < 100; ++frame) {
        store->SetInt("coins", frame);
        store->Flush();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_TRUE(store->HasPendingWrites());
    // The lock must go first, so that the one last attempt made on closing can succeed.
    other.reset();
    store.reset();  // closing saves what is pending, back-off or not
    EXPECT_EQ(OpenSqliteStore(file)->GetInt("coins"), 99);
}

// Run in a child process: writes pairs of equal values from number `first` on (and
// overwrites one shared pair), flushing after each pair and then reporting its number
// through `reportFd`.
[[noreturn]] void WritePairsUntilKilled(const fs::path& file, int first, int reportFd) {
    auto store = OpenSqliteStore(file);
    // The upper bound only keeps an abandoned child from running on for ever; normally the kill
    // comes long before.
    for (int i = first; i < first + 1'000'000; ++i) {
        const std::string key = "key_" + std::to_string(i);
        store->SetInt(key, i);
        store->SetInt(key + "mh", i);
        store->SetInt("latest", i);
        store->SetInt("latestmh", i);
        store->Flush();
        // Reported only after Flush has returned, so a number that reaches the parent stands for a
        // pair the store claims to have saved. Writes this small go into a pipe whole, so the
        // parent never reads half a number.
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) break;
    }
    // Leaves without running destructors or exit handlers, so the child neither saves on closing
    // nor carries on as a second copy of the test program.
    _exit(0);
}

// Lets a child writer report `count` flushed pairs, waits `delay`, and kills it. Returns the
// number of the last pair it reported flushed.
int RunWriterAndKill(const fs::path& file, int first, int count, std::chrono::microseconds delay) {
    int report[2];
    if (pipe(report) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        WritePairsUntilKilled(file, first, report[1]);
    }
    // The parent must give up its copy of the write end, or the last reading loop would wait for
    // ever instead of seeing the end of the pipe once the child is dead.
    close(report[1]);
    // Means "nothing reported yet", and is also the result if the fork fails.
    int lastFlushed = first - 1;
    int number = 0;
    // With `first` 40 and `count` 40 the loop stops at number 79, since 79 - 40 + 1 is 40. It also
    // ends if the child closes the pipe early.
    while (child > 0 && lastFlushed - first + 1 < count && read(report[0], &number, sizeof number) == sizeof number) {
        lastFlushed = number;
    }
    if (child > 0) {
        std::this_thread::sleep_for(delay);
        // SIGKILL cannot be caught, so the writer gets no chance to tidy up.
        kill(child, SIGKILL);
        // Waits until the child is really gone, which also frees its hold on the file before the
        // caller opens it.
        waitpid(child, nullptr, 0);
    }
    while (read(report[0], &number, sizeof number) == sizeof number) lastFlushed = number; // sent before dying
    close(report[0]);
    return lastFlushed;
}

TEST_F(StoreTest, KilledWriterLosesNoFlushedPairAndNeverSplitsOne) {
    constexpr int kRounds = 8;
    constexpr int kPairsPerRound = 40;
    const fs::path file = StoreFile(folder_);
    // Makes the first round start at pair 0; later rounds continue after the last reported pair in
    // the same file.
    int lastFlushed = -1;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // Varying the delay before the kill spreads the kills over every moment of a flush.
        const int first = lastFlushed + 1;
        // The delays run from 0 to 259 microseconds over the eight rounds.
        lastFlushed = RunWriterAndKill(file, first, kPairsPerRound, std::chrono::microseconds(round * 37));
        ASSERT_GE(lastFlushed, first + kPairsPerRound - 1);

        auto store = OpenSqliteStore(file);
        // A file left by a killed writer must open as it is, not be taken for a damaged one and
        // replaced by an empty store.
        EXPECT_FALSE(fs::exists(WithSuffix(file, ".corrupt-1")));
        // Starts at 0 each round, so a later kill must not harm pairs saved in earlier rounds
        // either.
        for (int i = 0; i <= lastFlushed; ++i) {
            const std::string key = "key_" + std::to_string(i);
            ASSERT_EQ(store->GetInt(key, -1), i) << key;
            ASSERT_EQ(store->GetInt(key + "mh", -1), i) << key;
        }
        // The pair in flight when the kill landed is there whole or not at all.
        const std::string inFlight = "key_" + std::to_string(lastFlushed + 1);
        EXPECT_EQ(store->HasKey(inFlight), store->HasKey(inFlight + "mh"));
        EXPECT_EQ(store->GetInt(inFlight, -1), store->GetInt(inFlight + "mh", -1));
        // May be one ahead of the last report, when the kill fell between the flush and the
        // report.
        EXPECT_GE(store->GetInt("latest", -1), lastFlushed);
        // The fallbacks differ on purpose: with equal ones, two missing keys would pass as a
        // matching pair.
        EXPECT_EQ(store->GetInt("latest", -1), store->GetInt("latestmh", -2));
    }
}

// The same bytes on each run, starting with 11, so they cannot begin with SQLite's header text.
std::string GarbageBytes() {
    std::string bytes;
    for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 37 + 11) % 251);
    return bytes;
}

// The file of a real store with enough values to span several pages, cut short.
std::string TruncatedStoreBytes(const fs::path& scratch) {
    {
        auto store = OpenSqliteStore(scratch);
        for (int i = 0; i < 300; ++i) store->SetString("key_" + std::to_string(i), std::string(100, 'v'));
    }
    // Read only after the store has closed. The 300 values hold 30,000 bytes, so keeping half the
    // file cuts away whole pages.
    const std::string bytes = ReadBytes(scratch);
    return bytes.substr(0, bytes.size() / 2);
}

std::string OtherShapeBytes(const fs::path& scratch) {
    // A sound database whose `entries` table has the wrong columns. The temporary connection
    // closes at the end of this statement, so the file is complete when it is read.
    RawDatabase(scratch).Exec("CREATE TABLE entries(key TEXT, value BLOB); INSERT INTO entries VALUES('coins', x'01')");
    return ReadBytes(scratch);
}

TEST_F(StoreTest, UnreadableFileIsMovedAsideWithItsCompanionAndAFreshStoreStarts) {
    // The order matters: the truncated store creates the "scratch" folder, which the last case
    // needs because SQLite does not create folders. The header case passes its length, since its
    // text contains a NUL.
    const std::pair<const char*, std::string> cases[] = {
        {"garbage", GarbageBytes()},
        {"truncated header", std::string("SQLite format 3\0\x10\x00\x01", 19)},
        {"truncated store", TruncatedStoreBytes(folder_ / "scratch" / "full.db")},
        {"table of another shape", OtherShapeBytes(folder_ / "scratch" / "other.db")},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const fs::path file = StoreFile(folder_ / name);
        WriteBytes(file, bytes);
        WriteBytes(WithSuffix(file, "-wal"), "stale companion");
        const fs::path aside = WithSuffix(file, ".corrupt-1");
        {
            LogCapture log;
            auto store = OpenSqliteStore(file);
            // A single line must tell the whole story: which file was unreadable and where it
            // went.
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_NE(log.Lines()[0].find(file.string() + ":"), std::string::npos) << log.Lines()[0];
            EXPECT_NE(log.Lines()[0].find(aside.string()), std::string::npos) << log.Lines()[0];
            // The table of another shape does contain a "coins" row, which must not show through
            // in the fresh store.
            EXPECT_FALSE(store->HasKey("coins"));
            store->SetInt("coins", 9);
        }
        EXPECT_EQ(ReadBytes(aside), bytes);
        // The companion moves along under the new name; left behind, it would lie beside a fresh
        // store it does not belong to.
        EXPECT_EQ(ReadBytes(WithSuffix(aside, "-wal")), "stale companion");
        EXPECT_EQ(OpenSqliteStore(file)->GetInt("coins"), 9);
    }
}

TEST_F(StoreTest, MovingAsideNeverOverwritesAnEarlierAsideFile) {
    const fs::path file = StoreFile(folder_);
    WriteBytes(file, "first garbage");
    // Opened and closed at once, which moves the garbage to .corrupt-1 and leaves a new store in
    // its place.
    OpenSqliteStore(file);
    // Only a companion name of number 2 is taken, yet the whole number must be skipped, so the
    // second garbage goes to number 3.
    WriteBytes(WithSuffix(file, ".corrupt-2-shm"), "someone else's file");
    WriteBytes(file, "second garbage");
    OpenSqliteStore(file)->SetInt("coins", 1);

    EXPECT_EQ(ReadBytes(WithSuffix(file, ".corrupt-1")), "first garbage");
    EXPECT_EQ(ReadBytes(WithSuffix(file, ".corrupt-2-shm")), "someone else's file");
    EXPECT_EQ(ReadBytes(WithSuffix(file, ".corrupt-3")), "second garbage");
    EXPECT_EQ(OpenSqliteStore(file)->GetInt("coins"), 1);
}

TEST_F(StoreTest, UnusablePathKeepsValuesInMemoryAndTouchesNothing) {
    const fs::path fileInTheWay = folder_ / "blocker";
    WriteBytes(fileInTheWay, "not a folder");
    const fs::path folderInTheWay = folder_ / "folder.db";
    fs::create_directories(folderInTheWay);

    // Two ways a path can be unusable: its parent is a file, or the path itself is a folder.
    // Neither is a damaged store, so nothing may be moved aside.
    for (const fs::path& path : {fileInTheWay / "store.db", folderInTheWay}) {
        SCOPED_TRACE(path.string());
        LogCapture log;
        auto store = OpenSqliteStore(path);
        store->SetInt("coins", 3);
        store->Flush();
        EXPECT_EQ(store->GetInt("coins"), 3);
        // Without a file behind it a flush still counts as done, so the game does not see writes
        // pending for ever.
        EXPECT_FALSE(store->HasPendingWrites());
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    EXPECT_EQ(ReadBytes(fileInTheWay), "not a folder");
    EXPECT_TRUE(fs::is_directory(folderInTheWay));
    EXPECT_FALSE(fs::exists(WithSuffix(folderInTheWay, ".corrupt-1")));
}

} // namespace
} // namespace engine
