#pragma once
// The statements of the score table, one text for both backends: SQLite reads "$1" as its
// first parameter as PostgreSQL does. Requests never reach SQL text: each endpoint runs one
// of these, prepared once per connection, with its values bound.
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

#define SKYLINE_SCORE_POST_UPDATE                                                                                 \
    " ON CONFLICT (device) DO UPDATE SET"                                                                          \
    " name = excluded.name, avatar = excluded.avatar, country = excluded.country,"                                 \
    " best_at = CASE WHEN excluded.best > scores.best THEN excluded.best_at ELSE scores.best_at END,"              \
    " best = CASE WHEN excluded.best > scores.best THEN excluded.best ELSE scores.best END,"                       \
    " wins = scores.wins + excluded.wins, losses = scores.losses + excluded.losses,"                               \
    " fails = scores.fails + excluded.fails"                                                                       \
    /* A post that changes nothing (the usual one: same profile, no new best, no race) writes */                   \
    /* nothing: no row version, no index entry, no page. */                                                        \
    " WHERE scores.name <> excluded.name OR scores.avatar <> excluded.avatar OR scores.country <> excluded.country" \
    " OR excluded.best > scores.best OR excluded.wins + excluded.losses + excluded.fails > 0"

// One post: $1 device, $2 name, $3 avatar, $4 country, $5 score, $6 now, $7 win, $8 lose, $9 fail.
inline constexpr const char* kPost =
    "INSERT INTO scores (device, name, avatar, country, best, best_at, wins, losses, fails)"
    " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)" SKYLINE_SCORE_POST_UPDATE;
// Many posts of distinct devices in one statement (PostgreSQL: one round trip a batch): the
// same parameters, each an array of the batch's values but $6, the one time of the batch.
inline constexpr const char* kPostMany =
    "INSERT INTO scores (device, name, avatar, country, best, best_at, wins, losses, fails)"
    " SELECT device, name, avatar, country, best, $6::bigint, wins, losses, fails"
    " FROM unnest($1::text[], $2::text[], $3::text[], $4::text[], $5::bigint[], $7::bigint[], $8::bigint[],"
    " $9::bigint[]) AS post (device, name, avatar, country, best, wins, losses, fails)" SKYLINE_SCORE_POST_UPDATE;
#undef SKYLINE_SCORE_POST_UPDATE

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
