// Missions and challenges fetched from a real score-server process on loopback: the first
// offer is taken at once, counted in a run and paid; the same offer is refused that day and
// taken the next; a record this game cannot use and a server that does not answer are failed
// loads that leave the dialog saying there is nothing.
#include <chrono>
#include <thread>

#include "PagesFixture.h"
#include "core/LocalTexts.h"
#include "engine/base/DateTime.h"
#include "engine/web/WebBackend.h"
#include "engine/web/Web.h"
#include "progression/Missions.h"
#include "progression/OfferController.h"
#include "server/score/ScoreServerProcess.h"
#include "progression/MissionCatalogue.h"
#include "tests/support/TempPath.h"

namespace pagestest {
namespace {

const std::filesystem::path kOffers = std::filesystem::path(SKYLINE_FIXTURES_DIR) / "offers";

class OffersDownloadTest : public PagesTest {
protected:
    OffersDownloadTest() {
        engine::web::UseBackend(nullptr);  // the real transport: these offers come from a real server
        engine::SetFixedStart(engine::LocalDateTime{2026, 6, 1, 12, 0, 0});
        Relaunch();  // the first start of this day
        for (const char* name : {"MessageMissions", "MessageChallenge"})
            scene.Instantiate(*Content().screens.Find(name), mainPage->parent());
        missions = Service("MissionsService", "MissionsController", "MessageMissions");
        challenge = Service("ChallengeService", "ChallengeController", "MessageChallenge");
    }
    ~OffersDownloadTest() override { engine::SetFixedStart(std::nullopt); }

    // A new process: the saved data and the catalogue of mission items.
    void Relaunch() {
        Restart();
        EXPECT_EQ(LoadMissionCatalogue(), "");
    }

