// The score-board opponents: who qualifies from a country board, and what a run's reset
// gathers from a real score-server, or falls back to when the store fails.
#include <gtest/gtest.h>

#include "core/SaveLoadData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/ServiceCalls.h"
#include "online/LoadListEnemy.h"
#include "online/OnlineRegistration.h"
#include "services/social/FacebookController.h"
#include "support/SocialServerFixture.h"
#include "tests/online/OnlineFixture.h"

namespace {

using FloatList = std::vector<float>;
using Names = std::vector<std::string>;

TEST(Opponents, OnlyPlayersAtOrAboveTheBestQualifyInBoardOrder) {
    const struct {
        const char* board;
        float best;
        Names names;
        FloatList scores;
    } cases[] = {
        {"A;Null;900\nB;http://p/b.png;500\nC;Null;300", 500, {"A", "B"}, {900, 500}},
        {"A;Null;900\nB;Null;5x0\nC;Null;700", 600, {"A", "C"}, {900, 700}},  // a non-integer value
        {"A;Null;900\nB;Null;500", 1000, {}, {}},
        {"null", 0, {}, {}},
    };
    for (const auto& c : cases) {
        Modules::Reset();
        FillOpponents(c.board, c.best);
        EXPECT_EQ(Modules::fbNameEnemy, c.names) << c.board;
        EXPECT_EQ(Modules::fbHighScore, c.scores) << c.board;
        EXPECT_EQ(Modules::fbAvatarEnemy.size(), c.names.size());
    }
}

class OpponentsFromTheServer : public onlinetest::ScoreServiceTest {
protected:
    OpponentsFromTheServer() {
        RegisterOnlineComponents();
        loader = scene.CreateObject("MainCamera")->AddComponent<LoadListEnemy>();
        SaveLoadData::SaveData("CodeCountry", "VN", true);
        for (const auto& [device, name, best] : {std::tuple{"d1", "Hoa", "900"}, {"d2", "Lan", "500"}, {"d3", "Minh", "300"}})
            server->Post("/PostScoreQV.php", std::string("table=useKorvantic&idUser=") + device + "&name=" + name +
                                                 "&avatar=Null&score=" + best + "&country=VN&win=0&lose=0&fail=0");
    }
    // Runs frames on the virtual clock, polling the web client, until `done` or 5 s of real time.
    template <class Done>
    bool RunUntil(Done done) {
        return PollUntil([&] {
            loop.Frame(engine::GameLoop::kVirtualFrame);
            return done();
        });
    }
    engine::Scene scene;
    engine::GameLoop loop{scene};
    LoadListEnemy* loader = nullptr;
};

TEST_F(OpponentsFromTheServer, TheCountryBoardGivesTheListsAndTheTarget) {
    Modules::totalScore = 500;
    loader->CallStart();
    ASSERT_TRUE(RunUntil([] { return !Modules::fbHighScore.empty(); }));
    EXPECT_TRUE(loader->statusPost);
    // The player's own row (500, posted first) ranks after Lan's: equal bests keep their order.
    EXPECT_EQ(Modules::fbHighScore, (FloatList{900, 500, 500}));
    EXPECT_EQ(Modules::fbNameEnemy.front(), "Hoa");
    EXPECT_EQ(Modules::fbHighScore.back(), 500) << "the target";
}

TEST_F(OpponentsFromTheServer, AFailedStoreLeavesTheListsEmptySoTheOwnBestIsTheTarget) {
    Modules::totalScore = 100;
    Modules::fbHighScore = {1};  // from an earlier run
    Modules::SetServiceAddresses("http://127.0.0.1:1", "http://127.0.0.1:1");
    loader->CallStart();
    EXPECT_TRUE(Modules::fbHighScore.empty());
    ASSERT_TRUE(RunUntil([] { return !online::StoreInFlight(); }));
    for (int i = 0; i < 180; ++i) loop.Frame(engine::GameLoop::kVirtualFrame);  // three seconds of re-checks
    EXPECT_TRUE(Modules::fbHighScore.empty());
    EXPECT_EQ(engine::web::InFlight(), 0u) << "no board is asked for";
    EXPECT_FALSE(loader->statusPost);
}

TEST_F(OpponentsFromTheServer, TheFriendsSettingTakesTheFriendsScoresAndAsksNothingOfTheScoreService) {
    testsupport::SocialServer social("opponents-friends");
    engine::social::UseStore(store.get());
    auto* controller = scene.CreateObject("FacebookController")->AddComponent<FacebookController>();
    Modules::countryEnemy = 0;
    Modules::totalScore = 500;

    // Logged out: nothing is asked of anyone, the lists stay empty (the own best is the target).
    loader->CallStart();
    for (int i = 0; i < 120; ++i) loop.Frame(engine::GameLoop::kVirtualFrame);
    EXPECT_FALSE(online::StoreInFlight());
    EXPECT_EQ(engine::web::InFlight(), 0u);
    EXPECT_TRUE(Modules::fbHighScore.empty());

    controller->CreateAndLogIn("Ann Lee");
    ASSERT_TRUE(RunUntil([&] { return !controller->loggingIn && engine::social::IsLoggedIn(); }));
    const auto player = testsupport::SocialServer::Player(*store);
    const auto hoa = social.Join("Hoa Thi", 900);
    social.Befriend(player, hoa);
    social.Befriend(player, social.Join("Minh", 300));
    loader->CallStart();
    EXPECT_FALSE(online::StoreInFlight()) << "no score-service exchange";
    ASSERT_TRUE(RunUntil([] { return !Modules::fbHighScore.empty(); }));
    // Best 500 against 900, 500 (the player's own, posted first) and 300.
    EXPECT_EQ(Modules::fbNameEnemy, (Names{"Hoa", "Ann"}));
    EXPECT_EQ(Modules::fbHighScore, (FloatList{900, 500}));
    EXPECT_EQ(Modules::fbAvatarEnemy, (Names{engine::social::PictureAddress(hoa.id, 128, 128),
                                             engine::social::PictureAddress(player.id, 128, 128)}));
    EXPECT_EQ(Modules::fbHighScore.back(), 500) << "the target";
    engine::social::UseStore(nullptr);
}

} // namespace
