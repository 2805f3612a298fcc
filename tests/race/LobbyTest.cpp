// The lobby in the game scene against a real room-server process. Quick match: alone it waits
// in its own room and re-checks; a second player starts the countdown, after which the master
// starts the race and gives up when the guest never answers; closing leaves the room; a
// server that vanishes is noticed. Named rooms: twelve open rooms list as ten, the name
// checks, a room that fills shows 1/2 then 2/2 with the lobby's header buttons gone, the
// master's kick, names cut to what the save keeps.
#include <gtest/gtest.h>

#include <thread>

#include "race/MessageFindOpponent.h"
#include "race/MessageNetwork.h"
#include "core/SlotHelpers.h"
#include "engine/web/WebBackend.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Selectables.h"
#include "race/NetworkMagnager.h"
#include "race/RaceMatch.h"
#include "tests/server/room/RoomPeer.h"
#include "tests/support/TempPath.h"
#include "tests/ui/PageMainGameFixture.h"

namespace {

using namespace std::chrono_literals;
using room_wire::Kind;

// Plays the game's side of the lobby against a room server in its own process, with RoomPeer
// clients sending the other player's messages by hand. The client moves on only while frames run,
// so the tests press a button and then run frames until a condition holds or a limit passes. A
// peer has to be polled as well, which is why many waits read from the guest between frames.
// NamedRoomTest builds on the same set-up and goes on from the quick-match dialog to the room
// list, the room dialog and the ranking.
class QuickMatchTest : public pagetest::PageTest {
protected:
    // The server is a member and already exists here, so its port is known when the manager is
    // started. The dialog belongs to the page and can be looked up only after Open; without it the
    // assertion ends the test before its body runs.
    void SetUp() override {
        manager = StartRoomManager(scene, "127.0.0.1:" + std::to_string(server.port()), {});
        Open();
        Modules::namePlayOnline = "Ada";
        dialog = page->findOpponentsBox ? page->findOpponentsBox->GetComponent<MessageFindOpponent>() : nullptr;
        ASSERT_NE(dialog, nullptr);
    }
    // Frames on the real clock, each as long as it really took: the server lives in real time.
    void RunReal(std::chrono::milliseconds span) {
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
            const auto now = std::chrono::steady_clock::now();
            // The frame gets the time measured since the previous one, not the nominal sixtieth of
            // a second. Time a test spends blocked on a peer between two calls is therefore
            // counted in the next frame, and the game's timers stay level with the server's.
            loop.Frame(std::chrono::duration<double>(now - lastFrame_).count());
            lastFrame_ = now;
        }
    }
    // Kept between calls of RunReal. It is set before the server member starts, so the first frame
    // also covers the set-up time.
    std::chrono::steady_clock::time_point lastFrame_ = std::chrono::steady_clock::now();
    // Runs about a frame between checks. The condition is asked once more for the result, even
    // after it has already held, so one that consumes messages has to remember its success instead
    // of reading it a second time.
    bool RunRealUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < end) RunReal(17ms);
        return done();
    }
    // A child that does not exist counts as not shown. Only the child's own switch is asked, not
    // whether its parents are active.
    bool ShownChild(const char* name) {
        const engine::GameObject* child = Modules::GetChildGameObject(&dialog->gameObject(), name);
        return child && child->activeSelf();
    }
    std::string Countdown() { return testsupport::TextOf(Modules::GetChildGameObject(&dialog->gameObject(), "numLoading")); }

    // The folder stands before the server because the server's log lies in it; members are
    // destroyed in reverse, so the server goes before its folder.
    testsupport::TempFolder folder{"quickmatch"};
    room_test::ServerProcess server{folder.path() / "server.log"};
    NetworkMagnager* manager = nullptr;
    MessageFindOpponent* dialog = nullptr;
};

// Checks the waiting room from both sides: the client's own state, and the room list a second
// connection gets from the server.
TEST_F(QuickMatchTest, AloneItWaitsInItsOwnRoomAndClosingTheDialogLeavesIt) {
    page->ButtonOnlineClick();
    ASSERT_TRUE(RunRealUntil([&] { return manager->room().inRoom(); }, 5s)) << "no open room: it makes one";
    // Long enough for a countdown to show if one were wrongly started with a single player in the
    // room.
    RunReal(2500ms);
    EXPECT_EQ(manager->room().roomPlayers(), 1);
    EXPECT_TRUE(ShownChild("iconLoading")) << "still searching";
    EXPECT_FALSE(ShownChild("numLoading")) << "no countdown without an opponent";
    room_test::RoomPeer watcher(server.port());
    watcher.Hello();
    const auto rooms = watcher.LatestRoomList();
    // The list is optional: no answer from the server ends the test here instead of being read as
    // an empty list.
    ASSERT_TRUE(rooms);
    ASSERT_EQ(rooms->size(), 1u);
    // The room was not named by the test, so only the player count at the end of the entry is
    // checked.
    EXPECT_TRUE(rooms->front().ends_with(" 1/2")) << rooms->front();

    dialog->ButtonCloseBox();
    EXPECT_TRUE(RunRealUntil([&] { return !manager->room().inRoom(); }, 3s));
    // An answer that fails to come is not equal to an empty list, so a silent server fails this
    // check too.
    EXPECT_EQ(watcher.LatestRoomList(1000ms), std::vector<std::string>{}) << "the empty room is gone";
}

