// The boards of the results page against scripted score-service replies: rows built from the
// template, the loading and offline panels, stale fetches and a closed page.
#include <gtest/gtest.h>

#include "engine/web/WebBackend.h"
#include "tests/ui/RunEndFixture.h"
#include "ui/ResultBoards.h"

namespace {

using engine::web::Reply;

class ResultBoardsTest : public runendtest::RunEndTest {
protected:
    ResultBoardsTest() {
        Modules::SetServiceAddresses("http://scores", "http://links");
        web = &engine::web::UseScripted([this](const engine::web::Outgoing& out) -> std::optional<Reply> {
            const std::string path = out.url.substr(out.url.rfind('/'));
            if (hold) return std::nullopt;
            if (path == "/PostScoreQV.php") return storeReply;
            const auto found = boards.find(path);
            return found == boards.end() ? Reply::Ok("null") : Reply::Ok(found->second);
        });
    }
    ~ResultBoardsTest() override { engine::web::UseBackend(nullptr); }
    void Open() {
        slots::SetShown(results, true);
        ResultsPage().CallStart();
        Frames(3);
    }
    ResultBoards& Boards() const { return *results->FindDescendant("Boards")->GetComponent<ResultBoards>(); }
    engine::GameObject* Board(const char* name) const { return results->FindDescendant(name); }
    std::vector<std::string> SentPaths() const {
        std::vector<std::string> paths;
        for (const auto& out : web->sent()) paths.push_back(out.url.substr(out.url.rfind('/')));
        return paths;
    }

    engine::web::ScriptedBackend* web = nullptr;
    bool hold = false;
    Reply storeReply = Reply::Ok("Done");
    std::map<std::string, std::string> boards;
};

TEST_F(ResultBoardsTest, RowsComeFromTheTemplateWithTheAlternateColourAndNoNullPicture) {
    boards["/GetScoreCountryQV.php"] = "Hoa;Null;900\nLan;Null;500";
    boards["/GetScoreQV.php"] = "\nAnn;Null;1200";  // begins with an empty line
    Open();
    EXPECT_EQ(SentPaths(), (std::vector<std::string>{"/PostScoreQV.php", "/GetScoreCountryQV.php", "/GetScoreQV.php",
                                                     "/GetDataMultiplayerQV.php"}))
        << "no picture is asked for a \"Null\" address";
    engine::GameObject* country = Board("BoardCountry");
    ASSERT_EQ(Boards().RowCount(ResultBoards::country), 2);
    engine::GameObject* content = country->FindDescendant("Content");
    ASSERT_EQ(content->children().size(), 2u);
    engine::GameObject* second = content->children()[1];
    EXPECT_EQ(Text(second, "Name"), "Lan");
    EXPECT_EQ(Text(second, "Index"), "2");
    EXPECT_EQ(Text(second, "Score"), "500");
    EXPECT_EQ(slots::ChildImage(second, "Back")->color, Modules::colorListLine);
    EXPECT_NE(slots::ChildImage(content->children()[0], "Back")->color, Modules::colorListLine);
    EXPECT_FALSE(country->Find("Loading")->activeSelf());

    engine::GameObject* world = Board("BoardWorld")->FindDescendant("Item");
    EXPECT_TRUE(world->activeSelf()) << "the template's own row is the first row";
    EXPECT_EQ(Text(world, "Name"), "Ann");
    EXPECT_EQ(Text(world, "Index"), "2");
    // No rows on the two-player board: its loading panel stays.
    EXPECT_TRUE(Board("BoardMultiplayer")->Find("Loading")->activeSelf());
    EXPECT_EQ(Text(Board("BoardMultiplayer"), "Loading").rfind("Loading", 0), 0u);

    // Logged out, the friends tab invites to log in (with the bonus) and waits for nothing.
    Tap(results, "TabFriend");
    EXPECT_TRUE(Board("BoardFriend")->Find("Login")->activeInHierarchy());
    EXPECT_FALSE(Board("BoardFriend")->Find("Loading")->activeSelf());
    EXPECT_FALSE(Board("BoardCountry")->activeInHierarchy());
    EXPECT_EQ(Text(Board("BoardFriend"), "Caption"), "LOG IN");
    EXPECT_EQ(Text(Board("BoardFriend"), "Note"), "GET 10000 COINS IMMEDIATELY");
    Frame();  // the invitation is laid out
    Tap(results, "Login");
    EXPECT_TRUE(loginBox->activeSelf()) << "the log-in dialog opens";
}

TEST_F(ResultBoardsTest, AStoreThatFailsSaysOfflineAndTheNextHealthyOpeningFillsTheBoards) {
    storeReply = Reply::Failure(engine::web::Status::failed, "down");
    Open();
    Seconds(2);
    EXPECT_EQ(SentPaths(), std::vector<std::string>{"/PostScoreQV.php"});
    EXPECT_EQ(Text(Board("BoardCountry"), "Loading"), "No connection to the score server");

    storeReply = Reply::Ok("Done");
    boards["/GetScoreCountryQV.php"] = "Hoa;Null;900";
    Open();
    EXPECT_EQ(Boards().RowCount(ResultBoards::country), 1);
    // A later opening whose fetch finds no rows keeps the earlier list.
    boards["/GetScoreCountryQV.php"] = "null";
    Open();
    EXPECT_EQ(Boards().RowCount(ResultBoards::country), 1);
    EXPECT_FALSE(Board("BoardCountry")->Find("Loading")->activeSelf());
}

TEST_F(ResultBoardsTest, AStaleFetchNeverOverwritesANewerOneAndAClosedPageAsksNothingMore) {
    hold = true;
    Open();
    ASSERT_TRUE(web->Answer(0, Reply::Ok("Done")));
    Seconds(1.2);  // the next check of the store
    ASSERT_EQ(web->Held().size(), 3u);  // the first opening's three fetches
    Open();                              // opened again while they are on their way
    web->Answer(4, Reply::Ok("Done"));
    Seconds(1.2);
    EXPECT_TRUE(web->Held() == (std::vector<std::size_t>{5, 6, 7})) << "the first fetches were cancelled";
    EXPECT_FALSE(web->Answer(1, Reply::Ok("Old;Null;1")));
    web->Answer(5, Reply::Ok("New;Null;2"));
    Frames(2);
    EXPECT_EQ(Text(Board("BoardCountry")->FindDescendant("Item"), "Name"), "New");

    // Home while the store is on its way: once it lands, no fetch follows.
    Open();
    Tap(results, "ButtonGoHome");
    EXPECT_FALSE(results->activeSelf());
    for (std::size_t index : web->Held())
        if (web->sent()[index].url.ends_with("/PostScoreQV.php")) web->Answer(index, Reply::Ok("Done"));
    const std::size_t sent = web->sent().size();
    Seconds(3);
    EXPECT_EQ(web->sent().size(), sent);
}

} // namespace
