#pragma once
// A score server on a fresh database for each test, on either backend: an SQLite file in a
// temporary folder, or a new database on the PostgreSQL cluster that ./test started (its
// connection string in SKYLINE_TEST_POSTGRES; without it the PostgreSQL cases are skipped).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/score/ScoreServerProcess.h"

namespace server_test {

using score::ScoreServerProcess;

enum class Backend { sqlite, postgres };
std::string BackendName(const testing::TestParamInfo<Backend>& info);

// The fields of one post, each as sent.
struct PostFields {
    std::string device = "device-1";
    std::string name = "Ann";
    std::string avatar = "Null";
    std::string score = "100";
    std::string country = "US";
    std::string win = "0", lose = "0", fail = "0";
    std::string table = "useKorvantic";
};
std::string PostForm(const PostFields& post);
// Posts the row and expects "Done".
void ExpectDone(const ScoreServerProcess& server, const PostFields& post);
// A board request: table and limit (and country, when given).
std::string BoardForm(const std::string& limit = "30", const std::string& country = "");

class ScoreServerTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts (or restarts) the server on this test's database with rate limits off, unless
    // `arguments` name another --db or set the limits.
    ScoreServerProcess& Start(std::vector<std::string> arguments = {});

    // Every stored row as "device|name|avatar|country|best|wins|losses|fails", by device,
    // read from the database itself.
    std::vector<std::string> StoredRows() const;
    // The rows of `query` (a fixed text of the test's), each its first `columns` columns
    // joined by '|'; none when the table is not there yet.
    std::vector<std::string> Rows(const char* query, int columns) const;

    std::filesystem::path dir_;
    std::string db_;
    std::string database_; // the PostgreSQL database's name
    std::unique_ptr<ScoreServerProcess> server_;
};

} // namespace server_test
