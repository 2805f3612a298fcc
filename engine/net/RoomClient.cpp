/*
 * Speaks the room server's frame protocol over one ENet connection and keeps a local picture of
 * the lobby and room. Connect only starts the attempt; Service then turns network events into
 * state changes and RoomEvents calls, sends hello once the link is up and takes the server's
 * welcome as entry to the lobby. Requests such as CreateRoom or JoinRoom just send a frame, and
 * the local state changes when the answer is delivered. Lost, failed and deliberately ended
 * connections all pass through State::Close, which resets the connection and room fields.
 */
#include "engine/net/RoomClient.h"

#include <enet/enet.h>

#include <chrono>

#include "engine/base/Log.h"
#include "server/room/wire/RoomWire.h"

namespace engine::net {
namespace {

using room_wire::Frame;
using room_wire::Kind;

constexpr double kKeepAliveSeconds = 5;
constexpr unsigned kTimeoutMs = 5000;  // no answer this long: the connection is lost

// A steady clock, so a change of the system time cannot trigger the connect timeout or a
// keep-alive.
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A field that IntAt cannot give reads as 0, so a short frame yields defaults instead of an error.
int IntField(const Frame& frame, std::size_t index) {
    const std::int32_t* value = room_wire::IntAt(frame, index);
    return value ? *value : 0;
}

std::string TextField(const Frame& frame, std::size_t index) {
    const std::string* value = room_wire::TextAt(frame, index);
    return value ? *value : std::string();
}

} // namespace

// Owns the ENet host and its peer. A null host means there is neither a connection nor an attempt,
// which is what Service tests after running handlers.
struct RoomClient::State {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    std::string version;
    bool connected = false, inLobby = false, inRoom = false, master = false, open = false;
    std::string roomName;
    int players = 0;
    std::vector<RoomInfo> rooms;
    double lastSent = 0, connectStarted = 0;

