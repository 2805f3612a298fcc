#pragma once
// The statements of the score table: the schema and the boards are one text for both backends
// (SQLite numbers "$N" parameters in the order they first appear, PostgreSQL by N: in these
// texts the two agree); each backend writes posts its own way. Requests never reach SQL text:
// each endpoint runs some of these, prepared once per connection, with its values bound.
#include <string>
#include <string_view>

#include "server/score/ScoreStore.h"

namespace score::sql {

// What differs between the backends' schemas.
struct Dialect {
    // Makes device ids compare byte by byte (ties on the boards are broken by them): empty
    // for SQLite, whose default does; " COLLATE \"C\"" for PostgreSQL.
    std::string_view deviceCollation;
    // " WITHOUT ROWID" for SQLite: the rows live in the primary key's tree, one tree less
    // to write per post.
    std::string_view tableOptions;
};
inline constexpr Dialect kSqlite{"", " WITHOUT ROWID"};
inline constexpr Dialect kPostgres{" COLLATE \"C\"", ""};

inline std::string Schema(const Dialect& dialect) {
    return "CREATE TABLE IF NOT EXISTS scores ("
           " device TEXT" + std::string(dialect.deviceCollation) + " PRIMARY KEY NOT NULL,"
           " name TEXT NOT NULL, avatar TEXT NOT NULL, country TEXT NOT NULL,"
           " best BIGINT NOT NULL, best_at BIGINT NOT NULL,"
           " wins BIGINT NOT NULL, losses BIGINT NOT NULL, fails BIGINT NOT NULL)" +
           std::string(dialect.tableOptions) + ";"
           // One index per board, in the board's order, so that a board reads its first rows only.
           "CREATE INDEX IF NOT EXISTS scores_world ON scores (best DESC, best_at, device);"
           "CREATE INDEX IF NOT EXISTS scores_country ON scores (country, best DESC, best_at, device);"
           "CREATE INDEX IF NOT EXISTS scores_race ON scores (wins DESC, losses, fails, device)"
           " WHERE wins + losses + fails > 0;";
}

// Many posts of distinct devices in one statement (PostgreSQL: one round trip a batch):
// $1 device, $2 name, $3 avatar, $4 country, $5 score, $7 win, $8 lose, $9 fail, each an array
// of the batch's values, and $6 the one time of the batch.
inline constexpr const char* kPostMany =
    "INSERT INTO scores (device, name, avatar, country, best, best_at, wins, losses, fails)"
    " SELECT device, name, avatar, country, best, $6::bigint, wins, losses, fails"
    " FROM unnest($1::text[], $2::text[], $3::text[], $4::text[], $5::bigint[], $7::bigint[], $8::bigint[],"
    " $9::bigint[]) AS post (device, name, avatar, country, best, wins, losses, fails)"
    " ON CONFLICT (device) DO UPDATE SET"
    " name = excluded.name, avatar = excluded.avatar, country = excluded.country,"
    " best_at = CASE WHEN excluded.best > scores.best THEN excluded.best_at ELSE scores.best_at END,"
    " best = CASE WHEN excluded.best > scores.best THEN excluded.best ELSE scores.best END,"
    " wins = scores.wins + excluded.wins, losses = scores.losses + excluded.losses,"
    " fails = scores.fails + excluded.fails"
    // A post that changes nothing (the usual one: same profile, no new best, no race) writes
    // nothing: no row version, no index entry, no page.
    " WHERE scores.name <> excluded.name OR scores.avatar <> excluded.avatar OR scores.country <> excluded.country"
    " OR excluded.best > scores.best OR excluded.wins + excluded.losses + excluded.fails > 0";

// SQLite applies a post in steps, each assigning only the columns it may change: SQLite
// rewrites an index only in a statement that assigns one of its columns, so a post that does
// not raise the best leaves the world and country boards' pages alone, and one without races
// the two-player board's. Together the same results as kPostMany. (SQLite numbers "$N" in
// the order they first appear, so each text's parameters appear in their order.)
// A new device's row: $1 device, $2 name, $3 avatar, $4 country, $5 score, $6 now, $7 win,
// $8 lose, $9 fail; it changes nothing when the device has a row.
inline constexpr const char* kPostNew =
    "INSERT INTO scores (device, name, avatar, country, best, best_at, wins, losses, fails)"
    " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) ON CONFLICT (device) DO NOTHING";
// $1 name, $2 avatar, $3 country replace the stored ones of device $4.
inline constexpr const char* kPostProfile =
    "UPDATE scores SET name = $1, avatar = $2, country = $3"
    " WHERE device = $4 AND (name <> $1 OR avatar <> $2 OR country <> $3)";
// The best only rises to score $1, stamped $2 when it does, for device $3.
inline constexpr const char* kPostBest = "UPDATE scores SET best = $1, best_at = $2 WHERE device = $3 AND best < $1";
// $1 win, $2 lose, $3 fail are added to device $4's counts.
inline constexpr const char* kPostRaces =
    "UPDATE scores SET wins = wins + $1, losses = losses + $2, fails = fails + $3"
    " WHERE device = $4 AND $1 + $2 + $3 > 0";

// Best first; ties by the earliest time the best was reached, then by device id.
inline constexpr const char* kWorld =
    "SELECT name, avatar, best FROM scores ORDER BY best DESC, best_at, device LIMIT $1";
// $1 country, $2 limit.
inline constexpr const char* kCountry =
    "SELECT name, avatar, best FROM scores WHERE country = $1 ORDER BY best DESC, best_at, device LIMIT $2";
// The rows that have raced: most wins, then fewest losses, then fewest fails.
inline constexpr const char* kRace =
    "SELECT name, avatar, wins FROM scores WHERE wins + losses + fails > 0"
    " ORDER BY wins DESC, losses, fails, device LIMIT $1";

inline const char* BoardStatement(Board board) {
    switch (board) {
    case Board::world: return kWorld;
    case Board::country: return kCountry;
    case Board::race: return kRace;
    }
    return kWorld;
}

} // namespace score::sql
