#pragma once
// One SQLite connection and its prepared statements, for our servers' stores. Requests never
// reach SQL text: a store names its statements once, by a small enum, and binds every value.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server/common/StoreError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace store {

class SqliteConnection {
public:
    // Opens (creating when missing) the file or file: URI; throws Error.
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Fixed statement texts of ours only (the schema, pragmas).
    void Execute(const std::string& text);

    // Prepares `texts`; statement i is then run as Query(i, ...) (an enum of the store's).
    void Prepare(std::span<const char* const> texts);

    // A null value to bind.
    struct Null {};
    // Blobs are bound from this, texts from strings.
    struct Blob {
        std::string_view bytes;
    };

    // Binds `values` (texts, blobs, integers, Null, in parameter order) and runs statement
    // `which`, calling `row` for each result row.
    template <typename Which, typename OnRow, typename... Values>
    void Query(Which which, OnRow&& row, const Values&... values) {
        sqlite3_stmt* statement = statements_.at(static_cast<std::size_t>(which));
        int index = 0;
        (Bind(statement, ++index, values), ...);
        Step(statement, [&] { row(statement); });
    }
    template <typename Which, typename... Values> void Run(Which which, const Values&... values) {
        Query(which, [](sqlite3_stmt*) {}, values...);
    }

    // Runs `work` between the store's prepared BEGIN and COMMIT; when it throws, rolls back
    // and throws on.
    template <typename Which, typename Work> void Transaction(Which begin, Which commit, Which rollback, Work&& work) {
        Run(begin);
        try {
            work();
            Run(commit);
        } catch (const Error&) {
            try {
                Run(rollback);
            } catch (const Error&) {
                // The transaction may already be gone; the next BEGIN says if it is not.
            }
            throw;
        }
    }

    // Rows changed by the last statement run.
    int Changes() const;

    // Calls `committed` after each commit of this connection with the length of the
    // write-ahead log in pages. This connection then leaves checkpoints to its owner.
    void OnCommit(std::function<void(int pages)> committed);
    // Copies what it can of the write-ahead log into the database without waiting for other
    // connections (a passive checkpoint); returns the pages in the log and those copied so far.
    // Once all are copied, the next write starts the log again from its beginning.
    std::pair<int, int> Checkpoint();

    [[noreturn]] void Fail(const char* step) const;

private:
    template <typename OnRow> void Step(sqlite3_stmt* statement, OnRow&& row) {
        int status = 0;
        while ((status = StepOnce(statement)) == kRow) row();
        Reset(statement);
        if (status != kDone) Fail("step");
    }
    static int StepOnce(sqlite3_stmt* statement);
    static void Reset(sqlite3_stmt* statement);
    static const int kRow;
    static const int kDone;

    static void Bind(sqlite3_stmt* statement, int index, std::string_view text);
    static void Bind(sqlite3_stmt* statement, int index, const std::string& text) {
        Bind(statement, index, std::string_view(text));
    }
    static void Bind(sqlite3_stmt* statement, int index, Blob blob);
    static void Bind(sqlite3_stmt* statement, int index, std::int64_t value);
    static void Bind(sqlite3_stmt* statement, int index, int value) { Bind(statement, index, std::int64_t{value}); }
    static void Bind(sqlite3_stmt* statement, int index, Null);

    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
    std::function<void(int)> committed_;
};

// Column readers for the rows a Query hands out.
std::string ColumnText(sqlite3_stmt* statement, int column);
std::int64_t ColumnInt(sqlite3_stmt* statement, int column);
bool ColumnIsNull(sqlite3_stmt* statement, int column);

} // namespace store
