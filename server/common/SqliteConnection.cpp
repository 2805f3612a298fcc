#include "server/common/SqliteConnection.h"

#include <sqlite3.h>

namespace store {

const int SqliteConnection::kRow = SQLITE_ROW;
const int SqliteConnection::kDone = SQLITE_DONE;

SqliteConnection::SqliteConnection(const std::string& path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A constructor that throws gets no destructor call, so the handle is closed here, after
        // its message has been copied.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw Error("sqlite open: " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_extended_result_codes(db_, 1);
}

SqliteConnection::~SqliteConnection() {
    for (sqlite3_stmt* statement : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
}

void SqliteConnection::Execute(const std::string& text) {
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail("setup");
}

void SqliteConnection::Prepare(std::span<const char* const> texts) {
    for (const char* text : texts) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_, text, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
            Fail("prepare");
        statements_.push_back(statement);
    }
}

int SqliteConnection::Changes() const { return sqlite3_changes(db_); }

void SqliteConnection::OnCommit(std::function<void(int pages)> committed) {
    committed_ = std::move(committed);
    // Setting a hook replaces SQLite's automatic checkpoint, so the log grows until someone calls
    // Checkpoint. The hook calls committed_ without a check, so an empty function must not be
    // passed in.
    sqlite3_wal_hook(
        db_,
        [](void* self, sqlite3*, const char*, int pages) {
            static_cast<SqliteConnection*>(self)->committed_(pages);
            return SQLITE_OK;
        },
        this);
}

std::pair<int, int> SqliteConnection::Checkpoint() {
    int pages = 0, copied = 0;
    const int status = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &pages, &copied);
    // Busy means that another connection holds the checkpoint; the caller can simply try again
    // later.
    if (status != SQLITE_OK && status != SQLITE_BUSY) Fail("checkpoint");
    return {pages, copied};
}

void SqliteConnection::Fail(const char* step) const {
    throw Error(std::string("sqlite ") + step + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
}

int SqliteConnection::StepOnce(sqlite3_stmt* statement) { return sqlite3_step(statement); }

void SqliteConnection::Reset(sqlite3_stmt* statement) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

// The bytes are not copied: they must stay alive until Reset clears the bindings, as Query's
// arguments do.
void SqliteConnection::Bind(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}
void SqliteConnection::Bind(sqlite3_stmt* statement, int index, Blob blob) {
    sqlite3_bind_blob(statement, index, blob.bytes.data(), static_cast<int>(blob.bytes.size()), SQLITE_STATIC);
}
void SqliteConnection::Bind(sqlite3_stmt* statement, int index, std::int64_t value) {
    sqlite3_bind_int64(statement, index, value);
}
void SqliteConnection::Bind(sqlite3_stmt* statement, int index, Null) { sqlite3_bind_null(statement, index); }

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // Reading a blob by its length keeps zero bytes inside a text. NULL and an empty blob both
    // give an empty string; ColumnIsNull tells them apart.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

std::int64_t ColumnInt(sqlite3_stmt* statement, int column) { return sqlite3_column_int64(statement, column); }

bool ColumnIsNull(sqlite3_stmt* statement, int column) { return sqlite3_column_type(statement, column) == SQLITE_NULL; }

} // namespace store
