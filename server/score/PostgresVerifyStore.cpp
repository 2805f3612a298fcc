// The verification queue in PostgreSQL: any number of verifier processes, on any machines,
// take jobs from it at once; a job being taken is skipped by the others (SKIP LOCKED), so
// none waits for another and no job is taken twice.
#include <pqxx/pqxx>

#include "server/score/PostgresConnections.h"
#include "server/score/VerifySql.h"

namespace score {
namespace {

// Held while the schema is created, so that servers and verifiers starting together do not race.
constexpr long kSchemaLock = 7210422;

// Prepared statements belong to a single connection, so every connection the pool opens has to
// come through here. A name used by a method below but not prepared here fails only when that
// method runs.
std::unique_ptr<pqxx::connection> Connect(const std::string& address) {
    auto connection = std::make_unique<pqxx::connection>(address);
    connection->prepare("enqueue", verify_sql::kEnqueue);
    connection->prepare("give_up", verify_sql::kGiveUp);
    connection->prepare("take", verify_sql::Take(verify_sql::kPostgres));
    connection->prepare("finish", verify_sql::kFinish);
    connection->prepare("raise", verify_sql::kRaise);
    connection->prepare("world", verify_sql::kWorld);
    connection->prepare("country", verify_sql::kCountry);
    return connection;
}

// Keeps no queue state in memory: each method borrows a pooled connection through Guarded for one
// call, so failures reach the caller as StoreError.
class PostgresVerifyStore final : public VerifyStore {
    PostgresConnections connections_;

public:
    explicit PostgresVerifyStore(const std::string& address) : connections_([address] { return Connect(address); }) {
        connections_.Guarded([&](pqxx::connection& connection) {
            pqxx::work work(connection);
            // Taken first because the lock lasts until this transaction ends; commit or rollback
            // releases it, with no unlock call needed.
            work.exec_params("SELECT pg_advisory_xact_lock($1)", kSchemaLock);
            work.exec(sql::Schema(sql::kPostgres));
            work.exec(verify_sql::Schema(verify_sql::kPostgres));
            work.commit();
            return 0;
        });
    }

    std::int64_t Enqueue(std::string_view device, std::int64_t claim, std::string_view record,
                         std::int64_t nowMicros) override {
        return connections_.Guarded([&](pqxx::connection& connection) {
            pqxx::nontransaction work(connection);
            // Sends the record as binary data, so zero bytes and bytes that are not valid text
            // arrive unchanged.
            const pqxx::binarystring bytes(record.data(), record.size());
            // Throws unless exactly one row comes back, so a returned number always comes from a
            // row the database gave.
            return work.exec_prepared1("enqueue", std::string(device), claim, bytes, nowMicros)[0].as<std::int64_t>();
        });
    }

    std::optional<Job> Take(std::string_view worker, std::int64_t nowMicros, std::int64_t leaseUntilMicros,
                            int maxAttempts) override {
        return connections_.Guarded([&](pqxx::connection& connection) {
            pqxx::work work(connection);
            // Runs ahead of the take in the same transaction, so the take sees its changes and
            // both are kept or undone together.
            work.exec_prepared("give_up", nowMicros, maxAttempts);
            const pqxx::result taken = work.exec_prepared("take", nowMicros, leaseUntilMicros, std::string(worker));
            // The result lives in client memory, so its rows stay readable after the commit.
            // Committing first means a failed commit throws before a job is handed out.
            work.commit();
            std::optional<Job> job;
            if (!taken.empty()) {
                const auto row = taken[0];
                job = Job{row[0].as<std::int64_t>(), row[1].c_str(), row[2].as<std::int64_t>(),
                          pqxx::binarystring(row[3]).str(), row[4].as<std::int64_t>()};
            }
            return job;
        });
    }

    void Finish(const Job& job, const Verdict& verdict, std::int64_t nowMicros) override {
        connections_.Guarded([&](pqxx::connection& connection) {
            pqxx::work work(connection);
            // Generic because a null and an integer are different parameter types; a negative
            // replayed score is stored as null.
            const auto finish = [&](const auto& replayed) {
                return work.exec_prepared("finish", std::string(JobStateName(verdict.state)), nowMicros, replayed,
                                          verdict.report, job.id, job.attempt);
            };
            const pqxx::result finished = verdict.replayed < 0 ? finish(nullptr) : finish(verdict.replayed);
            // The score is raised only when the finish changed exactly one row. With no row
            // changed, the call still commits and returns normally, so the caller is not told.
            // Sharing one transaction means a failing raise also undoes the finish.
            if (finished.affected_rows() == 1 && verdict.state == JobState::verified)
                work.exec_prepared("raise", job.device, verdict.replayed, nowMicros);
            work.commit();
            return 0;
        });
    }

    std::vector<BoardRow> ReadVerified(Board board, std::string_view country, int limit) override {
        return connections_.Guarded([&](pqxx::connection& connection) {
            pqxx::nontransaction query(connection);
            // Any board other than country gets the world rows, race included.
            if (board == Board::country) return BoardRows(query.exec_prepared("country", std::string(country), limit));
            return BoardRows(query.exec_prepared("world", limit));
        });
    }
};

} // namespace

std::unique_ptr<VerifyStore> OpenPostgresVerifyStore(const std::string& address) {
    return std::make_unique<PostgresVerifyStore>(address);
}

} // namespace score
