// The score table in one SQLite file: WAL, so that boards read while posts are written; one
// connection writes, each reading thread borrows its own.
#include "server/common/SqliteConnection.h"
#include "server/score/ConnectionPool.h"
#include "server/score/ScoreSql.h"
#include "server/score/ScoreStore.h"

namespace score {
namespace {

enum class Statement { post, world, country, race, begin, commit, rollback };
constexpr const char* kStatementTexts[] = {sql::kPost, sql::kWorld, sql::kCountry, sql::kRace,
                                           "BEGIN IMMEDIATE", "COMMIT", "ROLLBACK"};

using store::ColumnText;
using store::SqliteConnection;

class SqliteScoreStore final : public ScoreStore {
public:
    explicit SqliteScoreStore(const std::string& path)
        : writer_(path), readers_([path] {
              auto connection = std::make_unique<SqliteConnection>(path);
              connection->Prepare(kStatementTexts);
              return connection;
          }) {
        // A commit is in the file's write-ahead log when it returns, safe from a crash of
        // this process; the log is synced to disk at checkpoints. The writer checkpoints
        // every 20000 pages (about 5000 posts): a sync costs milliseconds, and at SQLite's
        // usual 1000 pages it would cost most of the time of every post. (A checkpoint that
        // runs beside the writes never catches up with them, and the log would grow without end.)
        writer_.Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=20000;");
        writer_.Execute(sql::Schema(sql::kSqlite));
        writer_.Prepare(kStatementTexts);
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
            rows.push_back({ColumnText(statement, 0), ColumnText(statement, 1), store::ColumnInt(statement, 2)});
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
