/*
 * Gives each test its own database and a score server process on it, and reads the stored rows
 * back without asking the server. SetUp makes the folder, picks the database and leaves its path
 * or connection string in db_. Start hands that text to the process as --db, and Rows opens the
 * same database directly, so a test can compare a reply with what was stored. TearDown lets go of
 * the server before it drops the database and removes the folder.
 */
#include "server/ServerFixture.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include <pqxx/pqxx>

#include "server/common/FormCodec.h"

namespace server_test {
namespace {

// The order by device makes two dumps comparable with ==, whatever order the rows were written in.
// StoredRows passes 8 as the column count, so a column added here must be counted there too.
constexpr const char* kDumpRows =
    "SELECT device, name, avatar, country, best, wins, losses, fails FROM scores ORDER BY device";

const char* PostgresCluster() { return std::getenv("SKYLINE_TEST_POSTGRES"); }

// A database that does not open, or a query that does not prepare because its table is missing,
// gives an empty list and no error. The read-only flag also keeps this reader from creating a
// missing file.
std::vector<std::string> SqliteRows(const std::string& path, const char* query, int columns) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, query, -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int column = 0; column < columns; ++column) {
                if (column > 0) row += '|';
                // The text is fetched before its length: the call may convert a number to text,
                // and the byte count must be that of the converted value.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                row.append(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
            }
            rows.push_back(row);
        }
    }
    // The statement goes first, since sqlite3_close refuses a connection that still has one. Both
    // calls accept null, so the failed paths end here too.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

std::vector<std::string> PostgresRows(const std::string& address, const char* text, int columns) {
    std::vector<std::string> rows;
    pqxx::connection connection(address);
    pqxx::nontransaction query(connection);
    pqxx::result result;
    try {
        // A missing table counts as an empty database; other errors leave as exceptions and fail
        // the test.
        result = query.exec(text);
    } catch (const pqxx::undefined_table&) {
        return rows; // nothing stored yet
    }
    for (const auto& found : result) {
        std::string row;
        for (int column = 0; column < columns; ++column) {
            if (column > 0) row += '|';
            row += found[column].c_str();
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace

std::string BackendName(const testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::sqlite ? "Sqlite" : "Postgres";
}

std::string PostForm(const PostFields& post) {
    return form::Encode({{"table", post.table},
                         {"idUser", post.device},
                         {"name", post.name},
                         {"avatar", post.avatar},
                         {"score", post.score},
                         {"country", post.country},
                         {"win", post.win},
                         {"lose", post.lose},
                         {"fail", post.fail}});
}

void ExpectDone(const ScoreServerProcess& server, const PostFields& post) {
    const auto reply = server.Post("/PostScoreQV.php", PostForm(post));
    EXPECT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.body, "Done");
}

std::string BoardForm(const std::string& limit, const std::string& country) {
    form::Fields fields{{"table", "useKorvantic"}, {"limit", limit}};
    if (!country.empty()) fields.emplace_back("country", country);
    return form::Encode(fields);
}

void ScoreServerTest::SetUp() {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps two test runs apart. A folder left under the same name is removed
    // below, so the database starts empty.
    dir_ = std::filesystem::temp_directory_path() /
           ("score-test-" + std::to_string(::getpid()) + "-" + std::string(test->name()).substr(0, 40));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    if (GetParam() == Backend::sqlite) {
        db_ = (dir_ / "scores.db").string();
        return;
    }
    // The skip returns from SetUp with database_ still empty, which tells TearDown that there is
    // nothing to drop.
    if (!PostgresCluster()) GTEST_SKIP() << "no PostgreSQL cluster (./test starts one)";
    database_ = "score_test_" + std::to_string(::getpid());
    // CREATE DATABASE cannot run inside a transaction block, hence nontransaction, and it needs a
    // connection to a database that already exists.
    pqxx::connection admin(std::string(PostgresCluster()) + " dbname=postgres");
    pqxx::nontransaction(admin).exec("CREATE DATABASE " + database_);
    db_ = std::string(PostgresCluster()) + " dbname=" + database_;
}

void ScoreServerTest::TearDown() {
    server_.reset();
    if (!database_.empty()) {
        pqxx::connection admin(std::string(PostgresCluster()) + " dbname=postgres");
        // FORCE ends sessions still open on the database; without it one such session would make
        // the drop fail.
        pqxx::nontransaction(admin).exec("DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)");
    }
    std::filesystem::remove_all(dir_);
}

ScoreServerProcess& ScoreServerTest::Start(std::vector<std::string> arguments) {
    // A reference returned by an earlier Start dangles from here on.
    server_.reset();
    std::vector<std::string> all = arguments;
    const std::pair<const char*, std::string> defaults[] = {{"--db", db_}, {"--post-limit", "0"}, {"--address-limit", "0"}};
    // A default is added when its flag is not among the arguments: {"--post-limit", "5"} gains
    // --db and --address-limit 0. The match is on the whole element, so flag and value must be
    // passed as two strings.
    for (const auto& [flag, value] : defaults)
        if (std::find(arguments.begin(), arguments.end(), flag) == arguments.end()) all.insert(all.end(), {flag, value});
    server_ = std::make_unique<ScoreServerProcess>(all, (dir_ / "server.log").string());
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(server_->Running()) << server_->Log();
    return *server_;
}

std::vector<std::string> ScoreServerTest::StoredRows() const { return Rows(kDumpRows, 8); }

std::vector<std::string> ScoreServerTest::Rows(const char* query, int columns) const {
    return GetParam() == Backend::sqlite ? SqliteRows(db_, query, columns) : PostgresRows(db_, query, columns);
}

} // namespace server_test
