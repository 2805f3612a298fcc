// The verification queue in the score server's SQLite file: one connection writes (the
// server's record posts and its one verifier take turns), each board reader borrows its own.
#include <mutex>

#include "server/common/SqliteConnection.h"
#include "server/score/ConnectionPool.h"
#include "server/score/VerifySql.h"

namespace score {
namespace {

// The order is that of texts_ in the constructor below, ten of each, so a new statement takes the
// same position in both and the array grows with it.
enum class Statement { enqueue, giveUp, take, finish, raise, world, country, begin, commit, rollback };

using store::ColumnInt;
using store::ColumnText;
using store::SqliteConnection;

class SqliteVerifyStore final : public VerifyStore {
public:
    // texts_ keeps a pointer into take_, so take_ has to be initialised first, which the order of
    // the members ensures. The lambda given to the pool reads texts_ through this, so texts_ must
    // stay as it is while readers can still be opened.
    explicit SqliteVerifyStore(const std::string& path)
        : take_(verify_sql::Take(verify_sql::kSqlite)),
          texts_{verify_sql::kEnqueue, verify_sql::kGiveUp, take_.c_str(), verify_sql::kFinish, verify_sql::kRaise,
                 verify_sql::kWorld, verify_sql::kCountry, "BEGIN IMMEDIATE", "COMMIT", "ROLLBACK"},
          writer_(path), readers_([this, path] {
              auto connection = std::make_unique<SqliteConnection>(path);
              connection->Prepare(texts_);
              return connection;
          }) {
        writer_.Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
        writer_.Execute(sql::Schema(sql::kSqlite)); // the boards join the score rows
        writer_.Execute(verify_sql::Schema(verify_sql::kSqlite));
        // Preparing needs the tables to exist, so it follows both schemas.
        writer_.Prepare(texts_);
    }

    std::int64_t Enqueue(std::string_view device, std::int64_t claim, std::string_view record,
                         std::int64_t nowMicros) override {
        std::lock_guard lock(mutex_);
        std::int64_t job = 0;
        // A single statement is its own transaction, so there is no begin or commit here. The job
        // number comes back as a result row; job stays 0 if there is none.
        writer_.Query(
            Statement::enqueue, [&](sqlite3_stmt* row) { job = ColumnInt(row, 0); }, device, claim,
            SqliteConnection::Blob{record}, nowMicros);
        return job;
    }

    std::optional<Job> Take(std::string_view worker, std::int64_t nowMicros, std::int64_t leaseUntilMicros,
                            int maxAttempts) override {
        std::lock_guard lock(mutex_);
        std::optional<Job> job;
        // The take statement is not given maxAttempts, so jobs that are out of attempts have to be
        // given up before it, in the same transaction. When no row comes back, job stays empty.
        Transaction([&] {
            writer_.Run(Statement::giveUp, nowMicros, maxAttempts);
            writer_.Query(
                Statement::take,
                [&](sqlite3_stmt* row) {
                    job = Job{ColumnInt(row, 0), ColumnText(row, 1), ColumnInt(row, 2), ColumnText(row, 3),
                              ColumnInt(row, 4)};
                },
                nowMicros, leaseUntilMicros, worker);
        });
        return job;
    }

    void Finish(const Job& job, const Verdict& verdict, std::int64_t nowMicros) override {
        std::lock_guard lock(mutex_);
        Transaction([&] {
            const std::string_view state = JobStateName(verdict.state);
            const auto finish = [&](const auto& replayed) {
                writer_.Run(Statement::finish, state, nowMicros, replayed, verdict.report, job.id, job.attempt);
            };
            // Judge gives -1 when it has no replayed score, and a negative value is stored as
            // NULL. Null and the integer are different types, hence the generic lambda.
            if (verdict.replayed < 0)
                finish(SqliteConnection::Null{});
            else
                finish(verdict.replayed);
            // The finish statement gets the attempt as well as the id, and the best is raised only
            // if it changed exactly one row. Both run in one transaction, so a verified job and
            // its raised best are committed together or not at all. Changes must be read before
            // another statement runs.
            if (writer_.Changes() == 1 && verdict.state == JobState::verified)
                writer_.Run(Statement::raise, job.device, verdict.replayed, nowMicros);
        });
    }

    std::vector<BoardRow> ReadVerified(Board board, std::string_view country, int limit) override {
        // Board reads use a borrowed connection and not the writer, so they do not take mutex_.
        auto reader = readers_.Take();
        std::vector<BoardRow> rows;
        const auto collect = [&](sqlite3_stmt* row) {
            rows.push_back({ColumnText(row, 0), ColumnText(row, 1), ColumnInt(row, 2)});
        };
        if (board == Board::country)
            reader->Query(Statement::country, collect, country, limit);
        else
            reader->Query(Statement::world, collect, limit);
        return rows;
    }

private:
    template <typename Work> void Transaction(Work&& work) {
        writer_.Transaction(Statement::begin, Statement::commit, Statement::rollback, work);
    }

    std::string take_;
    const char* texts_[10];
    std::mutex mutex_; // over the writer
    SqliteConnection writer_;
    ConnectionPool<SqliteConnection> readers_;
};

} // namespace

std::unique_ptr<VerifyStore> OpenSqliteVerifyStore(const std::string& path) {
    return std::make_unique<SqliteVerifyStore>(path);
}

} // namespace score