    // Queues the encoded frame; it goes out with the next flush or service call. It fails until
    // the connect event has arrived, and for frames that encode to more than kMaxFrame bytes. Only
    // the reliable channel asks ENet to resend lost packets.
    bool Send(const Frame& frame, std::uint8_t channel = room_wire::kReliableChannel) {
        if (!peer || !connected) return false;
        const room_wire::Bytes bytes = room_wire::Encode(frame);
        if (bytes.size() > room_wire::kMaxFrame) return false;
        const enet_uint32 flags = channel == room_wire::kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
        // ENet takes over the packet only when the send succeeds, so a refused one is destroyed
        // here.
        if (enet_peer_send(peer, channel, packet) != 0) {
            enet_packet_destroy(packet);
            return false;
        }
        lastSent = Now();
        return true;
    }
    void LeftRoom() {
        inRoom = master = open = false;
        roomName.clear();
        players = 0;
    }
    // Drops the connection without telling the server or calling a handler. The peer lives inside
    // the host, so it is reset before the host is destroyed. Calling this again is harmless, since
    // both pointers are null by then.
    void Close() {
        if (peer) enet_peer_reset(peer);
        if (host) enet_host_destroy(host);
        peer = nullptr;
        host = nullptr;
        connected = inLobby = false;
        LeftRoom();
    }
    void Deliver(const Frame& frame, RoomEvents& events);
};

void RoomClient::State::Deliver(const Frame& frame, RoomEvents& events) {
    switch (frame.kind) {
        case Kind::welcome:
            inLobby = true;
            events.OnConnected();
            return;
        case Kind::roomList: {
            rooms.clear();
            const int count = IntField(frame, 0);
            for (int i = 0; i < count; ++i) {
                // Field 0 holds the count and each room takes three fields, so room 0 starts at
                // field 1 and room 1 at field 4. A count larger than the frame can hold stops at
                // the last complete room.
                const std::size_t at = 1 + 3 * static_cast<std::size_t>(i);
                if (at + 2 >= frame.fields.size()) break;
                rooms.push_back({TextField(frame, at), IntField(frame, at + 1), IntField(frame, at + 2)});
            }
            events.OnRoomList();
            return;
        }
        case Kind::roomCreated: events.OnCreatedRoom(); return;
        case Kind::roomJoined:
            // The fields are filled before the handler runs, so it can already read the new room
            // through the client's accessors.
            inRoom = open = true;
            roomName = TextField(frame, 0);
            master = IntField(frame, 1) == 1;
            players = IntField(frame, 2);
            events.OnJoinedRoom();
            return;
        // The frame names the refused request and the reason. Creation is sorted out first; of the
        // rest, noOpenRoom means a random join and anything else is reported as a failed join.
        case Kind::refused: {
            const auto request = static_cast<Kind>(IntField(frame, 0));
            const auto reason = static_cast<RoomRefusal>(IntField(frame, 1));
            if (request == Kind::createRoom) events.OnCreateRoomFailed(reason);
            else if (reason == RoomRefusal::noOpenRoom) events.OnRandomJoinFailed();
            else events.OnJoinRoomFailed(reason);
            return;
        }
        case Kind::playerJoined:
            players = IntField(frame, 0);
            events.OnOtherPlayerJoined();
            return;
        case Kind::playerLeft:
            // Rooms hold two players, so this client is now alone; the server says whether it is
            // the master.
            players = 1;
            master = IntField(frame, 0) == 1;
            events.OnOtherPlayerLeft();
            return;
        case Kind::roomLeft:
            LeftRoom();
            events.OnLeftRoom();
            return;
        case Kind::callDelivered:
            events.OnCall(TextField(frame, 0), std::span<const CallValue>(frame.fields).subspan(1));
            return;
        case Kind::objectCreated:
            events.OnObjectCreated(IntField(frame, 0), TextField(frame, 1), IntField(frame, 2) == 1);
            return;
        case Kind::objectDestroyed: events.OnObjectDestroyed(IntField(frame, 0)); return;
        case Kind::stream:
            // The handler gets a view into the decoded frame, which is gone once delivery ends, so
            // it must copy what it wants to keep. A frame without bytes in field 1 is ignored.
            if (const room_wire::Bytes* data = room_wire::BytesAt(frame, 1)) events.OnStream(IntField(frame, 0), *data);
            return;
        default: log::Warn("room server sent a frame of unknown kind {}", static_cast<int>(frame.kind));
    }
}

RoomClient::RoomClient() : state_(std::make_unique<State>()) {}

RoomClient::~RoomClient() { Disconnect(); }

// Ends any earlier connection first. True means only that the attempt has begun; success or
// failure is reported later through Service.
bool RoomClient::Connect(const std::string& address, const std::string& version) {
    Disconnect();
    std::string hostName;
    ENetAddress target{};
    if (!room_wire::ParseHostPort(address, hostName, target.port) ||
        enet_address_set_host(&target, hostName.c_str()) != 0) {
        log::Warn("room server address \"{}\" cannot be used", address);
        return false;
    }
    State& s = *state_;
    // A null address makes a host that only connects outwards, here to a single peer with no
    // bandwidth limits.
    s.host = enet_host_create(nullptr, 1, room_wire::kChannels, 0, 0);
    if (!s.host) return false;
    s.host->maximumPacketSize = room_wire::kMaxFrame;
    s.peer = enet_host_connect(s.host, &target, room_wire::kChannels, 0);
    if (!s.peer) {
        s.Close();
        return false;
    }
    // Equal minimum and maximum make ENet give up once a reliable packet has gone unacknowledged
    // for 5 s.
    enet_peer_timeout(s.peer, 0, kTimeoutMs, kTimeoutMs);
    s.version = version;
    s.connectStarted = Now();
    return true;
}

// The server is told only if the link was up. enet_peer_disconnect_now raises no local event, so
// neither OnConnectionLost nor OnConnectFailed follows.
void RoomClient::Disconnect() {
    State& s = *state_;
    if (s.peer && s.connected) {
        enet_peer_disconnect_now(s.peer, 0);
        enet_host_flush(s.host);
    }
    s.Close();
}

void RoomClient::Service(RoomEvents& events) {
    State& s = *state_;
    if (!s.host) return;
    ENetEvent event;
    // This call does the network work; the loop then takes the remaining events with
    // enet_host_check_events, which only reads what is already queued.
    int got = enet_host_service(s.host, &event, 0);
    while (got > 0 && s.host) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                s.connected = true;
                s.Send({Kind::hello, {s.version}});
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                const std::optional<Frame> frame = room_wire::Decode({event.packet->data, event.packet->dataLength});
                // A received packet belongs to the receiver, so it is freed whether or not it
                // could be decoded.
                enet_packet_destroy(event.packet);
                if (frame) s.Deliver(*frame, events);
                else log::Warn("room server sent a malformed frame");
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                // Saved because Close clears it, and it decides which event is reported. Closing
                // comes before the handler so that the handler may call Connect again; the return
                // then leaves the new host for the next Service.
                const bool wasConnected = s.connected;
                s.Close();
                if (wasConnected) events.OnConnectionLost();
                else events.OnConnectFailed();
                return;
            }
            case ENET_EVENT_TYPE_NONE: break;
        }
        if (!s.host) return;  // a handler disconnected
        got = enet_host_check_events(s.host, &event);
    }
    if (!s.host) return;
    // Covers an attempt that gets no answer: 5 s after Connect it is abandoned and reported as
    // failed.
    if (!s.connected && Now() - s.connectStarted > kTimeoutMs / 1000.0) {
        s.Close();
        events.OnConnectFailed();
        return;
    }
    if (s.connected && Now() - s.lastSent > kKeepAliveSeconds) s.Send({Kind::keepAlive, {}});
    enet_host_flush(s.host);
}

