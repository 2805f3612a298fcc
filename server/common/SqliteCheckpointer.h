#pragma once
// Checkpoints of an SQLite file in WAL mode on a thread of their own. A checkpoint copies the
// pages of the write-ahead log into the database and syncs both files; run by the writer, as
// SQLite does by default, every commit behind it waits for that. Here a thread copies while
// the writer goes on, and the writer copies only the last few pages itself (between two
// transactions), so that its next write starts the log from the beginning again: the log
// never grows without end.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "server/common/SqliteConnection.h"

namespace store {

class SqliteCheckpointer {
public:
    // Checkpoints `path` once the log of `writer` (a connection to it) holds `pages` pages.
    SqliteCheckpointer(const std::string& path, SqliteConnection& writer, int pages);
    ~SqliteCheckpointer();
    SqliteCheckpointer(const SqliteCheckpointer&) = delete;
    SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

    // On the writer's thread, outside a transaction: copies what the thread left.
    void BeforeWrite();

private:
    void Run();

    SqliteConnection own_;
    SqliteConnection& writer_;
    const int pages_;
    std::mutex mutex_;
    std::condition_variable wake_;
    int logPages_ = 0;     // the log's length after the writer's last commit
    bool tailDue_ = false; // the thread copied most of the log; the writer copies the rest
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace store
