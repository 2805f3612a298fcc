#pragma once
// The PostgreSQL stores' connections: a pool of them, each with its statements prepared, and
// every failure turned into a StoreError; and board rows read from a result.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <pqxx/pqxx>

#include "server/score/ConnectionPool.h"
#include "server/score/ScoreStore.h"

namespace score {

class PostgresConnections {
public:
    explicit PostgresConnections(std::function<std::unique_ptr<pqxx::connection>()> connect)
        : pool_(std::move(connect)) {}

    // Runs `work` on a pooled connection; a connection that broke is dropped, and every
    // failure becomes a StoreError.
    template <typename Work> auto Guarded(Work&& work) {
        try {
            auto connection = pool_.Take();
            try {
                return work(*connection);
            } catch (...) {
                if (!connection->is_open()) connection.Discard();
                throw;
            }
        } catch (const std::exception& error) {
            throw StoreError(std::string("postgresql: ") + error.what());
        }
    }

private:
    ConnectionPool<pqxx::connection> pool_;
};

// Rows of name, picture and value.
inline std::vector<BoardRow> BoardRows(const pqxx::result& result) {
    std::vector<BoardRow> rows;
    rows.reserve(result.size());
    for (const auto& row : result) rows.push_back({row[0].c_str(), row[1].c_str(), row[2].as<std::int64_t>()});
    return rows;
}

} // namespace score
