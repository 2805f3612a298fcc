// The score table in one SQLite file: WAL, so that boards read while posts are written; one
// connection writes, each reading thread borrows its own.
#include "server/common/SqliteCheckpointer.h"
#include "server/common/SqliteConnection.h"
#include "server/score/ConnectionPool.h"
#include "server/score/ScoreSql.h"
#include "server/score/ScoreStore.h"

namespace score {
namespace {

enum class Statement { postNew, postProfile, postBest, postRaces, world, country, race, begin, commit, rollback };
constexpr const char* kStatementTexts[] = {sql::kPostNew, sql::kPostProfile, sql::kPostBest, sql::kPostRaces,
                                           sql::kWorld,   sql::kCountry,     sql::kRace,     "BEGIN IMMEDIATE",
                                           "COMMIT",      "ROLLBACK"};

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
        // this process; the log is synced to disk at checkpoints, every 20000 pages (about
        // 5000 posts at a million rows): a checkpoint copies and syncs for tens of milliseconds,
        // at SQLite's usual 1000 pages far more often. They run beside the writes (below).
        writer_.Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                        // The pages a post touches stay in memory: at a million rows the default
                        // 2 MB would read most of them back from the file for every post.
                        "PRAGMA cache_size=-262144;");
        writer_.Execute(sql::Schema(sql::kSqlite));
        writer_.Prepare(kStatementTexts);
        readers_.Take(); // a reader opens now, so that a bad file is found at start
        checkpoints_ = std::make_unique<store::SqliteCheckpointer>(path, writer_, 20000);
    }

    void Apply(std::span<const ScoreRow> rows, std::int64_t nowMicros) override {
        checkpoints_->BeforeWrite();
        writer_.Transaction(Statement::begin, Statement::commit, Statement::rollback, [&] {
            for (const ScoreRow& row : rows) {
                writer_.Run(Statement::postNew, row.device, row.name, row.avatar, row.country, row.score, nowMicros,
                            row.win, row.lose, row.fail);
                if (writer_.Changes() > 0) continue;
                writer_.Run(Statement::postProfile, row.name, row.avatar, row.country, row.device);
                writer_.Run(Statement::postBest, row.score, nowMicros, row.device);
                writer_.Run(Statement::postRaces, row.win, row.lose, row.fail, row.device);
            }
        });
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
    std::unique_ptr<store::SqliteCheckpointer> checkpoints_; // declared last: stops first
};

} // namespace

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path) { return std::make_unique<SqliteScoreStore>(path); }

} // namespace score
