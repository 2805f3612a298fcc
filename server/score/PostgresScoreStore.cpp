// The score table in PostgreSQL: the same statements as SQLite (but a batch of posts goes
// as one statement of arrays), prepared on every connection; any number of score servers
// may share one database.
#include <string_view>
#include <type_traits>

#include <pqxx/pqxx>

#include "server/score/PostgresConnections.h"
#include "server/score/ScoreSql.h"
#include "server/score/ScoreStore.h"

namespace score {
namespace {

// Held while the schema is created, so that servers starting together do not race.
constexpr long kSchemaLock = 7210421;

std::unique_ptr<pqxx::connection> Connect(const std::string& address) {
    auto connection = std::make_unique<pqxx::connection>(address);
    connection->prepare("post", sql::kPostMany);
    connection->prepare("world", sql::kWorld);
    connection->prepare("country", sql::kCountry);
    connection->prepare("race", sql::kRace);
    return connection;
}

void AppendQuoted(std::string& out, std::string_view value) {
    out += '"';
    for (const char c : value) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
}

// One field of every row as a PostgreSQL array literal: {"a","b\"c"} or {1,2}.
template <typename Field> std::string ArrayOf(std::span<const ScoreRow> rows, Field ScoreRow::*field) {
    std::string out = "{";
    for (const ScoreRow& row : rows) {
        if (out.size() > 1) out += ',';
        if constexpr (std::is_same_v<Field, std::string>)
            AppendQuoted(out, row.*field);
        else
            out += std::to_string(row.*field);
    }
    return out + '}';
}

class PostgresScoreStore final : public ScoreStore {
    PostgresConnections connections_;

public:
    explicit PostgresScoreStore(const std::string& address)
        : connections_([address] { return Connect(address); }) {
        connections_.Guarded([&](pqxx::connection& connection) {
            pqxx::work work(connection);
            work.exec_params("SELECT pg_advisory_xact_lock($1)", kSchemaLock);
            work.exec(sql::Schema(sql::kPostgres));
            work.commit();
            return 0;
        });
    }

    void Apply(std::span<const ScoreRow> rows, std::int64_t nowMicros) override {
        connections_.Guarded([&](pqxx::connection& connection) {
            // One statement is one transaction of its own: one round trip for the whole batch.
            pqxx::nontransaction work(connection);
            work.exec_prepared("post", ArrayOf(rows, &ScoreRow::device), ArrayOf(rows, &ScoreRow::name),
                               ArrayOf(rows, &ScoreRow::avatar), ArrayOf(rows, &ScoreRow::country),
                               ArrayOf(rows, &ScoreRow::score), nowMicros, ArrayOf(rows, &ScoreRow::win),
                               ArrayOf(rows, &ScoreRow::lose), ArrayOf(rows, &ScoreRow::fail));
            return 0;
        });
    }

    std::vector<BoardRow> Read(Board board, std::string_view country, int limit) override {
        return connections_.Guarded([&](pqxx::connection& connection) {
            pqxx::nontransaction query(connection);
            switch (board) {
            case Board::country: return BoardRows(query.exec_prepared("country", std::string(country), limit));
            case Board::race: return BoardRows(query.exec_prepared("race", limit));
            case Board::world: break;
            }
            return BoardRows(query.exec_prepared("world", limit));
        });
    }

};

} // namespace

std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& address) {
    return std::make_unique<PostgresScoreStore>(address);
}

bool IsPostgresAddress(const std::string& db) {
    return db.starts_with("postgresql://") || db.starts_with("postgres://") || db.find("dbname=") != std::string::npos;
}

std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& db) {
    return IsPostgresAddress(db) ? OpenPostgresStore(db) : OpenSqliteStore(db);
}

} // namespace score
