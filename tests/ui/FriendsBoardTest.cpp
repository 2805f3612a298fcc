// The results page's friends tab against a real social server on loopback: the log-in
// invitation and its dialog, the friends' rows in order with their pictures, a refused token,
// and replies that cannot be read or never come.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/social/Social.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Pictures.h"
#include "services/social/FacebookController.h"
#include "services/social/SocialRules.h"
#include "support/SocialServerFixture.h"
#include "tests/ui/RunEndFixture.h"
#include "ui/ResultBoards.h"

namespace {

class FriendsBoardTest : public runendtest::RunEndTest {
protected:
    FriendsBoardTest() {
        // The real transport, for the social server; the score service is nowhere.
        engine::web::UseBackend(nullptr);
        Modules::SetServiceAddresses("http://127.0.0.1:1", "http://127.0.0.1:1");
        // Created after the backend and the addresses are set, so the controller starts with them
        // in place.
        controller = scene.CreateObject("FacebookController")->AddComponent<FacebookController>();
    }
    // Runs before the base fixture is destroyed, so the social module lets go of the store while
    // the store still exists.
    ~FriendsBoardTest() override { engine::social::UseStore(nullptr); }

    // Shows the page and runs its start again, which is what makes the board ask for its rows.
    // Tests call it a second time to stand for the next opening.
    void Open() {
        slots::SetShown(results, true);
        ResultsPage().CallStart();
        Frames(2);
    }
    // Frames on the virtual clock, in real time, until `done` or ten seconds.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
        // The deadline uses the real clock because the replies come from a separate server
        // process. The short sleep gives that process time, while each Frame lets the game take in
        // what has arrived. False means that the time ran out.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            Frame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Looked up on each call and not kept, so the helpers read the rows as they stand after a
    // refresh.
    ResultBoards& Boards() const { return *results->FindDescendant("Boards")->GetComponent<ResultBoards>(); }
    int Rows() const { return Boards().RowCount(ResultBoards::friends); }
    engine::GameObject* Friends() const { return results->FindDescendant("BoardFriend"); }
    engine::GameObject* Row(std::size_t index) const { return Friends()->FindDescendant("Content")->children().at(index); }
    // Joins place, name and score of each row, as in "1 Mai 1000", so one comparison covers both
    // content and order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> rows;
        for (std::size_t i = 0; i < static_cast<std::size_t>(Rows()); ++i)
            rows.push_back(Text(Row(i), "Index") + " " + Text(Row(i), "Name") + " " + Text(Row(i), "Score"));
        return rows;
    }
    // The sprite's name stands for the picture: it changes when the placeholder is replaced.
    std::string AvatarOf(std::size_t index) const { return slots::ChildImage(Row(index), "Avatar")->sprite; }
    bool Showing(const char* name) const { return Friends()->Find(name)->activeSelf(); }

    testsupport::SocialServer server{"friends-board"};
    FacebookController* controller = nullptr;
};

// Follows one player from the invitation through a new account to a list with friends, then waits
// for the pictures, which arrive after the rows.
TEST_F(FriendsBoardTest, TheInvitationLogsInAndTheFriendsRowsFollowInOrderWithTheirPictures) {
    Modules::totalScore = 1000;
    Open();
    Tap(results, "TabFriend");
    EXPECT_TRUE(Showing("Login"));
    EXPECT_FALSE(Showing("Loading")) << "logged out, nothing is waited for";
    // Noted before the log-in, so the bonus can be checked as an exact difference.
    const int coins = Modules::totalCoin;

    Frame();
    Tap(results, "Login");
    ASSERT_TRUE(loginBox->activeSelf());
    Seconds(1);  // the dialog opens
    // The name goes straight into the field without typing. The board later shows just its first
    // word, Mai.
    loginBox->FindDescendant("NameField")->GetComponent<engine::InputField>()->text = "Mai Anh";
    Tap(loginBox, "ButtonCreate");
    ASSERT_TRUE(RunUntil([&] { return Rows() == 1; }));
    EXPECT_EQ(Modules::totalCoin, coins + social_rules::kLogInBonus);
    EXPECT_EQ(Text(results, "Coins"), std::to_string(Modules::totalCoin)) << "the page shows the bonus";
    EXPECT_EQ(Shown(), std::vector<std::string>{"1 Mai 1000"}) << "the player's own score, posted first";
    EXPECT_FALSE(Showing("Login"));
    EXPECT_FALSE(Showing("Loading"));
    // The new account got its picture on the server.
    const std::string own = server.Picture(engine::social::UserId());
    const auto decoded = engine::DecodePicture({reinterpret_cast<const std::uint8_t*>(own.data()), own.size()});
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 128);
    EXPECT_EQ(decoded->height, 128);

    // Two friends, one with a picture of its own; the next opening lists them.
    const auto player = testsupport::SocialServer::Player(*store);
    const auto bao = server.Join("Bao Tran Le", 1500);
    engine::Bitmap red(128, 128, engine::Bitmap::Format::Rgba8);
    // Each pixel has four bytes; setting the first and the fourth to 255 gives opaque red.
    for (std::size_t i = 0; i < red.pixels.size(); i += 4) red.pixels[i] = red.pixels[i + 3] = 255;
    server.SetPicture(bao, engine::EncodePng(red));
    server.Befriend(player, bao);
    // The scores 1500 and 700 lie on either side of the player's 1000, so the player must land in
    // the middle row.
    server.Befriend(player, server.Join("Chi", 700));
    Open();
    ASSERT_TRUE(RunUntil([&] { return Rows() == 3; }));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1 Bao 1500", "2 Mai 1000", "3 Chi 700"}));
    // The player's own row, at index 1, has the highlight colour, and the friend's row above it
    // must not.
    EXPECT_EQ(slots::ChildImage(Row(1), "Back")->color, Modules::colorListLine);
    EXPECT_NE(slots::ChildImage(Row(0), "Back")->color, Modules::colorListLine);
    // Chi never gets a picture, so that row supplies the placeholder's name for comparison with
    // the other two.
    const std::string placeholder = AvatarOf(2);
    ASSERT_TRUE(RunUntil([&] { return AvatarOf(0) != placeholder && AvatarOf(1) != placeholder; }))
        << "Bao's and the player's pictures arrive";
    // A further second leaves time for a wrong picture to turn up in Chi's row.
    Seconds(1);
    EXPECT_EQ(AvatarOf(2), placeholder) << "Chi has no picture: the placeholder stays";
}

