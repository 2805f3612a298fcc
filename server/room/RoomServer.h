#pragma once
// The rooms of every lobby and the rules of who may do what, apart from the transport: the
// host feeds it connections, frames and the time, and it answers through an Outbox. Every
// frame from a peer is checked here; a bad one is dropped with a log line and counted, and a
// peer that keeps sending bad ones is disconnected.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/room/RateLimit.h"
#include "server/room/wire/RoomWire.h"

namespace room_server {

using PeerId = std::uint32_t;

class Outbox {
public:
    virtual ~Outbox() = default;
    virtual void Send(PeerId peer, std::uint8_t channel, std::span<const std::uint8_t> frame) = 0;
    // Ends the connection; the server has already forgotten the peer.
    virtual void Disconnect(PeerId peer) = 0;
};

struct ServerLimits {
    double idleSeconds = 60;        // a peer that sends nothing this long is disconnected
    int violationsToDisconnect = 8; // bad frames tolerated from one peer
    double messagesPerSecond = 40, messageBurst = 80;   // reliable frames
    double requestsPerSecond = 2, requestBurst = 6;     // create, join, random join
    double streamsPerSecond = 40, streamBurst = 40;     // live-view frames
};

class RoomServer {
public:
    RoomServer(Outbox& out, ServerLimits limits) : out_(out), limits_(limits) {}

    void Connected(PeerId peer, double now);
    void Disconnected(PeerId peer);
    void Received(PeerId peer, std::uint8_t channel, std::span<const std::uint8_t> data, double now);
    // Idle time-outs and the room lists of lobbies that changed; call after each batch of events.
    void Tick(double now);

    std::size_t peers() const { return peers_.size(); }
    std::size_t rooms() const;

private:
    struct Object { PeerId owner; std::string templateName; };
    struct Room {
        std::string lobby, name;
        std::vector<PeerId> players;  // the master first
        bool open = true;
        std::uint64_t created = 0;    // order of creation, for random joins
        std::map<std::int32_t, Object> objects;
    };
    struct Peer {
        std::optional<std::string> lobby;  // set by the hello
        Room* room = nullptr;
        std::string raceName;              // as announced to the master
        double lastHeard = 0;
        int violations = 0;
        RateLimit messages, requests, streams;
    };
    using Lobby = std::map<std::string, std::unique_ptr<Room>>;

    void Violation(PeerId id, Peer& peer, const char* why);
    // `data` is the frame as it came, relayed as it is where the rules allow.
    void Handle(PeerId id, Peer& peer, const room_wire::Frame& frame, std::span<const std::uint8_t> data);
    void CreateRoom(PeerId id, Peer& peer, const std::string& name);
    void JoinRoom(PeerId id, Peer& peer, Room* room, room_wire::Refusal missing);
    void LeaveRoom(PeerId id, Peer& peer, room_wire::LeftReason reason);
    void Relay(PeerId id, Peer& peer, const room_wire::Frame& frame);
    void CreateObject(PeerId id, Peer& peer, const std::string& templateName);
    void Stream(PeerId id, Peer& peer, const room_wire::Frame& frame, std::span<const std::uint8_t> data);
    void Refuse(PeerId id, room_wire::Kind request, room_wire::Refusal reason);
    void Send(PeerId id, room_wire::Frame frame, std::uint8_t channel = room_wire::kReliableChannel);
    room_wire::Bytes RoomList(const std::string& lobby);
    void SendRoomLists();
    bool IsMaster(PeerId id, const Peer& peer) const { return peer.room && peer.room->players.front() == id; }

    Outbox& out_;
    ServerLimits limits_;
    std::unordered_map<PeerId, Peer> peers_;
    std::map<std::string, Lobby> lobbies_;
    std::set<std::string> changedLobbies_;
    std::map<std::string, room_wire::Bytes> sentLists_;  // the list each lobby's waiting peers last heard
    std::vector<PeerId> waitingForList_;                 // arrived in a lobby, or back from a room, this turn
    std::uint64_t roomsCreated_ = 0;
    std::int32_t nextObject_ = 1;
    double lastIdleCheck_ = 0;
};

} // namespace room_server
