#pragma once
// The queue of run records waiting to be replayed, and the verified bests they earn: the same
// schema and the same results on SQLite and PostgreSQL. A record is a job: queued, taken by
// one verifier (running, under a lease), and finished as verified, refused, failed or
// timed_out, with the verifier's report kept for inspection. Only a verified job raises the
// device's verified best, and a verified best only rises.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/score/ScoreStore.h"

namespace score {

enum class JobState { queued, running, verified, refused, failed, timed_out };
// The state as the table stores it: "queued", "running", ...
std::string_view JobStateName(JobState state);

struct Job {
    std::int64_t id = 0;
    std::string device;
    std::int64_t claim = 0;  // the score the client says the run reached
    std::string record;      // the record's bytes as posted
    std::int64_t attempt = 0; // 1 for the first verifier to take it, 2 after a lost lease, ...
};

struct Verdict {
    JobState state = JobState::failed;
    std::int64_t replayed = -1; // the replayed score, -1 when there was none
    std::string report;         // what the verifier printed (bounded), or why it could not run
};

class VerifyStore {
public:
    virtual ~VerifyStore() = default;

    // Queues a record; returns its job id. Throws StoreError.
    virtual std::int64_t Enqueue(std::string_view device, std::int64_t claim, std::string_view record,
                                 std::int64_t nowMicros) = 0;

    // Takes the oldest queued job, or a running one whose lease ran out (its verifier died),
    // for `worker` until `leaseUntilMicros`. Two verifiers never take the same job. A job taken
    // `maxAttempts` times without a verdict is marked failed instead. Throws StoreError.
    virtual std::optional<Job> Take(std::string_view worker, std::int64_t nowMicros, std::int64_t leaseUntilMicros,
                                    int maxAttempts) = 0;

    // Records the verdict of the job taken as `job` (its id and attempt): a job taken again by
    // another verifier since keeps that one's verdict. A verified verdict raises the device's
    // verified best to the replayed score in the same transaction. Throws StoreError.
    virtual void Finish(const Job& job, const Verdict& verdict, std::int64_t nowMicros) = 0;

    // The world or country board ranked by verified bests (names, pictures and countries from
    // the devices' score rows). Throws StoreError.
    virtual std::vector<BoardRow> ReadVerified(Board board, std::string_view country, int limit) = 0;
};

// The queue in the database `db` names (as OpenScoreStore reads it); creates its tables when
// missing. Throws StoreError.
std::unique_ptr<VerifyStore> OpenVerifyStore(const std::string& db);
std::unique_ptr<VerifyStore> OpenSqliteVerifyStore(const std::string& path);
std::unique_ptr<VerifyStore> OpenPostgresVerifyStore(const std::string& address);

} // namespace score
