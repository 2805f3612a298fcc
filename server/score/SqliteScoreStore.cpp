// The score table in one SQLite file: WAL, so that boards read while posts are written; one
// connection writes, each reading thread borrows its own.
#include <sqlite3.h>

#include <array>

#include "server/score/ConnectionPool.h"
#include "server/score/ScoreSql.h"
#include "server/score/ScoreStore.h"

namespace score {
namespace {

enum class Statement { post, world, country, race, begin, commit, rollback };
constexpr int kStatements = 7;

class SqliteConnection {
public:
    explicit SqliteConnection(const std::string& path) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw StoreError("sqlite open: " + message);
        }
        sqlite3_busy_timeout(db_, 5000);
        sqlite3_extended_result_codes(db_, 1);
    }
    ~SqliteConnection() {
        for (sqlite3_stmt* statement : statements_) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Fixed statement texts of ours only (the schema, pragmas).
    void Execute(const std::string& text) {
        if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail("setup");
    }

    void Prepare() {
        const char* texts[kStatements] = {sql::kPost, sql::kWorld, sql::kCountry, sql::kRace,
                                             "BEGIN IMMEDIATE", "COMMIT", "ROLLBACK"};
        for (int i = 0; i < kStatements; ++i)
            if (sqlite3_prepare_v3(db_, texts[i], -1, SQLITE_PREPARE_PERSISTENT, &statements_[i], nullptr) != SQLITE_OK)
                Fail("prepare");
    }

    // Binds `values` (texts or integers, in parameter order) and runs the statement,
    // calling `row` for each result row.
    template <typename OnRow, typename... Values>
    void Query(Statement which, OnRow&& row, const Values&... values) {
        sqlite3_stmt* statement = statements_[static_cast<int>(which)];
        int index = 0;
        (Bind(statement, ++index, values), ...);
        int status = SQLITE_ROW;
        while ((status = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (status != SQLITE_DONE) Fail("step");
    }
    template <typename... Values> void Run(Statement which, const Values&... values) {
        Query(which, [](sqlite3_stmt*) {}, values...);
    }

    [[noreturn]] void Fail(const char* step) const {
        throw StoreError(std::string("sqlite ") + step + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
    }

private:
    static void Bind(sqlite3_stmt* statement, int index, const std::string& text) {
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    static void Bind(sqlite3_stmt* statement, int index, std::string_view text) {
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    static void Bind(sqlite3_stmt* statement, int index, std::int64_t value) { sqlite3_bind_int64(statement, index, value); }
    static void Bind(sqlite3_stmt* statement, int index, int value) { sqlite3_bind_int64(statement, index, value); }

    sqlite3* db_ = nullptr;
    std::array<sqlite3_stmt*, kStatements> statements_{};
};

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

class SqliteScoreStore final : public ScoreStore {
public:
    explicit SqliteScoreStore(const std::string& path)
        : writer_(path), readers_([path] {
              auto connection = std::make_unique<SqliteConnection>(path);
              connection->Prepare();
              return connection;
          }) {
        // A commit is in the file's write-ahead log when it returns, safe from a crash of
        // this process; the log is synced to disk at checkpoints. The writer checkpoints
        // every 20000 pages (about 5000 posts): a sync costs milliseconds, and at SQLite's
        // usual 1000 pages it would cost most of the time of every post. (A checkpoint that
        // runs beside the writes never catches up with them, and the log would grow without end.)
        writer_.Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=20000;");
        writer_.Execute(sql::Schema(sql::kSqlite));
        writer_.Prepare();
        readers_.Take(); // a reader opens now, so that a bad file is found at start
    }

    void Apply(std::span<const ScoreRow> rows, std::int64_t nowMicros) override {
        writer_.Run(Statement::begin);
        try {
            for (const ScoreRow& row : rows)
                writer_.Run(Statement::post, row.device, row.name, row.avatar, row.country, row.score, nowMicros, row.win,
                            row.lose, row.fail);
            writer_.Run(Statement::commit);
        } catch (const StoreError&) {
            try {
                writer_.Run(Statement::rollback);
            } catch (const StoreError&) {
                // The transaction may already be gone; the next BEGIN says if it is not.
            }
            throw;
        }
    }

    std::vector<BoardRow> Read(Board board, std::string_view country, int limit) override {
        auto reader = readers_.Take();
        std::vector<BoardRow> rows;
        const auto collect = [&](sqlite3_stmt* statement) {
            rows.push_back({ColumnText(statement, 0), ColumnText(statement, 1), sqlite3_column_int64(statement, 2)});
        };
        if (board == Board::country)
            reader->Query(Statement::country, collect, country, limit);
        else
            reader->Query(board == Board::world ? Statement::world : Statement::race, collect, limit);
        return rows;
    }

private:
    SqliteConnection writer_;
    ConnectionPool<SqliteConnection> readers_;
};

} // namespace

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path) { return std::make_unique<SqliteScoreStore>(path); }

} // namespace score
