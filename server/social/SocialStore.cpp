/*
 * Keeps the social data in SQLite through one connection, with the tables created at start and the
 * SQL prepared once and picked by enum value. Each operation holds the one mutex from its first
 * statement to its last, so an insert and the id read after it cannot be split by another thread.
 * The mutex is not recursive, so shared steps live in free helpers that take the connection and
 * lock nothing; an operation that called another would deadlock. Reads fill a local value from a
 * row callback, and "no row" comes back as an empty optional, an empty vector, false or zero.
 */
#include "server/social/SocialStore.h"

namespace social {
namespace {

using store::ColumnInt;
using store::ColumnText;

// Run at each start, so every statement must be harmless on a file that already has its tables. IF
// NOT EXISTS also leaves an existing table as it is: a column added here does not reach older
// files.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY, name TEXT NOT NULL, secret BLOB NOT NULL,"
    " created INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS tokens (digest BLOB PRIMARY KEY, user INTEGER NOT NULL, expires INTEGER NOT NULL)"
    " WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS tokens_user ON tokens (user, expires);"
    // A row says `a` asked for `b`; friends are the pairs asked both ways.
    "CREATE TABLE IF NOT EXISTS friends (a INTEGER NOT NULL, b INTEGER NOT NULL, PRIMARY KEY (a, b)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS scores (user INTEGER PRIMARY KEY, score INTEGER NOT NULL, at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS pictures (user INTEGER PRIMARY KEY, png BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS invitations (id INTEGER PRIMARY KEY, sender INTEGER NOT NULL,"
    " recipient INTEGER NOT NULL, message TEXT NOT NULL, title TEXT NOT NULL, created INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS invitations_recipient ON invitations (recipient, id);"
    "CREATE TABLE IF NOT EXISTS shares (id INTEGER PRIMARY KEY, user INTEGER NOT NULL, link TEXT NOT NULL,"
    " name TEXT NOT NULL, description TEXT NOT NULL, picture TEXT NOT NULL, created INTEGER NOT NULL);";

// Each value is the index of its text in kStatements, so a new statement goes at the same position
// in both lists. A mismatch still compiles and runs the wrong SQL.
enum class Sql {
    createAccount, secret, name, dropExpired, addToken, tokenUser, dropToken, addFriend, areFriends, friends,
    requestsMade, setScore, score, friendsScores, setPicture, picture, addInvitation, invitations, addShare, lastId,
    begin, commit, rollback
};
// Friendship is found by joining the table to itself: with only the row (1, 2), account 1 has
// asked but has no friend; once (2, 1) exists, each sees the other. Every friend query repeats
// this join, so a change to the rule must be made in all three.
constexpr const char* kStatements[] = {
    "INSERT INTO users (name, secret, created) VALUES ($1, $2, $3)",
    "SELECT secret FROM users WHERE id = $1",
    "SELECT name FROM users WHERE id = $1",
    "DELETE FROM tokens WHERE user = $1 AND expires <= $2",
    "INSERT INTO tokens (digest, user, expires) VALUES ($1, $2, $3)",
    "SELECT user FROM tokens WHERE digest = $1 AND expires > $2",
    "DELETE FROM tokens WHERE digest = $1",
    "INSERT OR IGNORE INTO friends (a, b) VALUES ($1, $2)",
    "SELECT 1 FROM friends f JOIN friends g ON g.a = f.b AND g.b = f.a WHERE f.a = $1 AND f.b = $2",
    "SELECT u.id, u.name FROM friends f JOIN friends g ON g.a = f.b AND g.b = f.a JOIN users u ON u.id = f.b"
    " WHERE f.a = $1 ORDER BY u.id",
    "SELECT count(*) FROM friends WHERE a = $1",
    "INSERT INTO scores (user, score, at) VALUES ($1, $2, $3)"
    " ON CONFLICT (user) DO UPDATE SET score = excluded.score, at = excluded.at",
    "SELECT u.id, u.name, s.score FROM scores s JOIN users u ON u.id = s.user WHERE s.user = $1",
    "SELECT u.id, u.name, s.score FROM scores s JOIN users u ON u.id = s.user"
    " WHERE s.user = $1 OR s.user IN (SELECT f.b FROM friends f JOIN friends g ON g.a = f.b AND g.b = f.a"
    " WHERE f.a = $1) ORDER BY s.score DESC, s.at, u.id LIMIT $2",
    "INSERT INTO pictures (user, png) VALUES ($1, $2) ON CONFLICT (user) DO UPDATE SET png = excluded.png",
    "SELECT png FROM pictures WHERE user = $1",
    "INSERT INTO invitations (sender, recipient, message, title, created) VALUES ($1, $2, $3, $4, $5)",
    "SELECT i.id, u.id, u.name, i.message, i.title FROM invitations i JOIN users u ON u.id = i.sender"
    " WHERE i.recipient = $1 ORDER BY i.id DESC LIMIT 100",
    "INSERT INTO shares (user, link, name, description, picture, created) VALUES ($1, $2, $3, $4, $5, $6)",
    "SELECT last_insert_rowid()",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

} // namespace

SocialStore::SocialStore(const std::string& path) : db_(path) {
    // In WAL mode, NORMAL syncs less often than FULL: a power cut may lose the latest commits but
    // does not corrupt the file.
    db_.Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    db_.Execute(kSchema);
    // Must follow the schema, since SQLite looks up tables and columns when it prepares a
    // statement and would refuse these on a new file.
    db_.Prepare(kStatements);
}

namespace {

// SQLite keeps the last row id per connection, so this must run under the same lock as the insert,
// straight after it. It suits plain inserts only: an ignored insert would leave an older id here.
std::int64_t LastId(store::SqliteConnection& db) {
    std::int64_t id = 0;
    db.Query(Sql::lastId, [&](sqlite3_stmt* row) { id = ColumnInt(row, 0); });
    return id;
}

// Serves queries for one column of one account, where the primary key allows at most one row. An
// empty optional means no row, which differs from a row holding an empty string. It also reads the
// blob columns, so the result may be bytes rather than printable text.
std::optional<std::string> OneText(store::SqliteConnection& db, Sql which, std::int64_t user) {
    std::optional<std::string> text;
    db.Query(which, [&](sqlite3_stmt* row) { text = ColumnText(row, 0); }, user);
    return text;
}

// Relies on the column order id, name, score, which both score queries share.
ScoreEntry ReadScoreEntry(sqlite3_stmt* row) { return {{ColumnInt(row, 0), ColumnText(row, 1)}, ColumnInt(row, 2)}; }

} // namespace

std::int64_t SocialStore::CreateAccount(const std::string& name, const std::string& secretDigest, std::int64_t now) {
    std::lock_guard lock(mutex_);
    // The digest is bound as a blob, matching its column; names are not unique, so two accounts
    // may share one and differ only by id.
    db_.Run(Sql::createAccount, name, store::SqliteConnection::Blob{secretDigest}, now);
    return LastId(db_);
}

std::optional<std::string> SocialStore::SecretDigest(std::int64_t user) {
    std::lock_guard lock(mutex_);
    return OneText(db_, Sql::secret, user);
}

std::optional<std::string> SocialStore::Name(std::int64_t user) {
    std::lock_guard lock(mutex_);
    return OneText(db_, Sql::name, user);
}

void SocialStore::AddToken(const std::string& digest, std::int64_t user, std::int64_t expires, std::int64_t now) {
    std::lock_guard lock(mutex_);
    // Clearing old rows at log-in keeps the table from growing without a separate clean-up job.
    // Only this account's rows go, found through the (user, expires) index, and its tokens still
    // in force stay, so several log-ins can be open at once.
    db_.Run(Sql::dropExpired, user, now);
    db_.Run(Sql::addToken, store::SqliteConnection::Blob{digest}, user, expires);
}

std::optional<std::int64_t> SocialStore::TokenUser(const std::string& digest, std::int64_t now) {
    std::lock_guard lock(mutex_);
    std::optional<std::int64_t> user;
    // The digest must be bound as a blob here too: SQLite never treats text and a blob as equal,
    // so a text lookup would find nothing. The expiry is exclusive: a token with expires 1000
    // opens the account at 999 and no longer at 1000.
    db_.Query(Sql::tokenUser, [&](sqlite3_stmt* row) { user = ColumnInt(row, 0); }, store::SqliteConnection::Blob{digest},
              now);
    return user;
}

void SocialStore::DropToken(const std::string& digest) {
    std::lock_guard lock(mutex_);
    db_.Run(Sql::dropToken, store::SqliteConnection::Blob{digest});
}

void SocialStore::AddFriend(std::int64_t user, std::int64_t other) {
    std::lock_guard lock(mutex_);
    // Asking again is a no-op, as the pair is the primary key and the insert ignores a conflict.
    // Only one direction is written; the other account has to ask for itself.
    db_.Run(Sql::addFriend, user, other);
}

bool SocialStore::AreFriends(std::int64_t a, std::int64_t b) {
    std::lock_guard lock(mutex_);
    bool found = false;
    // The query yields a row only when both directions exist, so the row's arrival is the answer
    // and its value is not read.
    db_.Query(Sql::areFriends, [&](sqlite3_stmt*) { found = true; }, a, b);
    return found;
}

std::vector<Person> SocialStore::Friends(std::int64_t user) {
    std::lock_guard lock(mutex_);
    std::vector<Person> people;
    db_.Query(Sql::friends, [&](sqlite3_stmt* row) { people.push_back({ColumnInt(row, 0), ColumnText(row, 1)}); }, user);
    return people;
}

int SocialStore::FriendRequestsMade(std::int64_t user) {
    std::lock_guard lock(mutex_);
    int count = 0;
    // Counts the requests this account made, answered or not, so it can be higher than the number
    // of friends. Requests from others do not count.
    db_.Query(Sql::requestsMade, [&](sqlite3_stmt* row) { count = static_cast<int>(ColumnInt(row, 0)); }, user);
    return count;
}

void SocialStore::SetScore(std::int64_t user, std::int64_t score, std::int64_t now) {
    std::lock_guard lock(mutex_);
    // The new score replaces the old one even when it is lower; nothing here keeps the best. The
    // time is replaced too, so posting an equal score again moves the account behind others tied
    // with it.
    db_.Run(Sql::setScore, user, score, now);
}

std::optional<ScoreEntry> SocialStore::Score(std::int64_t user) {
    std::lock_guard lock(mutex_);
    std::optional<ScoreEntry> entry;
    db_.Query(Sql::score, [&](sqlite3_stmt* row) { entry = ReadScoreEntry(row); }, user);
    return entry;
}

std::vector<ScoreEntry> SocialStore::FriendsScores(std::int64_t user, int limit) {
    std::lock_guard lock(mutex_);
    std::vector<ScoreEntry> entries;
    // The account's own score is part of the list, and friends who never posted are absent. Equal
    // scores posted in the same second fall back to the lower id, which keeps the order stable
    // between calls.
    db_.Query(Sql::friendsScores, [&](sqlite3_stmt* row) { entries.push_back(ReadScoreEntry(row)); }, user, limit);
    return entries;
}

void SocialStore::SetPicture(std::int64_t user, const std::string& png) {
    std::lock_guard lock(mutex_);
    db_.Run(Sql::setPicture, user, store::SqliteConnection::Blob{png});
}

std::optional<std::string> SocialStore::Picture(std::int64_t user) {
    std::lock_guard lock(mutex_);
    return OneText(db_, Sql::picture, user);
}

std::int64_t SocialStore::AddInvitations(std::int64_t from, const std::vector<std::int64_t>& to,
                                         const std::string& message, const std::string& title, std::int64_t now) {
    std::lock_guard lock(mutex_);
    // Takes the write lock at once, so a busy database fails here, before any row is written. It
    // stands outside the try because there is no transaction to roll back if it throws.
    db_.Run(Sql::begin);
    try {
        std::int64_t first = 0;
        for (std::int64_t recipient : to) {
            db_.Run(Sql::addInvitation, from, recipient, message, title, now);
            // Zero can mark "none yet" because SQLite numbers these rows from 1. An empty
            // recipient list therefore commits nothing and returns 0, while a recipient listed
            // twice gets two invitations.
            if (first == 0) first = LastId(db_);
        }
        db_.Run(Sql::commit);
        return first;
    } catch (const store::Error&) {
        // A failed rollback must not hide the first error, so it is caught here and the original
        // is thrown on. Without the rollback, the shared connection would stay inside the
        // transaction and the next BEGIN would fail.
        try {
            db_.Run(Sql::rollback);
        } catch (const store::Error&) {
            // Already rolled back by SQLite itself.
        }
        throw;
    }
}

std::vector<Invitation> SocialStore::Invitations(std::int64_t to) {
    std::lock_guard lock(mutex_);
    std::vector<Invitation> invitations;
    // Newest first, and at most 100 by the query's own limit; older invitations stay in the table
    // but are not returned.
    db_.Query(Sql::invitations, [&](sqlite3_stmt* row) {
        invitations.push_back({ColumnInt(row, 0), {ColumnInt(row, 1), ColumnText(row, 2)}, ColumnText(row, 3),
                               ColumnText(row, 4)});
    }, to);
    return invitations;
}

std::int64_t SocialStore::AddShare(std::int64_t user, const Share& share, std::int64_t now) {
    std::lock_guard lock(mutex_);
    db_.Run(Sql::addShare, user, share.link, share.name, share.description, share.picture, now);
    return LastId(db_);
}

} // namespace social