TEST_F(FriendsBoardTest, ARefusedTokenShowsTheInvitationAgainAndLosesNothing) {
    // Logs in through the controller without the dialog, since this test is about what happens
    // once the token is refused.
    controller->CreateAndLogIn("Ann");
    ASSERT_TRUE(RunUntil([&] { return !controller->loggingIn; }));
    Open();
    Tap(results, "TabFriend");
    ASSERT_TRUE(RunUntil([&] { return Rows() == 1; }));
    // Read after the first log-in, so its bonus is already included and any later change would be
    // a loss or a second bonus.
    const int coins = Modules::totalCoin;

    // The server forgets the token (a log-out elsewhere): the next opening is refused.
    ASSERT_EQ(server.process().Post("/logout", "", testsupport::SocialServer::Player(*store).bearer).status, 200);
    Open();
    ASSERT_TRUE(RunUntil([] { return !engine::social::IsLoggedIn(); }));
    // Gives the page a little over a second to go from waiting to the invitation before its state
    // is read.
    Seconds(1.1);
    EXPECT_TRUE(Showing("Login"));
    EXPECT_FALSE(Showing("Loading"));
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Modules::totalCoin, coins);

    // The invitation again: the account is known, one tap logs in, the rows come back and no
    // second bonus is paid.
    Tap(results, "Login");
    ASSERT_TRUE(loginBox->activeSelf());
    Seconds(1);
    ASSERT_TRUE(loginBox->FindDescendant("Row0")->activeInHierarchy()) << "the known account";
    Tap(loginBox, "Row0");
    ASSERT_TRUE(RunUntil([&] { return Rows() == 1; }));
    EXPECT_EQ(Modules::totalCoin, coins);
    EXPECT_FALSE(Showing("Login"));
}

TEST_F(FriendsBoardTest, UnreadableHugeOrSilentRepliesKeepTheTabWaiting) {
    // The token and the user are written before the store is handed to the social module, so the
    // game counts as logged in without a server.
    store->SetString("SocialToken", "token");
    store->SetString("SocialUser", "7");
    engine::social::UseStore(store.get());
    const int coins = Modules::totalCoin;
    // Three kinds of bad answer: a success with an unreadable body, a failure for size, and no
    // answer, expressed by an empty optional.
    const std::optional<engine::web::Reply> replies[] = {
        engine::web::Reply::Ok("\x01{\"data\": [garbage"),
        engine::web::Reply::Failure(engine::web::Status::tooLarge, "10 MB"),
        std::nullopt,  // never answered
    };
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply ? reply->body + reply->error : "silent");
        // Replaces the real transport for this turn. Requests for QV.php get a plain failure, so
        // the reply under test goes to the remaining requests.
        engine::web::UseScripted([&](const engine::web::Outgoing& out) -> std::optional<engine::web::Reply> {
            if (out.url.find("QV.php") != std::string::npos) return engine::web::Reply::Failure(engine::web::Status::failed);
            return reply;
        });
        Open();
        Tap(results, "TabFriend");
        Seconds(3);
        // Unlike a refused token, these replies say nothing about the account, so the player stays
        // logged in and the tab goes on waiting without rows or invitation.
        EXPECT_TRUE(engine::social::IsLoggedIn());
        EXPECT_FALSE(Showing("Login"));
        EXPECT_TRUE(Showing("Loading"));
        EXPECT_EQ(Rows(), 0);
    }
    // Checked after all three replies: none of them may cost coins or remove the stored token.
    EXPECT_EQ(Modules::totalCoin, coins);
    EXPECT_EQ(store->GetString("SocialToken"), "token");
}

} // namespace