// The guest is played message by message, so it can join and give its name properly and then leave
// the start sequence unanswered.
TEST_F(QuickMatchTest, ASecondPlayerStartsTheCountdownAndTheMasterStartsTheRaceAfterItOrGivesUp) {
    page->ButtonOnlineClick();
    ASSERT_TRUE(RunRealUntil([&] { return manager->room().inRoom(); }, 5s));
    room_test::RoomPeer guest(server.port());
    guest.Hello();
    guest.Send({Kind::joinRandom, {}});
    ASSERT_TRUE(guest.Next(Kind::roomJoined));
    // After joining, the guest tells the master its name; the master answers with both names and
    // the countdown begins.
    guest.Call("AskJoinRoom", room_wire::Target::master, {std::string("Bea")});
    ASSERT_TRUE(RunRealUntil([&] { return ShownChild("numLoading"); }, 3s));
    EXPECT_EQ(Countdown(), "3");
    EXPECT_FALSE(ShownChild("iconLoading"));
    // Taken once the 3 is on show, as the start of the time measured below.
    const auto counted = std::chrono::steady_clock::now();
    // Both names, master first, and the picture exchange (none here: the placeholder).
    std::optional<room_wire::Frame> call;
    bool names = false, picture = false;
    // The two calls may come in either order, with others between them. The loop ends when both
    // are seen or when no call arrives for three seconds.
    while (!(names && picture) && (call = guest.Next(Kind::callDelivered, 3000ms))) {
        // The first text of a delivered call is its name; the arguments follow from index 1.
        const std::string name = *room_wire::TextAt(*call, 0);
        if (name == "SendJoinRoom") names = *room_wire::TextAt(*call, 1) == "Ada;Bea";
        if (name == "SendNullAvatar") picture = true;
        RunReal(17ms);
    }
    EXPECT_TRUE(names);
    EXPECT_TRUE(picture);
    ASSERT_TRUE(RunRealUntil([&] { return Countdown() == "1"; }, 3s));
    // At 0 the master starts: the room closes and the start sequence's first call arrives.
    bool started = false;
    // Frames and reads take turns: the master counts down only inside RunReal, and the inner loop
    // then empties the guest's queue so that the start call is not left behind earlier ones.
    for (auto end = std::chrono::steady_clock::now() + 3s; !started && std::chrono::steady_clock::now() < end;) {
        RunReal(50ms);
        while ((call = guest.Next(Kind::callDelivered, 1ms)))
            started = started || *room_wire::TextAt(*call, 0) == "SendSyncServer";
    }
    EXPECT_TRUE(started);
    // A tenth of a second less than the countdown, because the clock above was started slightly
    // after the 3 appeared.
    EXPECT_GE(std::chrono::steady_clock::now() - counted, 2900ms) << "three further seconds";

    // This guest never answers: ten seconds after the start the master leaves the room and
    // the dialog closes.
    const auto startedAt = std::chrono::steady_clock::now();
    bool told = false;  // the guest keeps its connection serviced and hears the master leave
    // The flag keeps its value once set, because RunRealUntil asks the condition again after it
    // has held and the message can be read only once.
    ASSERT_TRUE(RunRealUntil([&] { told = told || guest.Next(Kind::playerLeft, 1ms);
        return !manager->room().inRoom(); }, 13s));
    // Half a second of slack under the ten: the start was noticed up to a polling step after it
    // happened.
    EXPECT_GE(std::chrono::steady_clock::now() - startedAt, 9500ms);
    EXPECT_TRUE(told);
    EXPECT_FALSE(dialog->gameObject().activeSelf());
    EXPECT_FALSE(manager->raceStarted());
}

