#include "engine/store/StoreDatabase.h"

#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

#include <fmt/format.h>

#include <climits>
#include <string_view>
#include <utility>

namespace engine::store {
namespace {

// Opening may wait a moment for a lock someone else holds (a tool reading the file); once the
// game runs, a commit never waits: a busy file fails at once and the store retries later.
constexpr int kOpenBusyTimeoutMs = 2000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS entries("
    " key TEXT PRIMARY KEY NOT NULL,"
    " text_value TEXT,"
    " int_value INTEGER,"
    " CHECK ((text_value IS NULL) <> (int_value IS NULL))"
    ") STRICT, WITHOUT ROWID";

// Codes meaning the bytes on disk are not a database SQLite can read, as opposed to a file
// it may not use right now (permissions, locks, disk full).
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Why(sqlite3* connection, int code) {
    return connection != nullptr ? sqlite3_errmsg(connection) : sqlite3_errstr(code);
}

OpenOutcome Failed(std::string_view step, std::string reason, bool notAStore) {
    OpenOutcome outcome;
    outcome.notAStore = notAStore;
    outcome.failure = std::string(step) + ": " + reason;
    return outcome;
}

OpenOutcome Failed(std::string_view step, sqlite3* connection, int code) {
    return Failed(step, Why(connection, code), IsDamage(code));
}

int Prepare(sqlite3* connection, const char* sql, Statement& statement) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v3(connection, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    return code;
}

// Steps a statement that returns no rows, then readies it for its next use.
int Run(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// The text stays owned by the caller until the statement has run (Run clears the bindings).
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

int Upsert(StoreDatabase& database, std::string_view key, const StoredValue& value) {
    sqlite3_stmt* statement = database.upsert.get();
    BindText(statement, 1, key);
    if (const auto* text = std::get_if<std::string>(&value)) {
        BindText(statement, 2, *text);
    } else {
        sqlite3_bind_int(statement, 3, std::get<int>(value));
    }
    return Run(statement);
}

int Erase(StoreDatabase& database, std::string_view key) {
    BindText(database.erase.get(), 1, key);
    return Run(database.erase.get());
}

// Returns SQLITE_OK when the check passes, SQLITE_CORRUPT with its first complaint when it
// finds damage, or the error that stopped it.
int QuickCheck(sqlite3* connection, std::string& complaint) {
    std::string result;
    const auto keepFirstColumn = [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "";
        return 0;
    };
    const int code = sqlite3_exec(connection, "PRAGMA quick_check(1)", keepFirstColumn, &result, nullptr);
    if (code != SQLITE_OK) return code;
    if (result == "ok") return SQLITE_OK;
    complaint = std::move(result);
    return SQLITE_CORRUPT;
}

std::optional<std::string> ColumnText(sqlite3_stmt* row, int column, std::size_t maxBytes) {
    if (sqlite3_column_type(row, column) != SQLITE_TEXT) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(row, column));
    if (text == nullptr || bytes > maxBytes) return std::nullopt;
    return std::string(text, bytes);
}

// Adds one saved row to `values`; false when the row breaks the store's shape or bounds.
bool AddRow(sqlite3_stmt* row, StoredValues& values) {
    std::optional<std::string> key = ColumnText(row, 0, kStoreMaxKeyBytes);
    const bool hasText = sqlite3_column_type(row, 1) != SQLITE_NULL;
    const bool hasInt = sqlite3_column_type(row, 2) != SQLITE_NULL;
    if (!key || hasText == hasInt) return false;
    if (hasText) {
        std::optional<std::string> text = ColumnText(row, 1, kStoreMaxValueBytes);
        if (!text) return false;
        values.insert_or_assign(std::move(*key), std::move(*text));
        return true;
    }
    const sqlite3_int64 number = sqlite3_column_int64(row, 2);
    if (sqlite3_column_type(row, 2) != SQLITE_INTEGER || number < INT_MIN || number > INT_MAX) return false;
    values.insert_or_assign(std::move(*key), static_cast<int>(number));
    return true;
}

// Adds every row of the select to `values`; SQLITE_OK, or the error that stopped the read.
int ReadRows(sqlite3_stmt* select, const std::string& name, StoredValues& values) {
    int skipped = 0;
    int code = SQLITE_OK;
    while ((code = sqlite3_step(select)) == SQLITE_ROW)
        if (!AddRow(select, values)) ++skipped;
    if (skipped > 0) log::Warn("store {}: skipped {} saved values that are malformed or too large", name, skipped);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// A path as the file part of an SQLite URI: "?", "#" and "%" would end or change it.
std::string EscapedForUri(const std::string& path) {
    std::string escaped;
    for (char c : path) {
        if (c == '?' || c == '#' || c == '%') escaped += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else escaped += c;
    }
    return escaped;
}

} // namespace

OpenOutcome OpenStoreDatabase(const std::string& name) {
    sqlite3* connection = nullptr;
    const int opened = sqlite3_open_v2(name.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    StoreDatabase database;
    database.connection.reset(connection); // SQLite hands back a handle even when opening fails
    if (opened != SQLITE_OK) return Failed("open", connection, opened);
    // Until the file is accepted, closing must leave it and its WAL exactly as found (by
    // default the last close copies the WAL into the file and deletes it), so that a file
    // moved aside keeps its original bytes. Every check below writes nothing to a file
    // that fails it.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(connection, kOpenBusyTimeoutMs);
    if (sqlite3_db_readonly(connection, "main") == 1) return Failed("open", "the file is read-only", false);

    std::string complaint;
    if (const int code = QuickCheck(connection, complaint); code != SQLITE_OK) {
        return complaint.empty() ? Failed("check", connection, code) : Failed("check", complaint, true);
    }
    // Does nothing to a file that already has the table, whatever its shape.
    if (const int code = sqlite3_exec(connection, kCreateTable, nullptr, nullptr, nullptr); code != SQLITE_OK) {
        return Failed("create the table", connection, code);
    }
    // A table of another shape (an older layout, someone else's database) fails to prepare.
    Statement select;
    const std::pair<Statement*, const char*> statements[] = {
        {&database.begin, "BEGIN IMMEDIATE"},
        {&database.commit, "COMMIT"},
        {&database.rollback, "ROLLBACK"},
        {&database.upsert, "INSERT INTO entries(key, text_value, int_value) VALUES(?1, ?2, ?3)"
                           " ON CONFLICT(key) DO UPDATE SET text_value = excluded.text_value,"
                           " int_value = excluded.int_value"},
        {&database.erase, "DELETE FROM entries WHERE key = ?1"},
        {&database.eraseAll, "DELETE FROM entries"},
        {&select, "SELECT key, text_value, int_value FROM entries"},
    };
    for (const auto& [statement, sql] : statements) {
        if (const int code = Prepare(connection, sql, *statement); code != SQLITE_OK) {
            const bool wrongShape = (code & 0xff) == SQLITE_ERROR;
            return Failed("read the table", Why(connection, code), wrongShape || IsDamage(code));
        }
    }

    // WAL with synchronous=NORMAL: COMMIT returns once the transaction is written to the WAL
    // file, so a process that is killed or crashes afterwards loses nothing it flushed. Only
    // a power cut or an OS crash can drop the last commits, and even then the file stays
    // consistent: a save is there whole or not at all. FULL would add an fsync to every
    // flush, and the game flushes at the end of every frame that wrote something; that
    // stall (milliseconds on phone storage) buys nothing a progress save needs.
    // (An in-memory database keeps its own journal mode; the pragma is harmless there.)
    if (const int code = sqlite3_exec(connection, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL",
                                      nullptr, nullptr, nullptr);
        code != SQLITE_OK) {
        return Failed("set up the journal", connection, code);
    }

    OpenOutcome outcome;
    if (const int code = ReadRows(select.get(), name, outcome.values); code != SQLITE_OK)
        return Failed("read the values", connection, code);

    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(connection, 0);
    select.reset();
    outcome.database = std::move(database);
    return outcome;
}

std::optional<StoredValues> ReadStoreValues(const std::string& file, std::string& failure) {
    // Read-only first; "immutable" when even that cannot make the WAL index (a full disk).
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        const std::string uri = "file:" + EscapedForUri(file) + "?" + mode;
        sqlite3* raw = nullptr;
        const int opened = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        Connection connection(raw);
        Statement select;
        int code = opened;
        if (code == SQLITE_OK) code = Prepare(raw, "SELECT key, text_value, int_value FROM entries", select);
        StoredValues values;
        if (code == SQLITE_OK) code = ReadRows(select.get(), file, values);
        if (code == SQLITE_OK) return values;
        failure = Why(raw, code);
    }
    return std::nullopt;
}

namespace {

int CommitOnce(StoreDatabase& database, const PendingChanges& changes) {
    int code = Run(database.begin.get());
    if (code == SQLITE_OK && changes.deleteAll) code = Run(database.eraseAll.get());
    for (auto write = changes.writes.begin(); code == SQLITE_OK && write != changes.writes.end(); ++write) {
        const auto& [key, value] = *write;
        code = value ? Upsert(database, key, *value) : Erase(database, key);
    }
    if (code == SQLITE_OK) code = Run(database.commit.get());
    if (code != SQLITE_OK && sqlite3_get_autocommit(database.connection.get()) == 0) Run(database.rollback.get());
    return code;
}

} // namespace

std::optional<std::string> Commit(StoreDatabase& database, const PendingChanges& changes) {
    int code = CommitOnce(database, changes);
    if ((code & 0xff) == SQLITE_FULL) {
        // The write-ahead log could not grow. Copying it into the file and emptying it gives
        // the space back (the log only ever grows between checkpoints); then try once more.
        sqlite3_wal_checkpoint_v2(database.connection.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        code = CommitOnce(database, changes);
    }
    if (code == SQLITE_OK) return std::nullopt;
    std::string reason = Why(database.connection.get(), code);
    return reason;
}

} // namespace engine::store