    engine::GameObject* Service(const char* name, const char* type, const char* dialog) {
        std::string error = services_.Add({{"name", name}, {"components", {{{"type", type}, {"messageBox", dialog}}}}}, "test");
        EXPECT_EQ(error, "");
        return scene.Instantiate(*services_.Find(name), mainPage->parent());
    }
    void Serve(const char* offers) {
        server = std::make_unique<score::ScoreServerProcess>(
            std::vector<std::string>{"--db", (dir.path() / "scores.db").string(), "--offers", (kOffers / offers).string(), "--idle-timeout-ms", "200"},
            (dir.path() / "server.log").string());
        ASSERT_TRUE(server->Running());
        PointAt(server->Port());
    }
    static void PointAt(int port) {
        const std::string base = "http://127.0.0.1:" + std::to_string(port);
        Modules::linkGetMissions = base + "/GetMissions.php";
        Modules::linkGetChallenge = base + "/GetChallenge.php";
    }
    // The menu comes back: both controllers prepare their dialogs and wait for their replies.
    void BackToMenu() {
        for (engine::GameObject* service : {missions, challenge}) slots::CallOn(service, "StartShowMessage");
        for (int i = 0; i < 500 && engine::web::InFlight() > 0; ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(engine::web::InFlight(), 0u);
        Frame();
    }
    engine::GameObject* Dialog(const char* name) { return mainPage->parent()->FindDescendant(name); }
    bool Shown(const char* dialog, const char* part) { return Dialog(dialog)->FindDescendant(part)->activeSelf(); }
    // The next day, in a new process.
    void NextDay() {
        engine::SetFixedStart(engine::LocalDateTime{2026, 6, 2, 12, 0, 0});
        const int port = server->Port();
        Relaunch();
        PointAt(port);
    }

    testsupport::TempFolder dir{"skyline-offers"};
    std::unique_ptr<score::ScoreServerProcess> server;
    engine::TemplateLibrary services_;
    engine::GameObject* missions = nullptr;
    engine::GameObject* challenge = nullptr;
};

TEST_F(OffersDownloadTest, TheFirstOfferIsTakenCountedAndPaidAndComesAgainOnlyTheNextDay) {
    Serve("one-of-each.json");
    Modules::totalCoin = 50;
    BackToMenu();
    EXPECT_EQ(Modules::dataMissionsUse, "M01;daily;0;3;0;250") << "taken at once after the launch";
    EXPECT_EQ(Modules::dataChallengeUse, "C01;daily;AB;1;2,3");
    EXPECT_EQ(Text(Dialog("MessageMissions"), "NumRequire"), "x3");
    EXPECT_EQ(Text(Dialog("MessageMissions"), "NumResult"), "x250");
    EXPECT_EQ(Text(Dialog("MessageChallenge"), "ValueText"), "AB");
    slots::CallOn(missions, "UpdateLanguage");
    EXPECT_EQ(Text(Dialog("MessageMissions"), "ApplyCancelCaption"), languages::LocalText("menuCancel"));

    ResetMissions();  // a run starts
    EXPECT_EQ(Modules::runItemMissions, 0);
    for (int i = 0; i < 3; ++i) CollectMissionItem();
    EXPECT_EQ(Modules::totalCoin, 250) << "250 pays 200";
    EXPECT_TRUE(Modules::dataMissionsUse.empty());

    BackToMenu();  // the same day: the offer just completed is refused
    EXPECT_TRUE(Modules::dataMissionsUse.empty());
    EXPECT_TRUE(Shown("MessageMissions", "NoContent"));
    EXPECT_FALSE(Shown("MessageMissions", "Content"));

    NextDay();
    BackToMenu();
    EXPECT_EQ(Modules::dataMissionsUse, "M01;daily;0;3;0;250");
    EXPECT_TRUE(Shown("MessageMissions", "Content"));
}

TEST_F(OffersDownloadTest, CancelDropsTheMissionAndTheNextOfferWaitsForThePlayer) {
    Serve("one-of-each.json");
    BackToMenu();
    ASSERT_FALSE(Modules::dataMissionsUse.empty());
    slots::CallOn(missions, "ButtonApplyCancelClick");  // cancel: dropped, and asked for again
    EXPECT_TRUE(Modules::dataMissionsUse.empty());
    for (int i = 0; i < 500 && engine::web::InFlight() > 0; ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Frame();
    EXPECT_TRUE(Modules::dataMissionsUse.empty()) << "no longer taken without asking";
    EXPECT_TRUE(Shown("MessageMissions", "Content"));
    slots::CallOn(missions, "UpdateLanguage");
    EXPECT_EQ(Text(Dialog("MessageMissions"), "ApplyCancelCaption"), languages::LocalText("menuApply"));
    slots::CallOn(missions, "ButtonApplyCancelClick");  // apply
    EXPECT_EQ(Modules::dataMissionsUse, "M01;daily;0;3;0;250");
    Relaunch();
    EXPECT_EQ(Modules::dataMissionsUse, "M01;daily;0;3;0;250");
}

TEST_F(OffersDownloadTest, ARecordThisGameCannotUseAndASilentServerAreFailedLoads) {
    Serve("not-for-this-game.json");  // mission item 7 of a catalogue of four
    BackToMenu();
    EXPECT_TRUE(Modules::dataMissionsUse.empty());
    EXPECT_TRUE(Shown("MessageMissions", "NoContent"));
    EXPECT_EQ(Modules::dataChallengeUse, "C01;daily;AB;1;2,3") << "the challenge was fine";

    const int port = server->Port();
    server->Stop();
    Relaunch();
    PointAt(port);  // nobody listens there now
    BackToMenu();
    EXPECT_TRUE(Modules::dataMissionsUse.empty());
    EXPECT_TRUE(Shown("MessageMissions", "NoContent"));
    slots::CallOn(missions, "ButtonApplyCancelClick");  // with nothing to take, apply closes
    EXPECT_TRUE(Modules::dataMissionsUse.empty());
}

} // namespace
} // namespace pagestest
