// The score server when things go wrong around it (a broken or read-only database, a slow
// client), what it logs, and its daily offers. SQLite only: the failures are the file's.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "server/ServerFixture.h"
#include "server/score/Offers.h"

namespace server_test {
namespace {

// Parameters are bound to a suite by its name, so a class of its own lets these tests be
// instantiated for SQLite alone.
class ServerLifeTest : public ScoreServerTest {};

TEST_P(ServerLifeTest, ACorruptDatabaseGivesErrorsAndALogLineNeverDone) {
    // Written before Start, so the server meets a file that has no SQLite header. Start still
    // expects a running process: the failure must show in the replies, not stop the server.
    std::ofstream(db_, std::ios::binary) << std::string(8192, '\x5A');
    auto& server = Start();
    for (const char* path : {"/PostScoreQV.php", "/GetScoreQV.php", "/GetDataMultiplayerQV.php"}) {
        // The std::string makes this a comparison of text; two const char* would compare
        // addresses.
        const auto reply = server.Post(path, path == std::string("/PostScoreQV.php") ? PostForm({}) : BoardForm());
        EXPECT_GE(reply.status, 500) << path;
        EXPECT_NE(reply.body, "Done") << path;
    }
    EXPECT_TRUE(server.Logged("database unavailable")) << server.Log();
}

TEST_P(ServerLifeTest, AnUnreachablePostgresGivesErrorsNeverDone) {
    // libpq takes a host that begins with a slash as the folder of a Unix socket. The folder does
    // not exist, so the connection fails without a cluster or a network, and the default --db is
    // not added.
    auto& server = Start({"--db", "host=" + (dir_ / "no-such-socket-folder").string() + " dbname=scores"});
    const auto reply = server.Post("/PostScoreQV.php", PostForm({}));
    EXPECT_EQ(reply.status, 503);
    EXPECT_NE(reply.body, "Done");
    EXPECT_TRUE(server.Logged("database unavailable")) << server.Log();
}

TEST_P(ServerLifeTest, AReadOnlyDatabaseRefusesPostsAndStillServesBoards) {
    Start();
    // The table and one row must be there first, as the read-only server below can create neither.
    ASSERT_EQ(server_->Post("/PostScoreQV.php", PostForm({.score = "42"})).body, "Done");
    server_->Stop();
    const auto rows = StoredRows();
    // mode=ro in an SQLite file URI opens the existing file without the right to write.
    auto& server = Start({"--db", "file:" + db_ + "?mode=ro"});
    // 99 beats the stored 42, so a post that slipped through would change both the board and the
    // rows compared below.
    const auto reply = server.Post("/PostScoreQV.php", PostForm({.score = "99", .win = "1"}));
    EXPECT_EQ(reply.status, 503);
    EXPECT_NE(reply.body, "Done");
    EXPECT_EQ(server.Post("/GetScoreQV.php", BoardForm()).body, "Ann;Null;42");
    EXPECT_EQ(StoredRows(), rows);
    EXPECT_TRUE(server.Logged("posts not stored")) << server.Log();
}

// A client that sends its request a byte at a time is cut at the request time-out, and the
// only worker is free again for the next client.
TEST_P(ServerLifeTest, ASlowClientIsCutAndDoesNotHoldTheWorker) {
    // With a single worker, the last request of this test can be answered only once the slow
    // client has been let go.
    auto& server = Start({"--threads", "1", "--request-timeout-ms", "300"});
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(server.Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const auto start = std::chrono::steady_clock::now();
    // These 61 bytes at 100 ms each would take about 6 seconds, and the 5 body bytes never follow.
    // Each pause is shorter than the 300 ms limit, so a limit on the gap between bytes would not
    // cut this client; one on the whole request does.
    const std::string request = "POST /GetScoreQV.php HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\n";
    bool cut = false;
    for (const char c : request) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would end the test process.
        if (::send(sock, &c, 1, MSG_NOSIGNAL) != 1) {
            cut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    char byte;
    // If each send went through, the cut shows here: 0 for a closed connection, -1 for a reset
    // one.
    cut = cut || ::recv(sock, &byte, 1, 0) <= 0;
    ::close(sock);
    EXPECT_TRUE(cut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(server.Post("/GetScoreQV.php", BoardForm()).body, "null");
    // The dashes stand where other log lines have the method and path: some three bytes had
    // arrived by 300 ms, too few to know either.
    EXPECT_TRUE(server.Logged("- - 408")) << server.Log();
}

TEST_P(ServerLifeTest, OneLogLinePerRequestWithoutTheDeviceIdOrTheBody) {
    auto& server = Start();
    ASSERT_EQ(server.Post("/PostScoreQV.php", PostForm({.device = "secret-device-42", .name = "Zed"})).body, "Done");
    server.Post("/Nowhere", "x=1");
    EXPECT_TRUE(server.Logged("POST /PostScoreQV.php 200 "));
    EXPECT_TRUE(server.Logged("POST /Nowhere 404 "));
    // Read after both lines were found, since the absence of the id and name proves nothing in a
    // log not yet written.
    const std::string log = server.Log();
    EXPECT_EQ(log.find("secret-device-42"), std::string::npos);
    EXPECT_EQ(log.find("Zed"), std::string::npos);
}

TEST_P(ServerLifeTest, MissionsAndChallengesGiveTheOfferOfTheDay) {
    // The expected offers are worked out from the offers file with the server's own functions, so
    // the test checks the choice of day and list and needs no change when the offers do.
    const auto offers = score::LoadOffers(SKYLINE_SCORE_OFFERS);
    const auto day = std::chrono::sys_days(std::chrono::year(2026) / 6 / 1);
    auto& server = Start({"--today", "2026-06-01"});
    const auto mission = server.Post("/GetMissions.php", "table=MissionsZeze");
    EXPECT_EQ(mission.body, score::OfferOfDay(offers.missions, day));
    EXPECT_TRUE(score::IsMissionRecord(mission.body));
    const auto challenge = server.Post("/GetChallenge.php", "table=ChallengeZeze");
    EXPECT_EQ(challenge.body, score::OfferOfDay(offers.challenges, day));
    EXPECT_TRUE(score::IsChallengeRecord(challenge.body));
    EXPECT_EQ(server.Post("/GetChallenge.php", "table=MissionsZeze").status, 400);

    // The earlier server reference is dead after this, but mission and challenge are copies and
    // can still be compared.
    auto& nextDay = Start({"--today", "2026-06-02"});
    EXPECT_NE(nextDay.Post("/GetMissions.php", "table=MissionsZeze").body, mission.body);

    const auto none = (dir_ / "none.json").string();
    std::ofstream(none) << R"({"missions": [], "challenges": []})";
    auto& empty = Start({"--offers", none});
    EXPECT_EQ(empty.Post("/GetMissions.php", "table=MissionsZeze").body, "null");
    EXPECT_EQ(empty.Post("/GetChallenge.php", "table=ChallengeZeze").body, "null");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, ServerLifeTest, testing::Values(Backend::sqlite), BackendName);

} // namespace
} // namespace server_test
