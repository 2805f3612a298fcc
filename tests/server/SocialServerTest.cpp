// The social server as the game meets it: a real process over loopback, its own SQLite file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "server/common/FormCodec.h"
#include "server/social/SocialFields.h"
#include "server/social/SocialServerProcess.h"

namespace server_test {
namespace {

using json = nlohmann::json;
using social::SocialServerProcess;

// The id and secret come from creating the account and stay the same; the token is what LogIn last
// obtained.
struct Account {
    std::string id, secret, token;
};

// A PNG header of the given size followed by filler bytes: what the server checks.
std::string PngOf(std::uint32_t width, std::uint32_t height, std::size_t size = 200) {
    // The length is given because the literal holds zero bytes, at which a plain conversion would
    // stop. The 16 bytes are the 8 of the signature, 4 of the chunk length and 4 of the chunk
    // type.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG numbers are big-endian: 128 becomes 00 00 00 80. Width and height bring the text to 24
    // bytes, so the default size adds 176 bytes of filler. A size below 24 would cut the header.
    for (std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>(value >> shift & 0xFF);
    png.resize(size, 'x');
    return png;
}

// Runs one social server at a time on a database file in dir_. SetUp starts no server, so a test
// must call Start before the helpers that use server_. The file outlives a restart within the
// test, which keeps ids and tokens in Account usable after a second Start.
class SocialServerTest : public testing::Test {
protected:
    void SetUp() override {
        // The name has no test in it: tests of one process run in turn and reuse the folder, which
        // is cleared before and after each.
        dir_ = std::filesystem::temp_directory_path() / ("social-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        server_.reset();
        std::filesystem::remove_all(dir_);
    }

    // Starts (or restarts) the server on this test's database with the limits off, unless
    // `arguments` set them.
    SocialServerProcess& Start(std::vector<std::string> arguments = {}) {
        // References from an earlier Start dangle from here on; after a restart use the new result
        // or server_.
        server_.reset();
        std::vector<std::string> all{"--db", (dir_ / "social.db").string()};
        // Limits that the test does not name are set to 0: Start({"--login-limit", "3/60"}) still
        // turns the other three off.
        for (const char* limit : {"--address-limit", "--account-limit", "--login-limit", "--write-limit"})
            if (std::find(arguments.begin(), arguments.end(), limit) == arguments.end()) all.insert(all.end(), {limit, "0"});
        all.insert(all.end(), arguments.begin(), arguments.end());
        server_ = std::make_unique<SocialServerProcess>(all, (dir_ / "server.log").string());
        EXPECT_TRUE(server_->Running());
        return *server_;
    }

    static httplib::Headers Bearer(const Account& account) { return {{"Authorization", "Bearer " + account.token}}; }

    // With exceptions off, a body that is not JSON gives a discarded value and does not throw
    // while parsing.
    json Body(const http::ServerProcess::Reply& reply) const {
        return json::parse(reply.body, nullptr, false);
    }

    // Costs one account creation and one log-in, which the rate limit test has to count. A field
    // missing from the reply becomes an empty string, so the failure shows up in later checks.
    Account NewAccount(const std::string& name) {
        const auto created = server_->Post("/accounts", form::Encode({{"name", name}}));
        EXPECT_EQ(created.status, 200) << created.body;
        Account account{Body(created).value("id", ""), Body(created).value("secret", ""), ""};
        LogIn(account);
        return account;
    }
    // Replaces the token in this Account only. The server keeps the earlier one valid, so a copy
    // made before the call can still use it.
    void LogIn(Account& account) {
        const auto reply = server_->Post("/login", form::Encode({{"id", account.id}, {"secret", account.secret}}));
        EXPECT_EQ(reply.status, 200) << reply.body;
        account.token = Body(reply).value("access_token", "");
    }
    // Both sides have to ask: one request alone makes no friendship.
    void Befriend(const Account& a, const Account& b) {
        EXPECT_EQ(server_->Post("/me/friends", form::Encode({{"id", b.id}}), Bearer(a)).status, 200);
        EXPECT_EQ(server_->Post("/me/friends", form::Encode({{"id", a.id}}), Bearer(b)).status, 200);
    }
    void PostScore(const Account& account, const std::string& score) {
        const auto reply = server_->Post("/me/scores", form::Encode({{"score", score}}), Bearer(account));
        EXPECT_EQ(reply.status, 200) << reply.body;
    }
    // "name=score" of each entry of a scores reply, in its order.
    std::vector<std::string> Board(const http::ServerProcess::Reply& reply) const {
        std::vector<std::string> rows;
        // Named because the loop holds a reference into it; a temporary could be destroyed before
        // the first pass.
        const json body = Body(reply);
        // at throws on a missing field, which fails the test. dump writes a number bare, as in
        // "Bob=1200", while a score sent as text would keep its quotes and not match.
        for (const json& entry : body.at("data"))
            rows.push_back(entry.at("user").at("name").get<std::string>() + "=" + entry.at("score").dump());
        return rows;
    }

    std::filesystem::path dir_;
    std::unique_ptr<SocialServerProcess> server_;
};

TEST_F(SocialServerTest, LogInGivesATokenThatOpensTheAccountAndNoSecretIsLogged) {
    auto& server = Start();
    Account ann = NewAccount("Ann Marie Lee");
    ASSERT_EQ(ann.token.size(), 64u);

    // The token is accepted in the header or as a query field; both must open the same account.
    for (const auto& reply : {server.Get("/me?fields=first_name", Bearer(ann)),
                              server.Get("/me?fields=first_name&access_token=" + ann.token)}) {
        ASSERT_EQ(reply.status, 200) << reply.body;
        // The whole object is compared, so an extra field in the reply would fail too. Asking for
        // first_name still brings the id and the name.
        EXPECT_EQ(Body(reply), (json{{"id", ann.id}, {"name", "Ann Marie Lee"}, {"first_name", "Ann"}}));
    }
    // A second log-in gives another token; both work until they are logged out.
    Account again = ann;
    LogIn(again);
    EXPECT_NE(again.token, ann.token);
    // Logging out ends the one token it was sent with; the other token of the same account goes on
    // working.
    EXPECT_EQ(server.Post("/logout", "", Bearer(ann)).status, 200);
    EXPECT_EQ(server.Get("/me", Bearer(ann)).status, 401);
    EXPECT_EQ(server.Get("/me", Bearer(again)).status, 200);

    // The last logged call is awaited before the log is searched. Ann's token was also sent in a
    // query string above, so the log must not show that part of the address.
    EXPECT_TRUE(server.Logged("/logout"));
    const std::string log = server.Log();
    for (const std::string& secret : {ann.secret, ann.token, again.token}) EXPECT_EQ(log.find(secret), std::string::npos);
}

TEST_F(SocialServerTest, EveryAccountCallRefusesAMissingWrongOrExpiredToken) {
    auto& server = Start({"--token-lifetime", "2"});
    Account ann = NewAccount("Ann");
    // Taken after the log-in, so the token is at least as old as this clock says when the wait
    // below ends.
    const auto loggedIn = std::chrono::steady_clock::now();
    // Fresh, the token works (asked at once: the refusals below take a while on a busy machine).
    EXPECT_EQ(server.Get("/me", Bearer(ann)).status, 200);
    // As long as a real token, so it is refused for its value and not for its length.
    const Account wrong{ann.id, ann.secret, std::string(64, 'a')};
    const std::vector<std::pair<std::string, std::string>> calls{
        {"GET", "/me"},          {"GET", "/me/picture"},     {"GET", "/me/friends"}, {"GET", "/app/scores"},
        {"GET", "/" + ann.id + "/scores"}, {"GET", "/me/apprequests"}, {"POST", "/me/scores"},
        {"POST", "/me/friends"}, {"POST", "/me/apprequests"}, {"POST", "/me/feed"}, {"POST", "/logout"}};
    const auto call = [&](const auto& method, const auto& path, const httplib::Headers& headers) {
        // Each POST carries the same body, which lacks the id that /me/friends needs. A 401 there,
        // and not a 400, shows that the token is judged before the fields.
        return method == "GET" ? server.Get(path, headers) : server.Post(path, "score=1", headers);
    };
    for (const auto& [method, path] : calls) {
        EXPECT_EQ(call(method, path, {}).status, 401) << path;
        const auto refused = call(method, path, Bearer(wrong));
        EXPECT_EQ(refused.status, 401) << path;
        EXPECT_EQ(Body(refused)["error"]["code"], "token") << path;
    }
    // A wrong secret and an unknown id get the same status, so the status does not tell whether an
    // account exists.
    EXPECT_EQ(server.Post("/login", form::Encode({{"id", ann.id}, {"secret", std::string(64, '0')}})).status, 401);
    EXPECT_EQ(server.Post("/login", form::Encode({{"id", "999"}, {"secret", ann.secret}})).status, 401);

    // 3.1 seconds is 1.1 past the lifetime of 2, enough even if the server counts in whole
    // seconds.
    std::this_thread::sleep_until(loggedIn + std::chrono::milliseconds(3100));
    EXPECT_EQ(server.Get("/me", Bearer(ann)).status, 401) << "expired";
}

TEST_F(SocialServerTest, FriendsAreThoseWhoAskedEachOtherAndTheirScoresFormTheBoard) {
    auto& server = Start();
    Account ann = NewAccount("Ann Lee"), bob = NewAccount("Bob"), cid = NewAccount("Cid Ray Moe"), eve = NewAccount("Eve");
    Befriend(ann, bob);
    Befriend(ann, cid);
    // Eve asks for Ann; Ann never asks back, so Eve is no friend of hers.
    EXPECT_EQ(Body(server.Post("/me/friends", form::Encode({{"id", ann.id}}), Bearer(eve)))["friends"], false);
    PostScore(ann, "800");
    PostScore(bob, "1200");
    PostScore(cid, "800"); // a tie: the earlier post stands first
    PostScore(eve, "99999");

    // The board holds the caller and her friends, highest first. Eve's 99999 would lead it if her
    // one-sided request counted.
    EXPECT_EQ(Board(server.Get("/app/scores?fields=score,user.limit(30)", Bearer(ann))),
              (std::vector<std::string>{"Bob=1200", "Ann Lee=800", "Cid Ray Moe=800"}));
    // The same request gives Eve nothing either: she sees her own score but not Ann's.
    EXPECT_EQ(Board(server.Get("/app/scores", Bearer(eve))), (std::vector<std::string>{"Eve=99999"}));
    const json friends = Body(server.Get("/me/friends", Bearer(ann)))["data"];
    // ASSERT, because indexing a const array past its end is undefined in the JSON library.
    ASSERT_EQ(friends.size(), 2u);
    EXPECT_EQ(friends[0]["name"], "Bob");

    // The own score, then a new post replaces it; a friend's may be read, a stranger's not.
    EXPECT_EQ(Board(server.Get("/" + ann.id + "/scores", Bearer(ann))), (std::vector<std::string>{"Ann Lee=800"}));
    PostScore(ann, "1000");
    EXPECT_EQ(Board(server.Get("/" + ann.id + "/scores", Bearer(bob))), (std::vector<std::string>{"Ann Lee=1000"}));
    // Eve has asked for Ann, yet still counts as a stranger and may not read her score.
    EXPECT_EQ(server.Get("/" + ann.id + "/scores", Bearer(eve)).status, 403);
    EXPECT_EQ(Body(server.Get("/" + eve.id + "/scores", Bearer(eve)))["data"].size(), 1u);

    // Everything survives a restart, tokens included.
    Start();
    // Through server_, as server refers to the process that the restart destroyed. Ann's token
    // dates from before it.
    EXPECT_EQ(Board(server_->Get("/app/scores", Bearer(ann))),
              (std::vector<std::string>{"Bob=1200", "Ann Lee=1000", "Cid Ray Moe=800"}));
}

TEST_F(SocialServerTest, InvitationsGoToFriendsOnlyAndTheReplyListsThem) {
    auto& server = Start();
    Account ann = NewAccount("Ann"), bob = NewAccount("Bob"), cid = NewAccount("Cid"), eve = NewAccount("Eve");
    Befriend(ann, bob);
    Befriend(ann, cid);
    // Sends as Ann to a comma-separated list of ids, and returns the whole reply so the caller can
    // judge refusals too.
    const auto invite = [&](const std::string& to) {
        return server.Post("/me/apprequests", form::Encode({{"message", "Come and run"}, {"title", "Race me"}, {"to", to}}),
                           Bearer(ann));
    };
    const auto sent = invite(bob.id + "," + cid.id);
    ASSERT_EQ(sent.status, 200) << sent.body;
    // The reply names the recipients in the order they were given.
    EXPECT_EQ(Body(sent)["to"], bob.id + "," + cid.id);
    const json received = Body(server.Get("/me/apprequests", Bearer(bob)))["data"];
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]["from"]["name"], "Ann");
    EXPECT_EQ(received[0]["message"], "Come and run");

    // A stranger among the recipients refuses the whole request.
    EXPECT_EQ(invite(bob.id + "," + eve.id).status, 403);
    // Neither got anything: Bob is a friend and stands first in the list, but still has just the
    // one earlier invitation. The recipients must be checked before the first one is stored.
    EXPECT_TRUE(Body(server.Get("/me/apprequests", Bearer(eve)))["data"].empty());
    EXPECT_EQ(Body(server.Get("/me/apprequests", Bearer(bob)))["data"].size(), 1u);
    // Empty, a repeated id, a trailing comma, not a number, and a leading zero. These are faults
    // of form and give 400, unlike the 403 for a well-formed list with a stranger in it.
    for (const std::string& bad : {std::string(), bob.id + "," + bob.id, bob.id + ",", std::string("x"), "0" + bob.id})
        EXPECT_EQ(invite(bad).status, 400) << bad;
}

TEST_F(SocialServerTest, APictureIsA128SquarePngServedPubliclyByAccountId) {
    auto& server = Start();
    Account ann = NewAccount("Ann");
    httplib::Client client("127.0.0.1", server.Port());
    // Sends the raw bytes as image/png. With no response at all it returns -1, which matches no
    // HTTP status.
    const auto upload = [&](const std::string& bytes) {
        const auto result = client.Post("/me/picture", Bearer(ann), bytes, "image/png");
        return result ? result->status : -1;
    };
    // Asked without a token: the 404 means that there is no picture yet, not that access is
    // refused.
    EXPECT_EQ(server.Get("/" + ann.id + "/picture?g&width=128&height=128").status, 404);
    EXPECT_EQ(upload(PngOf(128, 128)), 200);
    // Wrong width, wrong height, a valid PNG that starts six bytes late, and an empty body. The
    // signature has to stand at the very start.
    for (const std::string& bad : {PngOf(64, 128), PngOf(128, 4096), std::string("GIF89a") + PngOf(128, 128), std::string()})
        EXPECT_EQ(upload(bad), 400);
    // The header is valid and the body one byte over the limit, so size alone decides, with 413 in
    // place of 400.
    EXPECT_EQ(upload(PngOf(128, 128, social::kMaxPictureBytes + 1)), 413);

    const auto served = server.Get("/" + ann.id + "/picture?g&width=128&height=128");
    EXPECT_EQ(served.status, 200);
    // Still the first upload, byte for byte: the refused ones after it did not replace it.
    EXPECT_EQ(served.body, PngOf(128, 128));
    EXPECT_EQ(server.Get("/me/picture?type=square&height=128&width=128", Bearer(ann)).body, PngOf(128, 128));
}

TEST_F(SocialServerTest, BadFieldsAreRefusedAndNothingIsStored) {
    auto& server = Start();
    Account ann = NewAccount("Ann");
    // The bodies are written out by hand because form::Encode would escape them: %ZZ must arrive
    // as a broken escape and +++ as three spaces. 2147483648 is one more than a signed 32-bit
    // number holds, and id= with Ann's own id asks her to befriend herself.
    const std::vector<std::pair<std::string, std::string>> refused{
        {"/accounts", "name="},
        {"/accounts", "name=+++"},
        {"/accounts", "nome=Ann"},
        {"/accounts", "name=%ZZ"},
        {"/me/scores", "score=-1"},
        {"/me/scores", "score=2147483648"},
        {"/me/scores", "score=12abc"},
        {"/me/scores", ""},
        {"/me/friends", "id=" + ann.id},
        {"/me/feed", "link=javascript:alert(1)"},
        {"/me/feed", "link=https://x/&picture=file:///etc/passwd"},
        {"/login", "id=1"},
    };
    for (const auto& [path, body] : refused) {
        // A valid token goes with each body, so the 400 comes from the fields.
        const auto reply = server.Post(path, body, Bearer(ann));
        EXPECT_EQ(reply.status, 400) << path << " " << body;
        EXPECT_TRUE(Body(reply).contains("error")) << reply.body;
    }
    // A well-formed id that belongs to nobody is 404, not 400.
    EXPECT_EQ(server.Post("/me/friends", "id=999", Bearer(ann)).status, 404);
    EXPECT_TRUE(Body(server.Get("/app/scores", Bearer(ann)))["data"].empty());
    // A long name is cut, not refused; a share with a proper link is kept.
    const auto longName = server.Post("/accounts", form::Encode({{"name", std::string(300, 'n')}}));
    // The letter n is one byte, so the 300 characters are 300 bytes and the cut must land exactly
    // on the limit.
    EXPECT_EQ(Body(longName)["name"].get<std::string>().size(), social::kMaxNameBytes);
    EXPECT_EQ(server.Post("/me/feed", form::Encode({{"link", "https://game/?index=0"}, {"name", "Run"}}), Bearer(ann)).status,
              200);
}

TEST_F(SocialServerTest, RateLimitsStopGuessingAndFlooding) {
    // The first number is how many requests pass: with 3/60 the fourth gets 429. Ann and Bob use
    // up both account creations, so Cid is refused.
    auto& server = Start({"--login-limit", "3/60", "--account-limit", "2/60", "--write-limit", "2/60"});
    Account ann = NewAccount("Ann");
    NewAccount("Bob");
    EXPECT_EQ(server.Post("/accounts", "name=Cid").status, 429);
    // Ann's own log-in used one attempt; two wrong guesses use the rest.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(server.Post("/login", form::Encode({{"id", ann.id}, {"secret", "guess"}})).status, 401);
    // The right secret is refused too once the attempts are spent. The log-ins are counted per
    // account: with Bob's in the same count, Ann's second guess would already have been the fourth
    // and given 429, not 401.
    EXPECT_EQ(server.Post("/login", form::Encode({{"id", ann.id}, {"secret", ann.secret}})).status, 429);
    // These two use up the write limit, so creating the account and logging in did not count
    // towards it.
    PostScore(ann, "1");
    PostScore(ann, "2");
    EXPECT_EQ(server.Post("/me/scores", "score=3", Bearer(ann)).status, 429);
    EXPECT_EQ(server.Get("/me", Bearer(ann)).status, 200); // reads are not changes

    // Only the address limit is on now, and it counts reads as well. Ann's token from the previous
    // process is still good, so the fourth read fails for the limit and not for the token.
    Start({"--address-limit", "3/60"});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(server_->Get("/me", Bearer(ann)).status, 200);
    EXPECT_EQ(server_->Get("/me", Bearer(ann)).status, 429);
}

// Calls the field readers directly, with no server or fixture. A refused text gives an empty
// result, which is false in a condition.
TEST(SocialFieldsTest, RecipientListsAndScores) {
    using social::ReadRecipients;
    EXPECT_EQ(ReadRecipients("7"), (std::vector<std::int64_t>{7}));
    // The order given is kept; the list is not sorted.
    EXPECT_EQ(ReadRecipients("7,12,3"), (std::vector<std::int64_t>{7, 12, 3}));
    std::string hundred = "1";
    for (int i = 2; i <= 100; ++i) hundred += "," + std::to_string(i);
    // 100 recipients is the most allowed; the list with 101 added below is refused though its ids
    // all differ.
    EXPECT_EQ(ReadRecipients(hundred)->size(), 100u);
    // The twenty nines do not fit in 64 bits, so the reader has to notice overflow and not wrap
    // round to some other id.
    for (const std::string& bad : {std::string(""), std::string(","), std::string("1,,2"), std::string(" 1"),
                                   std::string("1,1"), std::string("99999999999999999999"), hundred + ",101"})
        EXPECT_FALSE(ReadRecipients(bad)) << bad;
    // The greatest score accepted; the server test above sends one more and gets 400.
    EXPECT_EQ(social::ReadScore("2147483647"), 2147483647);
    EXPECT_FALSE(social::ReadScore("+5"));
    // Line breaks alone leave no name, just as the three spaces did above.
    EXPECT_FALSE(social::ReadName(std::string(3, '\n')));
}

} // namespace
} // namespace server_test
