// A real room-server process on loopback, driven by bare clients: lobbies and rooms, the
// relay of calls and streams, and peers that break the rules.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "tests/server/room/RoomPeer.h"
#include "tests/support/TempPath.h"

namespace {

using namespace room_test;
using namespace std::chrono_literals;
using room_wire::Bytes;
using room_wire::Refusal;
using room_wire::Target;

// Each test gets its own server process and a temporary folder for that server's log, so rooms,
// names and violations from one test cannot reach another.
class RoomServerTest : public ::testing::Test {
protected:
    // Reads the whole log afresh at each call, so a test sees what the server has written up to
    // that moment. If nothing can be read, the answer is an empty string and a search in it finds
    // nothing.
    std::string Log() {
        std::ostringstream text;
        text << std::ifstream(folder_.path() / "server.log").rdbuf();
        return text.str();
    }
    // A master in room `name` and a guest who joined it; both past the hello.
    void Pair(RoomPeer& master, RoomPeer& guest, const std::string& name) {
        // An ASSERT that fails in here leaves only Pair, not the test that called it. The master
        // must have its roomJoined before the guest asks to join, or the guest could ask for a
        // room that does not exist yet.
        master.Hello();
        master.Send({Kind::createRoom, {name}});
        ASSERT_TRUE(master.Next(Kind::roomJoined));
        guest.Hello();
        guest.Send({Kind::joinRoom, {name}});
        const auto joined = guest.Next(Kind::roomJoined);
        ASSERT_TRUE(joined);
        EXPECT_EQ(*room_wire::IntAt(*joined, 1), 0);  // not the master
        // Waiting for this means that the server has told both sides of the join, so a test that
        // goes on from here starts with a room of two.
        ASSERT_TRUE(master.Next(Kind::playerJoined));
    }
    // Gives the reason code from field 1 of the refusal, or nullopt when no refusal arrives. A
    // missing refusal therefore fails the caller's comparison with a code instead of matching one
    // by chance.
    static std::optional<int> RefusalOf(RoomPeer& peer) {
        const auto refused = peer.Next(Kind::refused);
        return refused ? std::optional<int>(*room_wire::IntAt(*refused, 1)) : std::nullopt;
    }

