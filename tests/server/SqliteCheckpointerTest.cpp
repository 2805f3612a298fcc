// Checkpoints beside the writer: the log starts again from its beginning instead of growing
// with every commit, while a reader reads now and then, and every committed row is in the file.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "server/common/SqliteCheckpointer.h"
#include "server/common/SqliteConnection.h"

namespace {

enum class Sql { add, begin, commit, count, last };
constexpr const char* kTexts[] = {"INSERT INTO pages (id, filler) VALUES ($1, $2)", "BEGIN IMMEDIATE", "COMMIT",
                                  "SELECT count(*) FROM pages", "SELECT coalesce(max(id), 0) FROM pages"};

std::int64_t One(store::SqliteConnection& connection, Sql query) {
    std::int64_t value = -1;
    connection.Query(query, [&](sqlite3_stmt* row) { value = store::ColumnInt(row, 0); });
    return value;
}

TEST(SqliteCheckpointer, TheLogStartsOverWhileBoardsAreReadAndNoCommitIsLost) {
    const auto dir = std::filesystem::temp_directory_path() / ("checkpointer-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "pages.db").string();
    constexpr int kCommits = 2000, kRowsPerCommit = 3;
    {
        store::SqliteConnection writer(path);
        writer.Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                       "CREATE TABLE pages (id INTEGER PRIMARY KEY, filler BLOB NOT NULL);");
        writer.Prepare(kTexts);
        store::SqliteCheckpointer checkpoints(path, writer, 100);

        std::atomic<bool> writing{true};
        std::thread reader([&] {
            store::SqliteConnection connection(path);
            connection.Prepare(kTexts);
            while (writing) { // a board now and then
                EXPECT_GE(One(connection, Sql::last), 0);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        const std::string filler(3000, 'x'); // about a page a row
        std::uintmax_t largestLog = 0;
        for (int commit = 0; commit < kCommits; ++commit) {
            checkpoints.BeforeWrite();
            writer.Run(Sql::begin);
            for (int row = 0; row < kRowsPerCommit; ++row)
                writer.Run(Sql::add, std::int64_t{commit * kRowsPerCommit + row}, store::SqliteConnection::Blob{filler});
            writer.Run(Sql::commit);
            largestLog = std::max(largestLog, std::filesystem::file_size(path + "-wal"));
        }
        writing = false;
        reader.join();
        // Written without ever starting over, the log would hold every page of every commit:
        // above 6000 pages. Starting over, it holds what the writer adds while a checkpoint runs.
        EXPECT_LT(largestLog, 3000u * 4096u);
    }
    store::SqliteConnection fresh(path);
    fresh.Prepare(kTexts);
    EXPECT_EQ(One(fresh, Sql::count), kCommits * kRowsPerCommit);
    std::filesystem::remove_all(dir);
}

} // namespace
