// The game's social side against a real social server over loopback: log-in and its bonus,
// the own score and the post, the friends' scores, invitations and shares; then replies that
// are refused, broken, huge or never come.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/Modules.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/social/Social.h"
#include "engine/web/WebBackend.h"
#include "server/common/FormCodec.h"
#include "server/social/SocialServerProcess.h"
#include "services/social/FacebookController.h"
#include "services/social/SocialRules.h"
#include "support/FreshGame.h"

namespace {

using json = nlohmann::json;
using engine::social::Account;

// Gives each test its own server process, in-memory store, scene and loop. The helpers start a
// request on the controller and then run frames until one of its flags shows the outcome, while
// direct calls on server_ return their reply at once and need no frames.
class SocialControllerTest : public testing::Test {
protected:
    void SetUp() override { StartServer({}); }
    // The loop holds the scene and the store, so it goes first. The social code is detached from
    // the store while that still exists, a scripted web backend left by a test is taken out, and
    // the server ends before its folder is deleted.
    void TearDown() override {
        loop_.reset();
        scene_.reset();
        engine::social::UseStore(nullptr);
        engine::web::UseBackend(nullptr);
        server_.reset();
        std::filesystem::remove_all(dir_);
    }

    // SetUp calls this with no extras. A test may call it again with its own arguments, which
    // replaces the first server and store.
    void StartServer(std::vector<std::string> arguments) {
        server_.reset();
        // The process id keeps test programs running side by side apart. Tests within one program
        // share the path, so it is emptied before each start.
        dir_ = std::filesystem::temp_directory_path() / ("social-game-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::vector<std::string> all{"--db", (dir_ / "social.db").string(), "--address-limit", "0",
                                     "--account-limit", "0", "--login-limit", "0", "--write-limit", "0"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        server_ = std::make_unique<social::SocialServerProcess>(all, (dir_ / "server.log").string());
        ASSERT_TRUE(server_->Running());
        // The port is known only once the server runs, so the address is set again after each
        // start.
        engine::social::SetBaseAddress("http://127.0.0.1:" + std::to_string(server_->Port()));
        store_ = engine::OpenMemoryStore();
        testsupport::FreshGameState(*store_);
        Launch();
    }

    // A new launch on the same saved data: the game state is loaded again and the
    // controller starts afresh.
    void Launch() {
        loop_.reset();
        scene_.reset();
        Modules::Reset();
        // The store has to be in place between these two calls: Reset puts the fields back to
        // their start, and LoadDataSave then fills them from the saved data.
        Modules::store = store_.get();
        Modules::LoadDataSave();
        loop_.reset();
        scene_ = std::make_unique<engine::Scene>();
        // The loop takes the scene by reference and the store as a plain pointer, so both must
        // outlive it.
        loop_ = std::make_unique<engine::GameLoop>(*scene_, store_.get());
        // The scene owns the component. The pointer is good only until the next Launch, which
        // destroys that scene, so it is set afresh here.
        controller_ = scene_->CreateObject("FacebookController")->AddComponent<FacebookController>();
    }

    // Runs frames as the loop does until `done` holds or `seconds` pass.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
        // The limit is real time because the server is a separate process, while each frame moves
        // the game by a fixed virtual step.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            loop_->Frame(engine::GameLoop::kVirtualFrame);
            // Checked after the frame, so at least one frame runs even when the condition already
            // holds. A flag left over from an earlier exchange would therefore end the wait at
            // once.
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // Returns the first known account, which is the new one because the tests log in this way once
    // on an empty store. The checks are EXPECT_ ones since ASSERT_ needs a function returning
    // void.
    Account LogInAs(const std::string& name) {
        controller_->CreateAndLogIn(name);
        EXPECT_TRUE(RunUntil([&] { return !controller_->loggingIn; }));
        // The end of loggingIn only says that the attempt is over, so success is checked
        // separately.
        EXPECT_TRUE(engine::social::IsLoggedIn());
        return engine::social::KnownAccounts().front();
    }

    // An account made and scored straight on the server, befriended both ways with `player`.
    void AddFriend(const Account& player, const std::string& name, int score) {
        const auto created = json::parse(server_->Post("/accounts", form::Encode({{"name", name}})).body);
        const std::string id = created["id"], secret = created["secret"];
        const std::string token = json::parse(server_->Post("/login", form::Encode({{"id", id}, {"secret", secret}})).body)["access_token"];
        const httplib::Headers bearer{{"Authorization", "Bearer " + token}};
        // Sent with the friend's token, which makes the player a friend of theirs. The last call
        // does the reverse with the player's token, so the player must be logged in by then.
        server_->Post("/me/friends", form::Encode({{"id", player.id}}), bearer);
        server_->Post("/me/scores", form::Encode({{"score", std::to_string(score)}}), bearer);
        ASSERT_EQ(server_->Post("/me/friends", form::Encode({{"id", id}}), PlayerBearer()).status, 200);
    }
    httplib::Headers PlayerBearer() const {
        // The token is read from the saved data, so this works only after a log-in has stored one.
        return {{"Authorization", "Bearer " + store_->GetString("SocialToken")}};
    }
    int ScoreOnServer() const {
        const auto data = json::parse(server_->Get("/" + engine::social::UserId() + "/scores", PlayerBearer()).body)["data"];
        // -1 stands for no score at all, which keeps it apart from a posted score of 0.
        return data.empty() ? -1 : data[0]["score"].get<int>();
    }
    // The own-score exchange the results page drives: read, then post.
    void PostBest() {
        // Cleared first, or the wait would end on the flag of an earlier post.
        controller_->isPostDone = false;
        controller_->PostScore(true);
        ASSERT_TRUE(RunUntil([&] { return controller_->isPostDone; }));
    }

    // Members are destroyed from the last to the first, so the loop goes before the scene and the
    // store it refers to.
    std::filesystem::path dir_;
    std::unique_ptr<social::SocialServerProcess> server_;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<engine::GameLoop> loop_;
    FacebookController* controller_ = nullptr;
};

TEST_F(SocialControllerTest, TheLogInBonusIsPaidOnceAcrossLogOutsAndRestarts) {
    const int coins = Modules::totalCoin;
    const Account ann = LogInAs("Ann Marie");
    EXPECT_EQ(Modules::totalCoin, coins + social_rules::kLogInBonus);
    EXPECT_EQ(Modules::bonusFacebook, "Yes");
    // The name comes from a request of its own, so it may arrive after the log-in has ended. Only
    // the first word of "Ann Marie" is kept.
    ASSERT_TRUE(RunUntil([] { return Modules::fbName == "Ann"; }));
    EXPECT_EQ(Modules::fbID, ann.id);
    EXPECT_EQ(Modules::fbLinkAvatar, engine::social::BaseAddress() + "/" + ann.id + "/picture?g&width=128&height=128");

    // A restart keeps the log-in (the name is read again) and the bonus stays paid.
    Launch();
    EXPECT_TRUE(engine::social::IsLoggedIn());
    ASSERT_TRUE(RunUntil([] { return Modules::fbName == "Ann"; }));
    EXPECT_EQ(Modules::totalCoin, coins + social_rules::kLogInBonus);

    // Logging out and in again pays nothing more.
    engine::social::LogOut();
    Launch();
    EXPECT_FALSE(engine::social::IsLoggedIn());
    // Logging out forgets the token but not the account, so the same one can be picked from the
    // known accounts.
    controller_->FBlogin(engine::social::KnownAccounts().front());
    ASSERT_TRUE(RunUntil([&] { return !controller_->loggingIn; }));
    EXPECT_TRUE(engine::social::IsLoggedIn());
    EXPECT_EQ(Modules::totalCoin, coins + social_rules::kLogInBonus);
}

TEST_F(SocialControllerTest, TheOwnScoreIsReadFirstAndTheBetterOfItAndTheLocalBestIsPosted) {
    LogInAs("Ann");
    PostBest(); // no score yet: the local best goes up
    EXPECT_EQ(ScoreOnServer(), static_cast<int>(Modules::totalScore));

    ASSERT_EQ(server_->Post("/me/scores", "score=800", PlayerBearer()).status, 200);
    Modules::totalScore = 1000;
    PostBest();
    EXPECT_EQ(ScoreOnServer(), 1000);
    // The server accepts a lower score, here 800 after 1000. That makes the next step meaningful:
    // with a local best of 700, the 800 read from the server is the better one and stays.
    ASSERT_EQ(server_->Post("/me/scores", "score=800", PlayerBearer()).status, 200);
    Modules::totalScore = 700;
    PostBest();
    EXPECT_EQ(controller_->oldScore, 800);
    EXPECT_EQ(ScoreOnServer(), 800);
    // Halves round to even.
    for (const auto& [localBest, posted] : {std::pair{1000.5f, 1000}, std::pair{1001.5f, 1002}}) {
        // Both values beat what the server holds at that moment (800, then 1000), so the local
        // best is what gets posted and its rounding shows. Rounding halves up would give 1001 for
        // the first.
        Modules::totalScore = localBest;
        PostBest();
        EXPECT_EQ(ScoreOnServer(), posted) << localBest;
    }
}

TEST_F(SocialControllerTest, FriendsScoresComeInOrderWithFirstNamesAndFillTheTargets) {
    const Account ann = LogInAs("Ann");
    AddFriend(ann, "Bob Jo Lee", 5000);
    AddFriend(ann, "Cid", 300);
    AddFriend(ann, "Dee Dee", 1200);
    Modules::countryEnemy = 0; // opponents from friends
    // Puts Ann between Dee's 1200 and Cid's 300. Posting it gives her a row of her own on the
    // board.
    Modules::totalScore = 1000;
    PostBest();
    controller_->isGetDone = false;
    controller_->GetScores();
    ASSERT_TRUE(RunUntil([&] { return controller_->isGetDone; }));

    std::vector<std::string> board;
    for (const auto& entry : controller_->scoresList) board.push_back(entry.name + "=" + entry.score);
    EXPECT_EQ(board, (std::vector<std::string>{"Bob=5000", "Dee=1200", "Ann=1000", "Cid=300"}));
    // Targets: every score not below the player's best, the player's own included.
    EXPECT_EQ(Modules::fbNameEnemy, (StringList{"Bob", "Dee", "Ann"}));
    // Cid's 300 is below Ann's 1000, so he is on the board but is no target.
    EXPECT_EQ(Modules::fbHighScore, (FloatList{5000, 1200, 1000}));
    EXPECT_FALSE(controller_->getEnemy);

    // The friends list for the invitation dialog, then an invitation to two of them.
    controller_->ReadFriends();
    ASSERT_TRUE(RunUntil([&] { return controller_->friendsRead; }));
    // Fatal on a wrong size, because the invitation below indexes the first two entries.
    ASSERT_EQ(controller_->friendsList.size(), 3u);
    const int coins = Modules::totalCoin;
    controller_->SendAppRequest({controller_->friendsList[0].id, controller_->friendsList[1].id}, "Run", "Invite");
    // The reward is negative until the invitation is answered. Zero is a valid result, so the wait
    // is for anything not below it.
    ASSERT_TRUE(RunUntil([&] { return controller_->lastInviteReward >= 0; }));
    // Two friends at 300 coins each make 600, which leaves 5000 - 600 = 4400 of the day's
    // allowance, both in memory and in the saved data.
    EXPECT_EQ(controller_->lastInviteReward, 600);
    EXPECT_EQ(Modules::totalCoin, coins + 600);
    EXPECT_EQ(Modules::coinMaxInvite, 4400);
    EXPECT_EQ(store_->GetString("SaveCheckInviteFB"), "4400");
}

TEST_F(SocialControllerTest, ARefusedOrExpiredTokenLogsOutSoTheLogInIsOfferedAgain) {
    // Replaces the server from SetUp with one whose tokens expire after a second.
    StartServer({"--token-lifetime", "1"});
    LogInAs("Ann");
    // A real sleep, since the token ages in the server's process and running frames faster would
    // not help.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    controller_->isGetDone = false;
    controller_->checkScore = false;
    controller_->GetScores();
    ASSERT_TRUE(RunUntil([] { return !engine::social::IsLoggedIn(); }));
    // The refused read must not count as a finished one, and the useless token is gone from the
    // saved data too.
    EXPECT_FALSE(controller_->isGetDone);
    EXPECT_TRUE(store_->GetString("SocialToken").empty());
    // The account is still known: logging in again works and pays nothing more.
    const int coins = Modules::totalCoin;
    controller_->FBlogin(engine::social::KnownAccounts().front());
    ASSERT_TRUE(RunUntil([&] { return !controller_->loggingIn; }));
    EXPECT_TRUE(engine::social::IsLoggedIn());
    EXPECT_EQ(Modules::totalCoin, coins);
}

TEST_F(SocialControllerTest, BrokenHugeOrMissingRepliesLeaveTheBoardWaitingAndLoseNothing) {
    LogInAs("Ann");
    Modules::countryEnemy = 0;
    Modules::fbNameEnemy = {"Kept"};
    const int coins = Modules::totalCoin;
    const std::string garbage = "\x01{\"data\": [garbage";
    const engine::web::Reply replies[] = {
        engine::web::Reply::Ok(garbage),
        engine::web::Reply::Ok("{\"data\": 5}"),
        engine::web::Reply::Failure(engine::web::Status::tooLarge, "10 MB"),
        engine::web::Reply::Failure(engine::web::Status::httpError, "", 503),
    };
    for (const auto& reply : replies) {
        // Every request now gets this one reply without reaching the server. The function refers
        // to the loop's variable, so the requests are run down to none before the next reply is
        // taken.
        engine::web::UseScripted([&](const engine::web::Outgoing&) { return reply; });
        controller_->isGetDone = false;
        controller_->checkScore = false;
        controller_->getEnemy = true;
        controller_->GetScores();
        RunUntil([] { return engine::web::InFlight() == 0; }, 2);
        // The first two replies arrive properly although their bodies are unusable, so the read
        // counts as done. The oversized one and the 503 are failures and leave the flag false.
        EXPECT_EQ(controller_->isGetDone, reply.ok()) << reply.body;
    }
    // Unreadable data builds an empty board; failures keep the exchange waiting. The
    // log-in, the coins and the saved data stay.
    EXPECT_TRUE(engine::social::IsLoggedIn());
    EXPECT_EQ(Modules::totalCoin, coins);
    EXPECT_EQ(Modules::bonusFacebook, "Yes");

    // A server that never answers: the board keeps waiting, nothing else changes.
    engine::web::UseScripted();
    controller_->isGetDone = false;
    controller_->GetScores();
    // The condition never holds, so this simply runs frames for 0.3 seconds.
    RunUntil([] { return false; }, 0.3);
    EXPECT_FALSE(controller_->isGetDone);
    EXPECT_EQ(engine::web::InFlight(), 1u);
}

TEST(SocialRulesTest, InvitationsPayPerFriendWithinTheDaysAllowance) {
    auto store = engine::OpenMemoryStore();
    testsupport::FreshGameState(*store);
    std::string twenty = "1";
    // Builds "1,2,...,20". Twenty friends at 300 would earn 6000, more than the allowance of 5000.
    for (int i = 2; i <= 20; ++i) twenty += "," + std::to_string(i);
    const struct {
        int allowance;
        std::string result;
        int paid;
    } cases[] = {
        {5000, "{\"to\": \"" + twenty + "\"}", 5000},  // capped: not 6000
        {5000, "{\"to\": \"7,8,9\"}", 900},
        {100, "{\"to\": \"7\"}", 100},
        {0, "{\"to\": \"7,8\"}", 0},
        {5000, "{\"to\": \"\"}", 0},      // cancelled
        {5000, "{}", 0},
        {5000, "not json", 0},
        {5000, "", 0},
    };
    for (const auto& [allowance, result, paid] : cases) {
        Modules::coinMaxInvite = allowance;
        // Saved up front so that rows paying nothing have their own allowance in the store, not
        // the remainder of the row before.
        Modules::SaveCheckInviteFB();
        // Read again for each row, as the coins add up over the table.
        const int coins = Modules::totalCoin;
        EXPECT_EQ(social_rules::RewardInviteFB(result), paid) << result;
        EXPECT_EQ(Modules::totalCoin, coins + paid);
        EXPECT_EQ(Modules::coinMaxInvite, allowance - paid);
        EXPECT_EQ(store->GetString("SaveCheckInviteFB"), std::to_string(allowance - paid)) << result;
    }
}

TEST(SocialRulesTest, TheShareUnlocksItsHeroOnceAndNamesShowTheirFirstWord) {
    auto store = engine::OpenMemoryStore();
    testsupport::FreshGameState(*store);
    EXPECT_FALSE(social_rules::CheckReceivedFB());
    social_rules::RewardShareFB();
    // Repeated on purpose: the hero must still be listed once.
    social_rules::RewardShareFB();
    EXPECT_TRUE(social_rules::CheckReceivedFB());
    EXPECT_EQ(std::count(Modules::listHeroUnlock.begin(), Modules::listHeroUnlock.end(), "002"), 1);
    EXPECT_NE(store->GetString("SaveHeroUnlock").find("002"), std::string::npos);

    EXPECT_EQ(social_rules::FirstWord("Mary Ann Lee"), "Mary");
    EXPECT_EQ(social_rules::FirstWord("Solo"), "Solo");
    // The word ends at the first space, so a leading space leaves nothing.
    EXPECT_EQ(social_rules::FirstWord(" Lead"), "");
}

} // namespace