bool RoomClient::connected() const { return state_->connected; }
// The flag stays set while in a room, so leaving one puts the client back in the lobby without
// another welcome.
bool RoomClient::inLobby() const { return state_->inLobby && !state_->inRoom; }
bool RoomClient::inRoom() const { return state_->inRoom; }
bool RoomClient::isMaster() const { return state_->inRoom && state_->master; }
const std::string& RoomClient::roomName() const { return state_->roomName; }
int RoomClient::roomPlayers() const { return state_->players; }
bool RoomClient::roomOpen() const { return state_->inRoom && state_->open; }
const std::vector<RoomInfo>& RoomClient::rooms() const { return state_->rooms; }
int RoomClient::RoundTripMs() const { return state_->peer ? static_cast<int>(state_->peer->roundTripTime) : 0; }

bool RoomClient::CreateRoom(const std::string& name) { return state_->Send({Kind::createRoom, {name}}); }
bool RoomClient::JoinRoom(const std::string& name) { return state_->Send({Kind::joinRoom, {name}}); }
bool RoomClient::JoinRandomRoom() { return state_->Send({Kind::joinRandom, {}}); }
void RoomClient::LeaveRoom() {
    if (state_->inRoom) state_->Send({Kind::leaveRoom, {}});
}
void RoomClient::CloseRoom() {
    // The room counts as closed as soon as the request is queued; no answer is awaited.
    if (state_->inRoom && state_->master && state_->Send({Kind::closeRoom, {}})) state_->open = false;
}

// Name and target take fields 0 and 1 and the parameters follow, moved so that large byte blocks
// are not copied.
bool RoomClient::Call(const std::string& name, CallTarget target, std::vector<CallValue> parameters) {
    Frame call{Kind::call, {name, static_cast<std::int32_t>(target)}};
    call.fields.insert(call.fields.end(), std::make_move_iterator(parameters.begin()),
                       std::make_move_iterator(parameters.end()));
    return state_->inRoom && state_->Send(call);
}

bool RoomClient::CreateObject(const std::string& templateName) {
    return state_->inRoom && state_->Send({Kind::createObject, {templateName}});
}

bool RoomClient::WriteStream(int object, std::span<const std::uint8_t> data) {
    if (!state_->inRoom ||
        !state_->Send({Kind::stream, {object, room_wire::Bytes(data.begin(), data.end())}}, room_wire::kStreamChannel))
        return false;
    // A live frame leaves now: held for the next Service it would wait up to a whole frame.
    enet_host_flush(state_->host);
    return true;
}

} // namespace engine::net