// The opposite of closing the dialog: here the client is not the one who leaves, yet it has to end
// with no room and no names of players.
TEST_F(QuickMatchTest, AServerThatVanishesIsNoticedAndTheRoomStateCleared) {
    page->ButtonOnlineClick();
    ASSERT_TRUE(RunRealUntil([&] { return manager->room().inRoom(); }, 5s));
    // A killed process cannot say goodbye, so the client has to find out from the connection
    // itself.
    server.process().Kill(SIGKILL);
    EXPECT_TRUE(RunRealUntil([&] { return !manager->room().connected(); }, 15s)) << "the lost connection is noticed";
    EXPECT_FALSE(manager->room().inRoom());
    EXPECT_TRUE(Modules::listNamePlayer.empty());
}

// Adds the way from the quick-match dialog to the list of rooms, and readers for the room dialog
// that opens over it.
class NamedRoomTest : public QuickMatchTest {
protected:
    // Returns without waiting for the server. A test that creates a room waits for connected()
    // first.
    MessageNetwork* OpenLobby() {
        page->ButtonOnlineClick();
        dialog->ButtonRooms();
        auto* lobby = Modules::GetChildGameObject(&dialog->gameObject(), "panelNetwork")->GetComponent<MessageNetwork>();
        EXPECT_TRUE(lobby->gameObject().activeSelf());
        return lobby;
    }
    std::string RoomTitle() { return testsupport::TextOf(Modules::GetChildGameObject(&dialog->gameObject(), "textTitleMessage")); }
    // Tells whether the button can be pressed, not whether it is visible; a missing button counts
    // as not usable.
    bool Usable(const char* button) {
        engine::GameObject* object = Modules::GetChildGameObject(&dialog->gameObject(), button);
        return object && object->GetComponent<engine::Button>()->interactable;
    }
};

TEST_F(NamedRoomTest, TwelveOpenRoomsAreListedAsTen) {
    // The hosts have to outlive the checks: a room goes when its last player leaves, so a
    // destroyed peer would shorten the list.
    std::vector<std::unique_ptr<room_test::RoomPeer>> hosts;
    for (int i = 0; i < 12; ++i) {
        hosts.push_back(std::make_unique<room_test::RoomPeer>(server.port()));
        hosts.back()->Hello();
        hosts.back()->Send({Kind::createRoom, {"Open" + std::to_string(i)}});
        // Each room is confirmed before the next is asked for, so all twelve exist when the lobby
        // opens.
        ASSERT_TRUE(hosts.back()->Next(Kind::roomCreated));
    }
    MessageNetwork* lobby = OpenLobby();
    // Reads without waiting, just to service the connections. The wait below may last up to eight
    // seconds, and a host left unattended that long could be dropped along with its room.
    const auto keepHostsAlive = [&] {
        for (auto& host : hosts) host->Next(Kind::keepAlive, 0ms);
    };
    ASSERT_TRUE(RunRealUntil([&] { keepHostsAlive(); return !lobby->ListedRooms().empty(); }, 8s));
    // A little longer, so the count is taken from a settled list and not from its first fill.
    RunReal(200ms);
    const std::vector<std::string> listed = lobby->ListedRooms();
    EXPECT_EQ(listed.size(), 10u);
    // Which ten of the twelve are listed is left open; each entry must be one of the hosts' rooms
    // with a single player.
    for (const std::string& entry : listed) EXPECT_TRUE(entry.starts_with("Open") && entry.ends_with(" 1/2")) << entry;
}

