#pragma once
// The SQLite side of the key-value store (private to engine/store): one connection with the
// store's table, every statement prepared once at open, and the one transaction that saves
// a batch of changes.
#include <sqlite3.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace engine::store {

using StoredValue = std::variant<std::string, int>;
// std::less<> lets lookups take a std::string_view without building a std::string.
using StoredValues = std::map<std::string, StoredValue, std::less<>>;

// Changes not yet saved. A delete-all is applied before the writes, which all came after it.
struct PendingChanges {
    bool deleteAll = false;
    std::map<std::string, std::optional<StoredValue>, std::less<>> writes; // nothing = delete

    bool Empty() const { return !deleteAll && writes.empty(); }
};

struct ConnectionCloser {
    void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

struct StoreDatabase {
    Connection connection; // first member, so it is closed after the statements are finalized
    Statement begin;
    Statement commit;
    Statement rollback;
    Statement upsert;
    Statement erase;
    Statement eraseAll;
};

struct OpenOutcome {
    std::optional<StoreDatabase> database; // empty when opening failed
    StoredValues values;                   // every readable row
    bool notAStore = false;                // the file is garbage, damaged or of another shape
    std::string failure;                   // why opening failed, for the log
};

// Opens (creating when missing) the store database at `name`, a file path or ":memory:",
// checks it, and loads every row. Rows that break the store's bounds are skipped, in one
// log line.
OpenOutcome OpenStoreDatabase(const std::string& name);

// Every readable row of the store file at `file`, opened read-only: for a file that cannot
// be opened for writing (a full disk), so its values are still played with. Nothing, with
// the reason in `failure`, when it cannot be read either.
std::optional<StoredValues> ReadStoreValues(const std::string& file, std::string& failure);

// Saves `changes` in one transaction. On failure the transaction is rolled back and the
// reason is returned.
std::optional<std::string> Commit(StoreDatabase& database, const PendingChanges& changes);

} // namespace engine::store
