// The engine's room client against a real room-server process: the room list it keeps, the
// refusals it reports by kind, a live frame that leaves without waiting for the next service.
#include <gtest/gtest.h>

#include <memory>

#include "engine/net/RoomClient.h"
#include "tests/server/room/RoomPeer.h"
#include "tests/support/TempPath.h"

namespace {

using namespace std::chrono_literals;
using engine::net::RoomRefusal;

// Writes the callbacks down as short strings in the order they arrive, so a test can compare a
// whole exchange at once. A refusal is stored as the number of its enum value, so renumbering
// RoomRefusal changes the expected strings.
struct Recorder : engine::net::RoomEvents {
    std::vector<std::string> seen;
    void OnConnected() override { seen.push_back("connected"); }
    void OnJoinedRoom() override { seen.push_back("joined"); }
    void OnCreateRoomFailed(RoomRefusal r) override { seen.push_back("create failed " + std::to_string(int(r))); }
    void OnJoinRoomFailed(RoomRefusal r) override { seen.push_back("join failed " + std::to_string(int(r))); }
    void OnRandomJoinFailed() override { seen.push_back("random failed"); }
    // Leaves no entry in seen, so creating an object does not disturb the counts tests wait for.
    // Objects of other players are ignored.
    void OnObjectCreated(int id, const std::string&, bool mine) override {
        if (mine) myObject = id;
    }
    // Zero means no object of our own yet; the stream test waits for it to change.
    int myObject = 0;
};

// Serves the client until `done` holds or two seconds pass.
template <class Done>
bool ServeUntil(engine::net::RoomClient& client, Recorder& events, Done done) {
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (!done() && std::chrono::steady_clock::now() < end) {
        // Replies reach the recorder through this call, so a test that only slept would not see
        // them.
        client.Service(events);
        std::this_thread::sleep_for(5ms);
    }
    // Asked once more, so a condition met by the last service still counts after the time is up.
    return done();
}

TEST(RoomClient, KeepsTheRoomListAndReportsEachRefusalByItsKind) {
    testsupport::TempFolder folder("room-client");
    auto server = std::make_unique<room_test::ServerProcess>(folder.path() / "server.log");
    std::vector<std::unique_ptr<room_test::RoomPeer>> hosts;
    for (int i = 0; i < 12; ++i) {
        hosts.push_back(std::make_unique<room_test::RoomPeer>(server->port()));
        hosts.back()->Hello();
        hosts.back()->Send({room_wire::Kind::createRoom, {"R" + std::to_string(i)}});
        // Waiting for each reply before the next host starts fixes the order of the rooms, which
        // the check for R1 at the front relies on.
        ASSERT_TRUE(hosts.back()->Next(room_wire::Kind::roomJoined));
    }
    // Takes R0 out of the list, leaving R1 to R11: the 11 rooms awaited below.
    hosts[0]->Send({room_wire::Kind::closeRoom, {}});

    engine::net::RoomClient client;
    Recorder events;
    ASSERT_TRUE(client.Connect("127.0.0.1:" + std::to_string(server->port()), "v1.0"));
    ASSERT_TRUE(ServeUntil(client, events, [&] { return client.rooms().size() == 11; }));
    EXPECT_EQ(client.rooms().front().name, "R1");
    EXPECT_EQ(client.rooms().front().players, 1);
    EXPECT_EQ(client.rooms().front().maxPlayers, 2);

    client.CreateRoom("R3");
    client.JoinRoom("R0");
    client.JoinRoom("Nowhere");
    // The connection itself is the first entry, followed by one refusal for each of the three
    // requests.
    ASSERT_TRUE(ServeUntil(client, events, [&] { return events.seen.size() == 4; }));
    // R3 is already taken, R0 was closed by its host and Nowhere was not created at all. The two
    // failed joins carry different numbers, so a closed room can be told from an unknown one.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"connected", "create failed 4", "join failed 3", "join failed 1"}));

    client.JoinRandomRoom();
    ASSERT_TRUE(ServeUntil(client, events, [&] { return client.inRoom(); }));
    EXPECT_FALSE(client.isMaster());
    // The host already in the room and this client; the host stays master.
    EXPECT_EQ(client.roomPlayers(), 2);
}

TEST(RoomClient, AStreamFrameLeavesAtOnceWithoutWaitingForTheNextService) {
    testsupport::TempFolder folder("room-client-stream");
    room_test::ServerProcess server(folder.path() / "server.log");
    engine::net::RoomClient client;
    Recorder events;
    ASSERT_TRUE(client.Connect("127.0.0.1:" + std::to_string(server.port()), "v1.0"));
    ASSERT_TRUE(ServeUntil(client, events, [&] { return client.inLobby(); }));
    client.CreateRoom("Live");
    ASSERT_TRUE(ServeUntil(client, events, [&] { return client.inRoom(); }));
    room_test::RoomPeer guest(server.port());
    guest.Hello();
    guest.Send({room_wire::Kind::joinRoom, {std::string("Live")}});
    ASSERT_TRUE(guest.Next(room_wire::Kind::roomJoined));
    // The guest must be counted in the room before anything is sent, or the frame might have
    // nobody to go to.
    ASSERT_TRUE(ServeUntil(client, events, [&] { return client.roomPlayers() == 2; }));
    client.CreateObject("PreSyncServer");
    // WriteStream needs the object's id, which is known only once the creation has come back.
    ASSERT_TRUE(ServeUntil(client, events, [&] { return events.myObject != 0; }));
    ASSERT_TRUE(guest.Next(room_wire::Kind::objectCreated));

    // The game writes its frame after the network's service of that frame: held until the
    // next one, it would wait a whole frame. Here the client is not serviced again at all.
    const std::vector<std::uint8_t> picture(2000, 0x3C);
    ASSERT_TRUE(client.WriteStream(events.myObject, picture));
    // Only the guest waits here, for up to a second, so the frame must have left during
    // WriteStream itself.
    const auto frame = guest.Next(room_wire::Kind::stream, 1000ms);
    ASSERT_TRUE(frame);
    EXPECT_EQ(*room_wire::BytesAt(*frame, 1), picture);
}

} // namespace