TEST_F(NamedRoomTest, ANamedRoomShowsOneThenTwoPlayersAndTheMasterCanKick) {
    MessageNetwork* lobby = OpenLobby();
    // Connected first, so that the refusal below is due to the name and not to a missing server.
    ASSERT_TRUE(RunRealUntil([&] { return manager->room().connected(); }, 5s));
    engine::InputField* roomField = Modules::GetChildGameObject(&lobby->gameObject(), "inputNameRoom")->GetComponent<engine::InputField>();
    engine::InputField* nameField = Modules::GetChildGameObject(&lobby->gameObject(), "inputNamePlay")->GetComponent<engine::InputField>();
    // A race name of spaces only is refused and nothing is sent.
    nameField->text = "   ";
    roomField->text = "Duel";
    lobby->ButtonCreateRoom();
    RunReal(500ms);
    EXPECT_FALSE(manager->room().inRoom());
    const engine::Label* hint = slots::ChildLabel(Modules::GetChildGameObject(&lobby->gameObject(), "inputNamePlay"), "Placeholder");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->color, glm::vec4(1, 0, 0, 1)) << "the placeholder flashes red";

    // The room field still holds Duel from the refused try, so the race name is all that changes.
    nameField->text = "  Ada ";
    lobby->ButtonCreateRoom();
    ASSERT_TRUE(RunRealUntil([&] { return manager->room().inRoom(); }, 3s));
    EXPECT_EQ(Modules::namePlayOnline, "Ada") << "without its spaces, and kept";
    EXPECT_EQ(Modules::nameRoomOnline, "Duel");
    RunReal(100ms);
    EXPECT_EQ(RoomTitle(), "Duel (1/2)");
    // The room dialog stands over the lobby: the lobby's star and close buttons are gone.
    engine::GameObject& lobbyRoot = lobby->gameObject();
    // True when either button shows, so a false result means both are gone.
    const auto headerShown = [&] {
        return Shown(lobbyRoot.Find("Box/ButtonRanking")) || Shown(lobbyRoot.Find("Box/ButtonClose"));
    };
    EXPECT_FALSE(headerShown());
    // Kick and start both need an opponent, so they stay locked while the master is alone.
    EXPECT_FALSE(Usable("butKick"));
    EXPECT_FALSE(Usable("butStart"));

    room_test::RoomPeer guest(server.port());
    guest.Hello();
    guest.Send({Kind::joinRoom, {std::string("Duel")}});
    ASSERT_TRUE(guest.Next(Kind::roomJoined));
    guest.Call("AskJoinRoom", room_wire::Target::master, {std::string("Bea")});
    // The guest is polled inside the condition to keep its connection serviced while the master's
    // title catches up.
    ASSERT_TRUE(RunRealUntil([&] { guest.Next(Kind::keepAlive, 0ms); return RoomTitle() == "Duel (2/2)"; }, 3s));
    EXPECT_EQ(testsupport::TextOf(Modules::GetChildGameObject(&dialog->gameObject(), "nameCompetitor")), "Bea");
    EXPECT_TRUE(Usable("butKick"));
    EXPECT_TRUE(Usable("butStart"));

    // Kicking sends the guest a call with its name. This guest does not act on it, so the test
    // looks for the call and then for the master's own exit.
    Modules::GetChildGameObject(&dialog->gameObject(), "RoomDialog")->GetComponent<MessageRoom>()->ButtonKick();
    bool kicked = false;
    for (auto end = std::chrono::steady_clock::now() + 3s; !kicked && std::chrono::steady_clock::now() < end;) {
        RunReal(20ms);
        if (auto call = guest.Next(Kind::callDelivered, 1ms))
            kicked = *room_wire::TextAt(*call, 0) == "SendKickPlayer" && *room_wire::TextAt(*call, 1) == "Bea";
    }
    EXPECT_TRUE(kicked) << "the guest is asked to leave, by name";
    // With the guest gone the master leaves the room too: back in the lobby, its header's
    // buttons return.
    ASSERT_TRUE(RunRealUntil([&] { return !manager->room().inRoom(); }, 3s));
    RunReal(50ms);
    EXPECT_TRUE(Shown(lobbyRoot.Find("Box/ButtonRanking")));
    EXPECT_TRUE(Shown(lobbyRoot.Find("Box/ButtonClose")));
}

TEST_F(NamedRoomTest, NamesAreCutToWhatTheSaveKeepsAndTheFieldsShowThem) {
    MessageNetwork* lobby = OpenLobby();
    ASSERT_TRUE(RunRealUntil([&] { return manager->room().connected(); }, 5s));
    engine::GameObject& root = lobby->gameObject();
    engine::InputField* nameField = Modules::GetChildGameObject(&root, "inputNamePlay")->GetComponent<engine::InputField>();
    engine::InputField* roomField = Modules::GetChildGameObject(&root, "inputNameRoom")->GetComponent<engine::InputField>();
    // Letters the save cannot hold (and ";", which joins the two race names) are left out; a
    // name with nothing left is blank. Before, a room named in Japanese reached the server as
    // "" and was given a name of the server's choosing.
    const struct {
        const char *race, *room, *keptRace, *keptRoom;
    } cases[] = {
        {"Ada", "決闘", "Ada", ""},
        {"سباق", "Duel", "", "Duel"},
        {" Ada;Bea ", "決闘 Duel 2", "AdaBea", "Duel2"},
    };
    // Covers a blank room name, a blank race name, and a pair that is cut but still usable. Spaces
    // inside a name go as well: the last room name loses its two Japanese letters and both spaces
    // and becomes Duel2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.race + std::string(" / ") + c.room);
        nameField->text = c.race;
        roomField->text = c.room;
        lobby->ButtonCreateRoom();
        // Checked with no frame in between: the button's handler itself writes the cut names back
        // into the fields.
        EXPECT_EQ(nameField->text, c.keptRace);
        EXPECT_EQ(roomField->text, c.keptRoom);
        // One blank name is enough to stop the room from being created.
        const bool blank = !*c.keptRace || !*c.keptRoom;
        if (blank) {
            RunReal(300ms);
            EXPECT_FALSE(manager->room().inRoom()) << "nothing is sent";
            continue;
        }
        ASSERT_TRUE(RunRealUntil([&] { return manager->room().inRoom(); }, 3s));
        EXPECT_EQ(manager->room().roomName(), c.keptRoom);
        EXPECT_EQ(Modules::namePlayOnline, c.keptRace);
        // The room has to be left before the next case, or its wait for inRoom would be met by
        // this room.
        Modules::GetChildGameObject(&root, "RoomDialog")->GetComponent<MessageRoom>()->ButtonClose();
        ASSERT_TRUE(RunRealUntil([&] { return !manager->room().inRoom(); }, 3s));
    }
}

