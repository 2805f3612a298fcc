#pragma once
// Where the rows live: one row per device id of the score table, the same schema and the
// same results on both backends, SQLite (one file, WAL) and PostgreSQL.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server/common/StoreError.h"
#include "server/score/ScoreFields.h"

namespace score {

struct BoardRow {
    std::string name;
    std::string avatar;
    std::int64_t value = 0;
};

enum class Board { world, country, race };

using StoreError = store::Error;

class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    // Applies the posts, one per device, in one transaction: name, picture and country replaced by
    // the posted ones, the best raised to the posted score (and stamped `nowMicros` when it
    // rises), the race counts added. Throws StoreError when the transaction did not commit.
    // SQLite: one caller at a time; PostgreSQL: any number, each batch's devices in order (rows
    // are locked in that order, so two batches never wait for each other in a circle).
    virtual void Apply(std::span<const ScoreRow> rows, std::int64_t nowMicros) = 0;

    // The first `limit` rows of a board (`country` is used by the country board only).
    // Safe to call from many threads at once. Throws StoreError.
    virtual std::vector<BoardRow> Read(Board board, std::string_view country, int limit) = 0;
};

// A "postgresql://" or "postgres://" address (or a "key=value" connection string holding
// "dbname=") opens PostgreSQL; anything else is an SQLite file name or "file:" URI.
// Creates the schema when missing. Throws StoreError.
std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& db);
bool IsPostgresAddress(const std::string& db);

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path);
std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& address);

} // namespace score
