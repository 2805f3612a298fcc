// The score server as the game meets it: a real process over loopback, on SQLite and on
// PostgreSQL, read back from the database itself.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "server/ServerFixture.h"
#include "engine/text/Utf8.h"

namespace server_test {
namespace {

constexpr const char* kPost = "/PostScoreQV.php";
constexpr const char* kWorld = "/GetScoreQV.php";
constexpr const char* kCountry = "/GetScoreCountryQV.php";
constexpr const char* kRace = "/GetDataMultiplayerQV.php";

// Gives at least one piece: empty text yields a single empty string, so an empty reply counts as
// one line. Separators side by side yield empty pieces, which lets callers notice a stray one.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        pieces.push_back(text.substr(start, end - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

std::vector<std::string> Lines(const std::string& text) { return Split(text, '\n'); }

TEST_P(ScoreServerTest, APostKeepsTheLatestProfileTheHighestBestAndAddsTheRaces) {
    auto& server = Start();
    ExpectDone(server, {.score = "500", .win = "1"});
    // The lower score leaves the best at 500 while the profile is replaced and the races add up:
    // wins 1 + 2 = 3, losses 0 + 1 = 1. The country is stored in capitals.
    ExpectDone(server, {.name = "Ann B", .avatar = "http://pics/a.png", .score = "300", .country = "fr", .win = "2", .lose = "1"});
    EXPECT_EQ(StoredRows(), std::vector<std::string>{"device-1|Ann B|http://pics/a.png|FR|500|3|1|0"});
    // Fields left out take the form's defaults, so name, avatar and country go back to Ann, Null
    // and US along with the new best.
    ExpectDone(server, {.score = "501", .fail = "4"});
    EXPECT_EQ(StoredRows(), std::vector<std::string>{"device-1|Ann|Null|US|501|3|1|4"});
    EXPECT_EQ(server.Post(kWorld, BoardForm()).body, "Ann;Null;501");
}

TEST_P(ScoreServerTest, EmptyBoardsSayNull) {
    auto& server = Start();
    for (const char* path : {kWorld, kRace}) EXPECT_EQ(server.Post(path, BoardForm()).body, "null") << path;
    EXPECT_EQ(server.Post(kCountry, BoardForm("30", "US")).body, "null");
    // The row exists, but with no wins, losses or fails it stays off the race board. Its country
    // is US, so the board for JP is empty too.
    ExpectDone(server, {}); // a row that never raced
    EXPECT_EQ(server.Post(kRace, BoardForm()).body, "null");
    EXPECT_EQ(server.Post(kCountry, BoardForm("30", "JP")).body, "null");
}

TEST_P(ScoreServerTest, BoardsRankBestFirstEarliestFirstAndByRaceResults) {
    auto& server = Start();
    ExpectDone(server, {.device = "a", .name = "A", .score = "900", .country = "US", .win = "3", .lose = "1"});
    ExpectDone(server, {.device = "b", .name = "B", .score = "500", .country = "US", .win = "3"});
    ExpectDone(server, {.device = "c", .name = "C", .score = "900", .country = "FR", .fail = "2"});
    ExpectDone(server, {.device = "d", .name = "D", .score = "700", .country = "us"});
    // If this post renewed the time of the best, A would drop behind C on the world board.
    ExpectDone(server, {.device = "a", .name = "A", .score = "900", .country = "US"}); // equal: not a new best
    ExpectDone(server, {.device = "e", .name = "E", .score = "900", .country = "US", .win = "3", .lose = "1"});

    // A, C and E share 900 and appear in the order in which they reached it.
    EXPECT_EQ(server.Post(kWorld, BoardForm()).body, "A;Null;900\nC;Null;900\nE;Null;900\nD;Null;700\nB;Null;500");
    EXPECT_EQ(server.Post(kCountry, BoardForm("30", "us")).body, "A;Null;900\nE;Null;900\nD;Null;700\nB;Null;500");
    EXPECT_EQ(server.Post(kCountry, BoardForm("30", "FR")).body, "C;Null;900");
    // Wins first, then fewer losses, fewer fails, then the device id; D never raced.
    EXPECT_EQ(server.Post(kRace, BoardForm()).body, "B;Null;3\nA;Null;3\nE;Null;3\nC;Null;0");
}

TEST_P(ScoreServerTest, TheLimitIsClampedAndDefaultsToThirty) {
    auto& server = Start();
    // With 110 rows, more than the cap of 100, the cap shows in the number of lines returned.
    for (int i = 0; i < 110; ++i)
        ExpectDone(server, {.device = "device-" + std::to_string(1000 + i), .score = std::to_string(i)});
    const std::pair<const char*, std::size_t> cases[] = {
        {"7", 7}, {"0", 1}, {"-3", 1}, {"abc", 30}, {"", 30}, {"1000", 100}, {"99999999999999999999", 100}, {"007", 7}};
    for (const auto& [limit, rows] : cases) {
        const auto reply = server.Post(kWorld, BoardForm(limit));
        EXPECT_EQ(Lines(reply.body).size(), rows) << "limit " << limit;
        EXPECT_EQ(reply.body.find("device-"), std::string::npos) << "a device id left the server";
    }
    // A form with no limit field gets the same default as an empty one.
    EXPECT_EQ(Lines(server.Post(kWorld, "table=useKorvantic").body).size(), 30u);
    EXPECT_EQ(Lines(server.Post(kWorld, BoardForm("3")).body).front(), "Ann;Null;109");
}

TEST_P(ScoreServerTest, HostileNamesAndAddressesComeBackCleanedThreeFieldsARow) {
    auto& server = Start();
    const std::string longName(100, 'x');
    // The 41 single bytes put the limit of 64 in the middle of a two-byte character: 41 + 11 × 2 =
    // 63 fits, and the next character would end at 65.
    const std::string accents = std::string(41, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
    // A semicolon separates fields and a line feed separates rows, so both become spaces in a
    // name, as other control characters do. Quotes and SQL text must come back as written. The
    // literal with the bell is split because a hex escape would otherwise take in the letters "de"
    // that follow.
    const std::map<std::string, std::string> names{
        {"Ann;Bob", "Ann Bob"},
        {"two\nlines\r\n", "two lines  "},
        {"x&score=99999", "x&score=99999"},
        {"quote\"'`", "quote\"'`"},
        {"back\\slash\\\" {a,b} NULL", "back\\slash\\\" {a,b} NULL"}, // what an array of values must quote
        {"Robert'); DROP TABLE scores;--", "Robert')  DROP TABLE scores --"},
        {"bad\xFF\xFEutf8", "bad\xEF\xBF\xBD\xEF\xBF\xBDutf8"},
        {"tab\tbell\x07" "del\x7F", "tab bell del "},
        {longName, longName.substr(0, 64)},
        {accents, accents.substr(0, 63)}, // cut before the character that does not fit
    };
    // In an address, the separators and unsuitable characters are percent-encoded instead of
    // turned into spaces. The scheme is matched in either case; another scheme, an empty address
    // or one that is too long becomes Null.
    const std::map<std::string, std::string> avatars{
        {"http://pics/a;b\nc", "http://pics/a%3Bb%0Ac"},
        {"HTTPS://pics/\"<x>\"", "HTTPS://pics/%22%3Cx%3E%22"},
        {"javascript:alert(1)", "Null"},
        {"", "Null"},
        {"http://" + std::string(600, 'p'), "Null"},
    };
    int device = 0;
    std::map<std::string, std::string> expected; // "name;avatar" rows
    for (const auto& [name, cleanName] : names)
        for (const auto& [avatar, cleanAvatar] : avatars) {
            ExpectDone(server, {.device = "hostile-" + std::to_string(device++), .name = name, .avatar = avatar});
            // Indexing inserts the key, so the map serves as a set. Three of the five avatars end
            // up as Null, so the 50 posts give only 10 × 3 = 30 different rows.
            expected[cleanName + ";" + cleanAvatar + ";100"];
        }
    // All 50 rows must fit on the board, which holds because 100 is the largest limit.
    const auto board = server.Post(kWorld, BoardForm("100"));
    ASSERT_EQ(board.status, 200);
    std::map<std::string, std::string> seen;
    for (const std::string& row : Lines(board.body)) {
        // More than three pieces would mean that a separator from a name or an address got
        // through.
        EXPECT_EQ(Split(row, ';').size(), 3u) << row;
        EXPECT_TRUE(engine::text::IsValidUtf8(row)) << row;
        seen[row];
    }
    // Equal sizes, together with every expected row being found, make the two sets identical.
    EXPECT_EQ(seen.size(), expected.size());
    for (const auto& [row, unused] : expected) EXPECT_TRUE(seen.contains(row)) << "missing row " << row;
}

TEST_P(ScoreServerTest, RefusedRequestsAnswerAnErrorAndLeaveTheDatabaseUnchanged) {
    auto& server = Start();
    ExpectDone(server, {});
    // Taken after one accepted post, so the final comparison covers an existing row as well as
    // unwanted new ones.
    const auto before = StoredRows();
    ASSERT_EQ(before.size(), 1u);

    struct Case {
        const char* what;
        std::string path;
        std::string body;
        int status;
    };
    // Each post differs from a valid one in a single respect, so the status can be put down to
    // that defect. The malformed escape and the repeated field are appended to a complete form for
    // this reason.
    const std::vector<Case> cases{
        {"unknown table", kPost, PostForm({.table = "users"}), 400},
        {"missing field", kPost, "table=useKorvantic&idUser=x&name=a&avatar=Null&score=1&country=US&win=0&lose=0", 400},
        {"negative score", kPost, PostForm({.score = "-1"}), 400},
        {"huge score", kPost, PostForm({.score = "2147483648"}), 400},
        {"score with letters", kPost, PostForm({.score = "12e3"}), 400},
        {"too many wins", kPost, PostForm({.win = "1001"}), 400},
        {"bad country", kPost, PostForm({.country = "USA"}), 400},
        {"empty device", kPost, PostForm({.device = ""}), 400},
        {"absent device", kPost, PostForm({.device = "Null"}), 400},
        {"device with a line feed", kPost, PostForm({.device = "a\nb"}), 400},
        {"malformed escape", kPost, PostForm({}) + "&x=%zz", 400},
        {"a field twice", kPost, PostForm({}) + "&score=5", 400},
        {"9 KiB body", kPost, PostForm({.name = std::string(9 * 1024, 'n')}), 413},
        {"unknown path", "/PostScore.php", PostForm({}), 404},
        {"board of an unknown table", kWorld, "table=MissionsZeze&limit=30", 400},
        {"country board without a country", kCountry, BoardForm(), 400},
    };
    for (const Case& c : cases) {
        const auto reply = server.Post(c.path, c.body);
        EXPECT_EQ(reply.status, c.status) << c.what;
        EXPECT_TRUE(reply.body.starts_with("error")) << c.what << ": " << reply.body;
    }
    const auto get = server.Get(kPost);
    EXPECT_EQ(get.status, 405);
    // "Done" is the reply to an accepted post, so a refusal must never contain just that.
    EXPECT_NE(get.body, "Done");
    EXPECT_EQ(StoredRows(), before);
}

TEST_P(ScoreServerTest, ARestartKeepsEveryRow) {
    auto& first = Start();
    for (int i = 0; i < 20; ++i) ExpectDone(first, {.device = "d" + std::to_string(i), .score = std::to_string(i * 10), .win = "1"});
    const auto rows = StoredRows();
    const auto board = first.Post(kWorld, BoardForm("100")).body;
    // Exit code 0 shows that the server shut down in order before the next one opens the same
    // data.
    EXPECT_EQ(first.Stop(), 0);
    auto& second = Start();
    EXPECT_EQ(StoredRows(), rows);
    EXPECT_EQ(second.Post(kWorld, BoardForm("100")).body, board);
}

TEST_P(ScoreServerTest, ConcurrentPostsAddUpExactly) {
    auto& server = Start();
    constexpr int kDevices = 100, kPosts = 1000, kThreads = 16;
    std::atomic<int> next{0}, done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            // Each thread has its own client, so the posts reach the server over separate
            // connections at the same time.
            httplib::Client client("127.0.0.1", server.Port());
            // The atomic counter hands out each number once, so every post is sent exactly once
            // whichever thread takes it. Each thread stops at its first number past the end.
            for (int i; (i = next++) < kPosts;) {
                const PostFields post{.device = "device-" + std::to_string(i % kDevices), .score = std::to_string(i),
                                      .win = "1", .lose = std::to_string(i % 3), .fail = "2"};
                const auto reply = client.Post(kPost, PostForm(post), "application/x-www-form-urlencoded");
                // A failed connection gives an empty reply, which must be tested before its body
                // is read. Such a post is not counted.
                if (reply && reply->body == "Done") ++done;
            }
        });
    for (auto& thread : threads) thread.join();
    // The totals below hold only if every post was accepted, so the test stops here otherwise.
    ASSERT_EQ(done, kPosts);
    const auto rows = StoredRows();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kDevices));
    for (const std::string& row : rows) {
        // "device-" has 7 characters, and the id ends at the first bar.
        const int device = std::stoi(row.substr(7, row.find('|') - 7));
        int losses = 0;
        // Device 7 gets posts 7, 107 and so on up to 907, whose remainders by 3 run 1, 2, 0 and
        // repeat, adding up to 10 losses.
        for (int i = device; i < kPosts; i += kDevices) losses += i % 3;
        // The best is the device's last post, 1000 - 100 + 7 = 907 for device 7. Its ten posts
        // bring one win and two fails each, hence 10 and 20. A lost update would lower one of
        // these sums.
        const std::string tail = "|" + std::to_string(kPosts - kDevices + device) + "|10|" + std::to_string(losses) + "|20";
        EXPECT_TRUE(row.ends_with(tail)) << row << " should end " << tail;
    }
}