TEST_F(NamedRoomTest, TheRankingViewStoresThePlayersRowThenShowsTheTwoPlayerBoard) {
    Modules::SetServiceAddresses("http://scores", "http://links");
    const struct {
        const char* store;
        bool rows;
    } cases[] = {{"Done", true}, {"error", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.store);
        std::vector<std::string> asked;
        // Answers the requests in place of the network and notes their order. The store request
        // gets the case's reply; every other one, the picture included, gets the two-row board
        // text.
        engine::web::UseScripted([&](const engine::web::Outgoing& out) -> std::optional<engine::web::Reply> {
            // Keeps the address from its last slash on, so the picture is noted as /bob.jpg.
            asked.push_back(out.url.substr(out.url.rfind('/')));
            if (asked.back() == "/PostScoreQV.php") return engine::web::Reply::Ok(c.store);
            return engine::web::Reply::Ok("Ann;Null;7\nBob;http://pictures/bob.jpg;3");
        });
        MessageNetwork* lobby = OpenLobby();
        engine::GameObject& root = lobby->gameObject();
        Modules::GetChildGameObject(&root, "ButtonRanking")->GetComponent<engine::Button>()->Click();
        EXPECT_FALSE(Shown(Modules::GetChildGameObject(&root, "panelRooms")));
        EXPECT_TRUE(Shown(Modules::GetChildGameObject(&root, "ButtonNetwork")));
        RunReal(300ms);
        engine::GameObject* loading = Modules::GetChildGameObject(&root, "loadingTextB");
        if (c.rows) {
            // The player's row is stored before the board is asked for, and the picture follows
            // the board. Ann's row has Null in place of an address, so only one picture is
            // requested.
            EXPECT_EQ(asked, (std::vector<std::string>{"/PostScoreQV.php", "/GetDataMultiplayerQV.php", "/bob.jpg"}));
            ASSERT_EQ(lobby->RankingRows(), 2);
            EXPECT_FALSE(Shown(loading));
            engine::GameObject* content = Modules::GetChildGameObject(&root, "contentFullB")->FindDescendant("Content");
            ASSERT_EQ(content->children().size(), 2u);
            EXPECT_EQ(TextOf(content->children()[0]->FindDescendant("Name")), "Ann");
            EXPECT_EQ(TextOf(content->children()[1]->FindDescendant("Score")), "3");
            // Places are counted from one, so the second row shows 2.
            EXPECT_EQ(TextOf(content->children()[1]->FindDescendant("Index")), "2");
            EXPECT_EQ(slots::ChildImage(content->children()[1], "Back")->color, Modules::colorListLine);
        } else {
            EXPECT_EQ(asked, std::vector<std::string>{"/PostScoreQV.php"}) << "no board without a stored row";
            EXPECT_TRUE(Shown(loading)) << "the loading caption stays";
            EXPECT_FALSE(Shown(Modules::GetChildGameObject(&root, "contentFullB")));
        }
        Modules::GetChildGameObject(&root, "ButtonNetwork")->GetComponent<engine::Button>()->Click();
        EXPECT_TRUE(Shown(Modules::GetChildGameObject(&root, "panelRooms")));
        EXPECT_FALSE(Shown(Modules::GetChildGameObject(&root, "panelRanking")));
        // Closes the lobby and then the dialog around it, so that the next case opens both afresh.
        lobby->ButtonCloseBox();
        dialog->ButtonCloseBox();
        RunReal(100ms);
    }
    // Takes the place of the scripted answers, which refer to variables of the loop and must not
    // be asked after it.
    engine::web::UseOffline("offline: a test");
}

} // namespace
