#pragma once
// The statements of the verification queue and the verified bests, one text for both
// backends but for the few words of each dialect. SQLite numbers "$N" parameters in the order
// they first appear, so each statement names $1, $2, ... in that order.
#include <string>
#include <string_view>

#include "server/score/ScoreSql.h"
#include "server/score/VerifyStore.h"

namespace score::verify_sql {

struct Dialect {
    sql::Dialect scores;        // device collation and table options, as the score table's
    std::string_view jobKey;    // an id the database gives each new job
    std::string_view bytes;     // the record's column type
    std::string_view skipLocked; // how a verifier passes over the jobs others are taking
};
inline constexpr Dialect kSqlite{sql::kSqlite, "INTEGER PRIMARY KEY", "BLOB", ""};
inline constexpr Dialect kPostgres{sql::kPostgres, "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY", "BYTEA",
                                   " FOR UPDATE SKIP LOCKED"};

inline std::string Schema(const Dialect& dialect) {
    return "CREATE TABLE IF NOT EXISTS run_records ("
           " job " + std::string(dialect.jobKey) + ","
           " device TEXT NOT NULL, claim BIGINT NOT NULL, record " + std::string(dialect.bytes) + " NOT NULL,"
           " state TEXT NOT NULL, queued_at BIGINT NOT NULL, started_at BIGINT, finished_at BIGINT,"
           " lease_until BIGINT, attempts BIGINT NOT NULL DEFAULT 0, worker TEXT, replayed BIGINT, report TEXT);"
           // The jobs a verifier may take, oldest first; finished ones stay out of it.
           "CREATE INDEX IF NOT EXISTS run_records_open ON run_records (job) WHERE state IN ('queued', 'running');"
           "CREATE TABLE IF NOT EXISTS verified_bests ("
           " device TEXT" + std::string(dialect.scores.deviceCollation) + " PRIMARY KEY NOT NULL,"
           " best BIGINT NOT NULL, best_at BIGINT NOT NULL)" + std::string(dialect.scores.tableOptions) + ";"
           "CREATE INDEX IF NOT EXISTS verified_world ON verified_bests (best DESC, best_at, device);";
}

// $1 device, $2 claim, $3 record, $4 now.
inline constexpr const char* kEnqueue =
    "INSERT INTO run_records (device, claim, record, state, queued_at) VALUES ($1, $2, $3, 'queued', $4) RETURNING job";

// $1 now, $2 attempts allowed: running jobs whose verifiers kept dying are given up.
inline constexpr const char* kGiveUp =
    "UPDATE run_records SET state = 'failed', finished_at = $1, lease_until = NULL,"
    " report = 'no verifier finished it: its lease ran out on every attempt'"
    " WHERE state = 'running' AND lease_until < $1 AND attempts >= $2";

// $1 now, $2 lease end, $3 worker.
inline std::string Take(const Dialect& dialect) {
    return "UPDATE run_records SET state = 'running', started_at = $1, lease_until = $2, attempts = attempts + 1,"
           " worker = $3 WHERE job = (SELECT job FROM run_records"
           " WHERE state IN ('queued', 'running') AND (state = 'queued' OR lease_until < $1)"
           " ORDER BY job LIMIT 1" + std::string(dialect.skipLocked) + ")"
           " RETURNING job, device, claim, record, attempts";
}

// $1 state, $2 now, $3 replayed score (or NULL), $4 report, $5 job, $6 attempt.
inline constexpr const char* kFinish =
    "UPDATE run_records SET state = $1, finished_at = $2, replayed = $3, report = $4, lease_until = NULL"
    " WHERE job = $5 AND attempts = $6 AND state = 'running'";

// $1 device, $2 verified score, $3 now: the verified best only rises.
inline constexpr const char* kRaise =
    "INSERT INTO verified_bests (device, best, best_at) VALUES ($1, $2, $3) ON CONFLICT (device) DO UPDATE SET"
    " best_at = CASE WHEN excluded.best > verified_bests.best THEN excluded.best_at ELSE verified_bests.best_at END,"
    " best = CASE WHEN excluded.best > verified_bests.best THEN excluded.best ELSE verified_bests.best END"
    " WHERE excluded.best > verified_bests.best";

// The boards of verified bests, in the order of the score boards. $1 limit.
inline constexpr const char* kWorld =
    "SELECT s.name, s.avatar, v.best FROM verified_bests v JOIN scores s ON s.device = v.device"
    " ORDER BY v.best DESC, v.best_at, v.device LIMIT $1";
// $1 country, $2 limit.
inline constexpr const char* kCountry =
    "SELECT s.name, s.avatar, v.best FROM verified_bests v JOIN scores s ON s.device = v.device"
    " WHERE s.country = $1 ORDER BY v.best DESC, v.best_at, v.device LIMIT $2";

} // namespace score::verify_sql