TEST_P(ScoreServerTest, PostsOverTheDeviceLimitAndRequestsOverTheAddressLimitAreRefused) {
    auto& server = Start({"--post-limit", "5/10"});
    for (int i = 0; i < 5; ++i) ExpectDone(server, {.win = "1"});
    const auto refused = server.Post(kPost, PostForm({.win = "1"}));
    EXPECT_EQ(refused.status, 429);
    EXPECT_NE(refused.body, "Done");
    // The limit is kept per device, so another device still gets through.
    ExpectDone(server, {.device = "device-2"});
    // Five wins show that the refused sixth post was not stored.
    EXPECT_EQ(StoredRows(), (std::vector<std::string>{"device-1|Ann|Null|US|100|5|0|0", "device-2|Ann|Null|US|100|0|0|0"}));

    auto& limited = Start({"--address-limit", "3/60"});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(limited.Post(kWorld, BoardForm()).status, 200);
    EXPECT_EQ(limited.Post(kWorld, BoardForm()).status, 429);
    // Boards and posts draw on the same address limit, so a device that never posted is refused
    // too.
    EXPECT_EQ(limited.Post(kPost, PostForm({.device = "device-3"})).status, 429);
    // The second server works on the same data: the two earlier rows are still there and device-3
    // was not added.
    EXPECT_EQ(StoredRows().size(), 2u);
}

// Every test above runs once per database with the same expected text, so any change in ordering
// or cleaning has to hold on both.
INSTANTIATE_TEST_SUITE_P(Backends, ScoreServerTest, testing::Values(Backend::sqlite, Backend::postgres), BackendName);

} // namespace
} // namespace server_test