    // Declared before the server because members are destroyed in reverse order: the process goes
    // first, and the folder that holds its log goes after it.
    testsupport::TempFolder folder_{"room-server"};
    ServerProcess server_{folder_.path() / "server.log"};
};

TEST_F(RoomServerTest, NamedRoomsRefuseDuplicatesFullAndClosedRoomsAndListOnlyOpenOnes) {
    RoomPeer a(server_.port()), b(server_.port()), c(server_.port()), d(server_.port());
    Pair(a, b, "Alpha");
    c.Hello();
    // Alpha already holds its two players. A refused peer stays outside any room, which is why c
    // alone can try one request after another here.
    c.Send({Kind::joinRoom, {std::string("Alpha")}});
    EXPECT_EQ(RefusalOf(c), static_cast<int>(Refusal::full));
    c.Send({Kind::createRoom, {std::string("Alpha")}});
    EXPECT_EQ(RefusalOf(c), static_cast<int>(Refusal::duplicateName));
    c.Send({Kind::joinRoom, {std::string("Nowhere")}});
    EXPECT_EQ(RefusalOf(c), static_cast<int>(Refusal::notFound));
    // The semicolon separates names in lists, so a name that contains one is turned down.
    c.Send({Kind::createRoom, {std::string("bad;name")}});
    EXPECT_EQ(RefusalOf(c), static_cast<int>(Refusal::badName));

    d.Hello();
    d.Send({Kind::createRoom, {std::string("Beta")}});
    ASSERT_TRUE(d.Next(Kind::roomJoined));
    // An entry reads name, players, slash, capacity: Alpha has both places taken and Beta one of
    // two. A full room stays in the list, while a closed one drops out of it below.
    EXPECT_EQ(c.LatestRoomList(), (std::vector<std::string>{"Alpha 2/2", "Beta 1/2"}));
    b.Send({Kind::closeRoom, {}});  // a guest may not close
    d.Send({Kind::closeRoom, {}});
    EXPECT_EQ(c.LatestRoomList(), (std::vector<std::string>{"Alpha 2/2"}));
    // Beta still exists with d inside, so the answer is closed and not notFound, although the list
    // no longer shows the room.
    c.Send({Kind::joinRoom, {std::string("Beta")}});
    EXPECT_EQ(RefusalOf(c), static_cast<int>(Refusal::closed));
    // Neither room qualifies: Alpha is full and Beta is closed.
    c.Send({Kind::joinRandom, {}});
    EXPECT_EQ(RefusalOf(c), static_cast<int>(Refusal::noOpenRoom));
    EXPECT_NE(Log().find("close from a non-master"), std::string::npos);
}

TEST_F(RoomServerTest, WaitingPeersHearTheRoomListWhenItChangesAndNewcomersAndLeaversOnTheirOwn) {
    RoomPeer waiting(server_.port()), master(server_.port()), guest(server_.port());
    waiting.Hello();
    // An empty list and nullopt are different answers: the first means that a list arrived with no
    // rooms in it, the second that no list arrived. The checks in this test depend on that
    // difference.
    EXPECT_EQ(waiting.LatestRoomList(), std::vector<std::string>{}) << "a newcomer hears the list at once";
    std::vector<std::unique_ptr<RoomPeer>> crowd;
    for (int i = 0; i < 4; ++i) {
        // Held in the vector until the test ends, so the four newcomers are still connected while
        // the waiting peer is checked.
        crowd.push_back(std::make_unique<RoomPeer>(server_.port()));
        crowd.back()->Hello();
        EXPECT_EQ(crowd.back()->LatestRoomList(), std::vector<std::string>{});
    }
    EXPECT_EQ(waiting.LatestRoomList(), std::nullopt) << "newcomers change nothing a waiting peer sees";

    Pair(master, guest, "Delta");
    // Pair first creates the room and then fills it, so the list changes twice, from 1/2 to 2/2.
    // Only the final state is compared.
    EXPECT_EQ(waiting.LatestRoomList(), std::vector<std::string>{"Delta 2/2"});
    master.Send({Kind::closeRoom, {}});
    EXPECT_EQ(waiting.LatestRoomList(), std::vector<std::string>{});
    // The room was closed with both players in it, so the guest has to leave by itself before it
    // is back in the lobby.
    guest.Send({Kind::leaveRoom, {}});
    ASSERT_TRUE(guest.Next(Kind::roomLeft));
    EXPECT_EQ(guest.LatestRoomList(), std::vector<std::string>{}) << "back in the lobby, the leaver hears the list";
    EXPECT_EQ(waiting.LatestRoomList(), std::nullopt) << "a closed room's guest leaving changes no list";
}

TEST_F(RoomServerTest, RandomJoinTakesTheOldestOpenRoomWithOnePlayerAndUnnamedRoomsGetUniqueNames) {
    RoomPeer first(server_.port()), second(server_.port()), joiner(server_.port()), other(server_.port());
    first.Hello();
    // An empty name asks the server to choose one, which comes back in field 0 of roomCreated.
    first.Send({Kind::createRoom, {std::string()}});
    const auto firstName = first.Next(Kind::roomCreated);
    // The second room is requested only after the first is confirmed, which fixes their ages. Both
    // then hold one player, so age alone decides where the random join goes.
    second.Hello();
    second.Send({Kind::createRoom, {std::string()}});
    const auto secondName = second.Next(Kind::roomCreated);
    ASSERT_TRUE(firstName && secondName);
    EXPECT_NE(*room_wire::TextAt(*firstName, 0), *room_wire::TextAt(*secondName, 0));
    joiner.Hello();
    joiner.Send({Kind::joinRandom, {}});
    const auto joined = joiner.Next(Kind::roomJoined);
    ASSERT_TRUE(joined);
    EXPECT_EQ(*room_wire::TextAt(*joined, 0), *room_wire::TextAt(*firstName, 0));
    // Another version is another lobby: it sees none of these rooms.
    other.Hello("v2.0");
    other.Send({Kind::joinRandom, {}});
    EXPECT_EQ(RefusalOf(other), static_cast<int>(Refusal::noOpenRoom));
}

TEST_F(RoomServerTest, CallsAndObjectsFollowTheRolesAndALeaverTakesItsObjectsAndEmptyRoomsGo) {
    RoomPeer master(server_.port()), guest(server_.port()), watcher(server_.port());
    Pair(master, guest, "Race");
    // A call for the master arrives there as callDelivered, with the call's name in field 0 and
    // its first parameter in field 1.
    guest.Call("AskJoinRoom", Target::master, {std::string("Guest1")});
    const auto ask = master.Next(Kind::callDelivered);
    ASSERT_TRUE(ask);
    EXPECT_EQ(*room_wire::TextAt(*ask, 0), "AskJoinRoom");
    EXPECT_EQ(*room_wire::TextAt(*ask, 1), "Guest1");

    // Four messages that must be refused go out ahead of the valid start. Had the server relayed
    // the three-name call, the guest could meet it first in the loop below, and the name check
    // would fail. The guest's own SendStartGame has the same name as the valid one, so the log is
    // what shows that it was refused.
    guest.Call("SendStartGame", Target::all);         // only the master starts
    guest.Call("Teleport", Target::others);          // no such call
    master.Call("SendJoinRoom", Target::others, {std::string("a;b;c")});  // three names
    guest.Send({Kind::createObject, {std::string("PreSyncServer")}});  // the master's template
    master.Call("SendStartGame", Target::all);
    // The start reaches both, the sender included, and nothing refused reached anyone.
    for (RoomPeer* peer : {&master, &guest}) {
        const auto start = peer->Next(Kind::callDelivered);
        ASSERT_TRUE(start);
        EXPECT_EQ(*room_wire::TextAt(*start, 0), "SendStartGame");
    }
    for (const char* why : {"call from the wrong role", "unknown call", "call with bad parameters", "template not allowed"})
        EXPECT_NE(Log().find(why), std::string::npos) << why;

    // The same template that the guest was denied is accepted from the master, so the refusal
    // depended on the role and not on the template's name.
    master.Send({Kind::createObject, {std::string("PreSyncServer")}});
    const auto created = guest.Next(Kind::objectCreated);
    ASSERT_TRUE(created);
    // Field 0 is the object's id, which later streams and the destruction notice refer to. Field 2
    // tells the receiver whether the object is its own.
    const std::int32_t object = *room_wire::IntAt(*created, 0);
    EXPECT_EQ(*room_wire::IntAt(*created, 2), 0);  // not the guest's own
    master.Send({Kind::stream, {object, Bytes(100, 7)}}, room_wire::kStreamChannel);
    const auto frame = guest.Next(Kind::stream);
    ASSERT_TRUE(frame);
    EXPECT_EQ(room_wire::BytesAt(*frame, 1)->size(), 100u);

    watcher.Hello();
    // The guest stays in the room and hears about the master's object first and the master itself
    // second. The object is not handed over to the player who remains.
    master.Send({Kind::leaveRoom, {}});
    EXPECT_TRUE(master.Next(Kind::roomLeft));
    EXPECT_EQ(*room_wire::IntAt(*guest.Next(Kind::objectDestroyed), 0), object);
    EXPECT_TRUE(guest.Next(Kind::playerLeft));
    guest.Send({Kind::leaveRoom, {}});
    EXPECT_TRUE(guest.Next(Kind::roomLeft));
    // With the guest gone the room has no players, and the watcher must hear a list without it. An
    // empty list is expected here, not the absence of one.
    EXPECT_EQ(watcher.LatestRoomList(), std::vector<std::string>{});
}

TEST_F(RoomServerTest, AKickFromTheMasterRemovesTheGuestOnTheServerToo) {
    RoomPeer master(server_.port()), guest(server_.port());
    Pair(master, guest, "Kick");
    // The kick further down names Guest1, the name that the guest gives in this request. Waiting
    // for its delivery makes sure that the server has handled the request before the first kick is
    // sent.
    guest.Call("AskJoinRoom", Target::master, {std::string("Guest1")});
    ASSERT_TRUE(master.Next(Kind::callDelivered));
    master.Call("SendKickPlayer", Target::others, {std::string("Somebody")});  // not the guest's name
    // Nothing should arrive, so this check always costs its full wait when it passes. The short
    // limit keeps that small.
    EXPECT_FALSE(guest.Next(Kind::roomLeft, 300ms));
    master.Call("SendKickPlayer", Target::others, {std::string("Guest1")});
    const auto left = guest.Next(Kind::roomLeft);
    ASSERT_TRUE(left);
    // Field 0 of roomLeft is the reason, which sets a kick apart from a leave that the guest asked
    // for.
    EXPECT_EQ(*room_wire::IntAt(*left, 0), static_cast<int>(room_wire::LeftReason::kicked));
    EXPECT_TRUE(master.Next(Kind::playerLeft));
}

TEST_F(RoomServerTest, AbuseIsDroppedOrDisconnectedAndTheHonestPairRacesOn) {
    RoomPeer master(server_.port()), guest(server_.port());
    Pair(master, guest, "Honest");
    master.Send({Kind::createObject, {std::string("PreSyncServer")}});
    const auto created = guest.Next(Kind::objectCreated);
    ASSERT_TRUE(created);
    const std::int32_t object = *room_wire::IntAt(*created, 0);

    // Garbage datagrams straight at the port.
    const int udp = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(server_.port());
    for (int i = 0; i < 200; ++i) {
        std::uint8_t junk[64];
        // The pattern changes with both the datagram and the position. For i = 1 and k = 2 the
        // byte is 31 + 14 = 45, and larger sums wrap at 256.
        for (std::size_t k = 0; k < sizeof junk; ++k) junk[k] = static_cast<std::uint8_t>(i * 31 + k * 7);
        // The length runs from 64 bytes down to 5 as i % 60 goes from 0 to 59, then starts again
        // at 64, so no datagram is empty.
        sendto(udp, junk, sizeof junk - (i % 60), 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    close(udp);

    // Each abuser is disconnected after its repeated violations.
    struct Abuse { const char* what; std::function<void(RoomPeer&)> send; };
    const Abuse abuses[] = {
        {"garbage frames", [](RoomPeer& p) { p.SendBytes({1, 2, 3, 4, 5}); }},
        {"oversized frames", [](RoomPeer& p) { p.SendBytes(Bytes(room_wire::kMaxFrame + 10, 1)); }},
        {"frames before the hello", [](RoomPeer& p) { p.Send({Kind::joinRandom, {}}); }},
        {"unknown calls", [](RoomPeer& p) { p.Call("FreeCoins", Target::all); }},
        {"join floods", [](RoomPeer& p) { p.Send({Kind::joinRoom, {std::string("Honest")}}); }},
        {"streams from a non-owner", [object](RoomPeer& p) {
             p.Send({Kind::stream, {object, Bytes(10, 1)}}, room_wire::kStreamChannel);
         }},
    };
    for (const Abuse& abuse : abuses) {
        RoomPeer abuser(server_.port());
        // One case is about frames sent before the hello, so its peer must not say hello. The
        // others do, so that their frames are judged for what they contain.
        if (std::string(abuse.what) != "frames before the hello") abuser.Hello();
        // This abuser first gets a room of its own and waits until it is in, so its calls come
        // from a player in a room.
        if (std::string(abuse.what) == "unknown calls") {
            abuser.Send({Kind::createRoom, {std::string()}});
            abuser.Next(Kind::roomJoined);
        }
        // At most 40 attempts, ending early once the server has cut the connection.
        for (int i = 0; i < 40 && abuser.connected(); ++i) abuse.send(abuser);
        // Oversized frames need not lead to a disconnect. For them the test asks only that the
        // server keeps running and the honest pair is undisturbed, which is checked after the
        // loop.
        EXPECT_TRUE(abuser.DroppedWithin(2s) || std::string(abuse.what) == "oversized frames") << abuse.what;
    }
    // A third player cannot get in, and the guest's own stream is not the master's.
    RoomPeer third(server_.port());
    third.Hello();
    third.Send({Kind::joinRoom, {std::string("Honest")}});
    EXPECT_EQ(RefusalOf(third), static_cast<int>(Refusal::full));
    // The object belongs to the master, so this frame must not be relayed. A single violation does
    // not cost the guest its place: it still receives the master's stream below.
    guest.Send({Kind::stream, {object, Bytes(10, 1)}}, room_wire::kStreamChannel);

    ASSERT_TRUE(server_.Running());
    // Streams are unreliable: on a busy machine a frame may be lost, so the master streams on
    // as a race would until one arrives.
    std::optional<Frame> arrived;
    // Up to 30 frames with a wait of 100 ms after each, so about 3 s before the test gives up.
    for (int frame = 0; frame < 30 && !arrived; ++frame) {
        master.Send({Kind::stream, {object, Bytes(50, 9)}}, room_wire::kStreamChannel);
        arrived = guest.Next(Kind::stream, 100ms);
    }
    ASSERT_TRUE(arrived) << "the honest pair streams on";
    EXPECT_EQ(*room_wire::IntAt(*arrived, 0), object);
    // Fifty bytes of 9 can only be the master's frame, as the refused ones carried ten bytes of 1.
    EXPECT_EQ(*room_wire::BytesAt(*arrived, 1), Bytes(50, 9));
    EXPECT_FALSE(master.Next(Kind::stream, 200ms));
    EXPECT_NE(Log().find("stream from a non-owner"), std::string::npos);
    EXPECT_NE(Log().find("disconnected for repeated violations"), std::string::npos);
}

// Clients on one network host that connect and say hello; they leave when it goes.
class Crowd {
public:
    // No address is given, so the host only makes outgoing connections. It has one peer slot for
    // each client, and the two zeros leave bandwidth unlimited.
    Crowd(unsigned short port, std::size_t size) : host_(enet_host_create(nullptr, size, room_wire::kChannels, 0, 0)) {
        enet_address_set_host_ip(&address_, "127.0.0.1");
        address_.port = port;
    }
    ~Crowd() {
        // The immediate form sends the notice at once and needs no further servicing, which
        // matters because the host is destroyed next. Slots that never connected are passed over
        // by ENet.
        for (std::size_t i = 0; i < host_->peerCount; ++i) enet_peer_disconnect_now(&host_->peers[i], 0);
        enet_host_destroy(host_);
    }
    // The destructor destroys the host, so a copy would destroy it a second time.
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    // Connects the clients a batch at a time (a burst of hundreds of handshakes overflows the
    // sockets), each saying hello in a lobby of its own (so no room list goes to the whole
    // crowd); answers how many were welcomed.
    std::size_t ConnectAndHello(std::size_t batch) {
        // Counts over all batches, not per batch. With 600 clients and batches of 100 the
        // successive targets are 100, 200 and so on up to 600. A batch that falls short uses up
        // its time limit, and the next one still starts.
        std::size_t welcomed = 0;
        for (std::size_t connecting = 0; connecting < host_->peerCount; connecting += batch) {
            const std::size_t end = std::min<std::size_t>(host_->peerCount, connecting + batch);
            for (std::size_t i = connecting; i < end; ++i) enet_host_connect(host_, &address_, room_wire::kChannels, 0);
            Serve([&](const ENetEvent& event) {
                if (event.type == ENET_EVENT_TYPE_CONNECT) {
                    // The distance from the first peer is the slot number, which makes each lobby
                    // name unique within the crowd.
                    const std::string lobby = "crowd" + std::to_string(event.peer - host_->peers);
                    const room_wire::Bytes hello = room_wire::Encode({Kind::hello, {lobby}});
                    // ENet copies the bytes into the packet, so hello may go out of scope before
                    // the packet is sent.
                    enet_peer_send(event.peer, 0, enet_packet_create(hello.data(), hello.size(), ENET_PACKET_FLAG_RELIABLE));
                }
                if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    const auto frame = room_wire::Decode({event.packet->data, event.packet->dataLength});
                    if (frame && frame->kind == Kind::welcome) ++welcomed;
                }
                return welcomed == end;
            });
        }
        return welcomed;
    }

private:
    // Hands events to `done` until it answers true, for 10 s at most.
    template <class Done>
    void Serve(Done done) {
        const auto end = std::chrono::steady_clock::now() + 10s;
        ENetEvent event;
        while (std::chrono::steady_clock::now() < end) {
            // The first call waits up to 10 ms for traffic, and the second takes events already
            // queued without waiting. When neither has more, the outer loop looks at the deadline
            // again.
            for (int got = enet_host_service(host_, &event, 10); got > 0; got = enet_host_check_events(host_, &event)) {
                const bool finished = done(event);
                // A received packet belongs to the receiver. It is freed only after the callback
                // has read it, and before the return, so the last packet is not leaked.
                if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
                if (finished) return;
            }
        }
    }
    ENetHost* host_;
    ENetAddress address_{};
};

// The server's network host walks only the connection slots in use and a few hundred spare
// ones: a crowd larger than the spare ones is still served, and so is a second crowd once the
// first has gone (the slots shrank back in between).
TEST(RoomServerCrowd, HundredsOfConnectionsAreServedAndTheirSlotsServeAgain) {
    testsupport::TempFolder folder("room-crowd");
    ServerProcess server(folder.path() / "server.log");
    constexpr std::size_t kCrowd = 600;
    for (int round = 1; round <= 2; ++round) {
        // Lives for one round: its destructor disconnects all 600 clients before the next round
        // begins.
        Crowd crowd(server.port(), kCrowd);
        EXPECT_EQ(crowd.ConnectAndHello(100), kCrowd) << "round " << round;
    }
    // An ordinary client must still be welcomed after both crowds have gone.
    RoomPeer late(server.port());
    late.Send({Kind::hello, {std::string("v1.0")}});
    EXPECT_TRUE(late.Next(Kind::welcome));
}

TEST(RoomServerIdle, APeerThatSaysNothingIsDisconnected) {
    testsupport::TempFolder folder("room-idle");
    ServerProcess server(folder.path() / "server.log", {"--idle-seconds", "1"});
    RoomPeer quiet(server.port()), talker(server.port());
    talker.Hello();
    // Eight keep-alives 250 ms apart cover 2 s, twice the idle limit, so the talker survives only
    // because its messages restart the count. DroppedWithin also serves as the pause between them.
    for (int i = 0; i < 8; ++i) {
        talker.Send({Kind::keepAlive, {}});
        EXPECT_FALSE(talker.DroppedWithin(250ms));
    }
    // The quiet peer has sent nothing during those 2 s, so its limit has already passed when this
    // wait begins.
    EXPECT_TRUE(quiet.DroppedWithin(2s));
}

} // namespace
