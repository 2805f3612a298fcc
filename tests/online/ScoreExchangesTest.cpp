// The store and board exchanges end to end against a real score-server process: what is
// stored, what the boards list, and the race counts delivered exactly once whatever the
// replies.
#include <gtest/gtest.h>

#include "core/SaveLoadData.h"
#include "engine/base/Deflate.h"
#include "online/RunRecordPost.h"
#include "online/ScoreExchanges.h"
#include "tests/online/OnlineFixture.h"

namespace {

using engine::web::Reply;
using engine::web::Status;

class ScoreExchanges : public onlinetest::ScoreServiceTest {
protected:
    bool Store() {
        const online::StoreTicket ticket = online::PostPlayerRow();
        EXPECT_TRUE(PollUntil([&] { return ticket.IsDone(); }));
        return ticket.succeeded();
    }
};

TEST_F(ScoreExchanges, ARowIsStoredRoundedAndTheBestOnlyRises) {
    Modules::fbName = "Ann Lee";
    Modules::totalScore = 1234.5f;
    SaveLoadData::SaveData("CodeCountry", "VN", true);
    ASSERT_TRUE(Store());
    EXPECT_EQ(Board("/GetScoreQV.php"), "Ann Lee;Null;1234");
    Modules::totalScore = 99;
    ASSERT_TRUE(Store());
    EXPECT_EQ(Board("/GetScoreCountryQV.php", "table=useKorvantic&limit=30&country=VN"), "Ann Lee;Null;1234");

    const engine::web::Request world = online::FetchBoard(online::Board::world);
    const engine::web::Request country = online::FetchBoard(online::Board::country);
    ASSERT_TRUE(PollUntil([&] { return world.IsDone() && country.IsDone(); }));
    const auto rows = online::ParseBoard(world.reply().text());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "Ann Lee");
    EXPECT_EQ(rows[0].value, 1234);
    EXPECT_EQ(country.reply().text(), world.reply().text());
}

TEST_F(ScoreExchanges, RaceCountsArriveOnceAlsoWhenARaceEndsDuringThePost) {
    Modules::fbName = "Bo";
    online::CountRace(online::RaceCount::win);
    online::CountRace(online::RaceCount::win);
    online::CountRace(online::RaceCount::fail);
    const online::StoreTicket first = online::PostPlayerRow();
    const online::StoreTicket joined = online::PostPlayerRow();  // waits for the same exchange
    EXPECT_TRUE(online::StoreInFlight());
    online::CountRace(online::RaceCount::win);  // a race ends while the post is on its way
    ASSERT_TRUE(PollUntil([&] { return first.IsDone(); }));
    EXPECT_TRUE(joined.IsDone() && joined.succeeded());
    EXPECT_EQ(Modules::winNow, 1);
    EXPECT_EQ(Modules::failNow, 0);
    EXPECT_EQ(Board("/GetDataMultiplayerQV.php"), "Bo;Null;2");

    // The count still to deliver survives a restart, and goes out with the next post.
    Modules::Reset();
    Modules::store = store.get();
    Modules::LoadDataSave();
    Modules::SetServiceAddresses(base(), "http://127.0.0.1:1");
    Modules::fbName = "Bo";
    EXPECT_EQ(Modules::winNow, 1);
    ASSERT_TRUE(Store());
    EXPECT_EQ(Modules::winNow, 0);
    EXPECT_EQ(Board("/GetDataMultiplayerQV.php"), "Bo;Null;3");
    ASSERT_TRUE(Store());
    EXPECT_EQ(Board("/GetDataMultiplayerQV.php"), "Bo;Null;3") << "the next post sends 0";
}

TEST_F(ScoreExchanges, EveryFailedStoreKeepsTheCountsForTheNextHealthyOne) {
    Modules::fbName = "Bo";
    const struct {
        const char* what;
        Reply reply;
    } failures[] = {
        {"done", Reply::Ok("done")},
        {"Done and a line feed", Reply::Ok("Done\n")},
        {"HTTP 500", Reply::Failure(Status::httpError, "HTTP 500", 500)},
        {"garbage", Reply::Ok("<html>\x01\x02")},
        {"a 10 MB body", Reply::Failure(Status::tooLarge, "reply over 65536 bytes", 200)},
        {"a stalled server", Reply::Failure(Status::timedOut)},
    };
    online::CountRace(online::RaceCount::lose);
    for (const auto& failure : failures) {
        engine::web::UseScripted([&](const engine::web::Outgoing&) { return std::optional<Reply>(failure.reply); });
        EXPECT_FALSE(Store()) << failure.what;
        EXPECT_EQ(Modules::loseNow, 1) << failure.what;
    }
    // A server that is down, through the real transport.
    engine::web::UseBackend(nullptr);
    Modules::SetServiceAddresses("http://127.0.0.1:1", "http://127.0.0.1:1");
    EXPECT_FALSE(Store());
    EXPECT_EQ(Modules::loseNow, 1);

    Modules::SetServiceAddresses(base(), "http://127.0.0.1:1");
    ASSERT_TRUE(Store());
    EXPECT_EQ(Modules::loseNow, 0);
    EXPECT_EQ(Board("/GetDataMultiplayerQV.php"), "Bo;Null;0");
}

TEST_F(ScoreExchanges, ANewBestsRecordGoesOnceAfterThePostThatCarriesThatBest) {
    online::ResetRecordPost();
    Modules::fbName = "Ann";
    const std::string packed = engine::Deflate("a run's record");
    online::PostRecordAfterBest(packed, 500);
    // A post of the older best (one that was on its way at the game over) leaves it waiting.
    Modules::totalScore = 499;
    ASSERT_TRUE(Store());
    PollUntil([] { return engine::web::InFlight() == 0; });
    EXPECT_EQ(server->Log().find("run record 1 queued"), std::string::npos) << "sent before its best";
    Modules::totalScore = 500;
    ASSERT_TRUE(Store());
    ASSERT_TRUE(PollUntil([&] { return server->Log().find("run record 1 queued") != std::string::npos; }))
        << server->Log();
    ASSERT_TRUE(Store());
    PollUntil([] { return engine::web::InFlight() == 0; });
    EXPECT_EQ(server->Log().find("run record 2"), std::string::npos) << "sent twice";

    // A service that refuses it, or none at all: the game goes on and says so in its log.
    online::PostRecordAfterBest("not deflated", 500);
    ASSERT_TRUE(Store());
    ASSERT_TRUE(PollUntil([] { return engine::web::InFlight() == 0; }));
    EXPECT_TRUE(server->Logged("POST /PostRunRecord.php 400"));
    online::ResetRecordPost();
}

} // namespace
