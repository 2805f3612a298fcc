/*
 * Keeps the lobbies, rooms and stream objects of the connected peers and answers their frames
 * through out_. Received decodes and filters a frame and Handle acts on its kind; a frame that
 * breaks the protocol ends in Violation, while a room request that cannot be met is answered by
 * Refuse. The hello puts a peer into the lobby named by its version, and it finds rooms in that
 * lobby only. Changes to rooms just mark their lobby, and Tick sends the lists, so it has to be
 * called regularly. No method here takes a lock: calls must come from one thread, as in the host's
 * loop.
 */
#include "server/room/RoomServer.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "server/room/CallRules.h"

namespace room_server {

using room_wire::Frame;
using room_wire::Kind;
using room_wire::Refusal;

namespace {

// These requests take a token from the peer's requests bucket on top of the one each frame takes
// from messages.
bool IsRoomRequest(Kind kind) {
    return kind == Kind::createRoom || kind == Kind::joinRoom || kind == Kind::joinRandom;
}

// Which frames a client may send, and how many fields each has at least.
std::optional<std::size_t> ClientFields(Kind kind) {
    // These are lower bounds that let Received drop short frames early; types and exact counts are
    // checked by the handler of each kind. A kind that clients may not send gives nullopt, which
    // is not the same as zero fields.
    switch (kind) {
        case Kind::hello: case Kind::createRoom: case Kind::joinRoom: case Kind::createObject: return 1;
        case Kind::joinRandom: case Kind::leaveRoom: case Kind::closeRoom: case Kind::keepAlive: return 0;
        case Kind::call: case Kind::stream: return 2;
        default: return std::nullopt;
    }
}

} // namespace

std::size_t RoomServer::rooms() const {
    std::size_t count = 0;
    for (const auto& [version, lobby] : lobbies_) count += lobby.size();
    return count;
}

// Counting the connection itself as heard gives a peer that never sends anything the full idle
// time before Tick drops it.
void RoomServer::Connected(PeerId peer, double now) {
    Peer fresh{std::nullopt, nullptr, {}, now, 0,
               RateLimit(limits_.messagesPerSecond, limits_.messageBurst),
               RateLimit(limits_.requestsPerSecond, limits_.requestBurst),
               RateLimit(limits_.streamsPerSecond, limits_.streamBurst)};
    peers_.insert_or_assign(peer, std::move(fresh));
}

// An unknown id is ignored, so a second report of the same loss does nothing. The room is left
// before the peer is erased, because LeaveRoom works on the Peer, and so that no room keeps the id
// of a peer that is gone.
void RoomServer::Disconnected(PeerId id) {
    const auto found = peers_.find(id);
    if (found == peers_.end()) return;
    if (found->second.room) LeaveRoom(id, found->second, room_wire::LeftReason::asked);
    peers_.erase(found);
}

// With a limit of 3, two violations only drop their frames and the third ends the connection. The
// Peer is then erased, so the reference is dead after this call; callers return at once and must
// not touch it again.
void RoomServer::Violation(PeerId id, Peer& peer, const char* why) {
    ++peer.violations;
    spdlog::warn("peer {}: {} (dropped, {} of {})", id, why, peer.violations, limits_.violationsToDisconnect);
    if (peer.violations < limits_.violationsToDisconnect) return;
    spdlog::warn("peer {}: disconnected for repeated violations", id);
    Disconnected(id);
    out_.Disconnect(id);
}

void RoomServer::Received(PeerId id, std::uint8_t channel, std::span<const std::uint8_t> data, double now) {
    const auto found = peers_.find(id);
    if (found == peers_.end()) return;
    Peer& peer = found->second;
    // Set before any check, so even a frame that is dropped counts as a sign of life for the idle
    // check in Tick.
    peer.lastHeard = now;
    const std::optional<Frame> frame = room_wire::Decode(data);
    if (!frame) return Violation(id, peer, "malformed frame");
    const std::optional<std::size_t> fields = ClientFields(frame->kind);
    if (!fields || frame->fields.size() < *fields) return Violation(id, peer, "unknown frame");
    const bool isStream = frame->kind == Kind::stream;
    // This works both ways: a stream frame must use the stream channel, and no other kind may.
    if (isStream != (channel == room_wire::kStreamChannel)) return Violation(id, peer, "frame on the wrong channel");
    RateLimit& bucket = isStream ? peer.streams : peer.messages;
    if (!bucket.Take(now)) return Violation(id, peer, "over the rate limit");
    // A createRoom frame has already spent a message token here, and that token is not given back
    // when the request bucket is empty.
    if (IsRoomRequest(frame->kind) && !peer.requests.Take(now)) return Violation(id, peer, "too many room requests");
    // From here on every kind but hello has a lobby, which is why Handle and the methods below it
    // dereference peer.lobby without a test.
    if (!peer.lobby && frame->kind != Kind::hello) return Violation(id, peer, "frame before the hello");
    Handle(id, peer, *frame, data);
}

void RoomServer::Handle(PeerId id, Peer& peer, const Frame& frame, std::span<const std::uint8_t> data) {
    switch (frame.kind) {
        case Kind::hello: {
            const std::string* version = room_wire::TextAt(frame, 0);
            // A second hello is a violation, so a peer stays in one lobby for as long as it is
            // connected.
            if (peer.lobby || !version || !room_wire::ValidName(*version))
                return Violation(id, peer, "bad hello");
            peer.lobby = *version;
            Send(id, {Kind::welcome, {*version}});
            // The room list is not sent here but by the next Tick, after the welcome.
            waitingForList_.push_back(id);
            return;
        }
        case Kind::createRoom: {
            const std::string* name = room_wire::TextAt(frame, 0);
            if (!name) return Violation(id, peer, "bad room name");
            // A peer already in a room gets an answer instead of a violation, so this does not
            // bring it closer to being disconnected.
            if (peer.room) return Refuse(id, frame.kind, Refusal::notAllowed);
            return CreateRoom(id, peer, *name);
        }
        case Kind::joinRoom: {
            const std::string* name = room_wire::TextAt(frame, 0);
            if (!name) return Violation(id, peer, "bad room name");
            if (peer.room) return Refuse(id, frame.kind, Refusal::notAllowed);
            Lobby& lobby = lobbies_[*peer.lobby];
            const auto room = lobby.find(*name);
            return JoinRoom(id, peer, room == lobby.end() ? nullptr : room->second.get(), Refusal::notFound);
        }
        case Kind::joinRandom: {
            if (peer.room) return Refuse(id, frame.kind, Refusal::notAllowed);
            // Picks the open room with one player and the lowest creation number: if rooms 3, 5
            // and 8 are open and 3 is full, the peer joins 5. If none fits, oldest stays null and
            // JoinRoom answers noOpenRoom.
            Room* oldest = nullptr;
            for (auto& [name, room] : lobbies_[*peer.lobby])
                if (room->open && room->players.size() == 1 && (!oldest || room->created < oldest->created))
                    oldest = room.get();
            return JoinRoom(id, peer, oldest, Refusal::noOpenRoom);
        }
        case Kind::leaveRoom:
            if (peer.room) LeaveRoom(id, peer, room_wire::LeftReason::asked);
            return;
        case Kind::closeRoom:
            if (!IsMaster(id, peer)) return Violation(id, peer, "close from a non-master");
            // Closing a closed room changes nothing and marks no lobby. Closing takes the room off
            // the list and stops joins, but its players stay in it.
            if (peer.room->open) {
                peer.room->open = false;
                changedLobbies_.insert(peer.room->lobby);
            }
            return;
        case Kind::call: return Relay(id, peer, frame);
        case Kind::createObject: {
            const std::string* name = room_wire::TextAt(frame, 0);
            if (!name) return Violation(id, peer, "bad template");
            return CreateObject(id, peer, *name);
        }
        case Kind::stream: return Stream(id, peer, frame, data);
        case Kind::keepAlive: return;
        default: return Violation(id, peer, "unknown frame");
    }
}

void RoomServer::CreateRoom(PeerId id, Peer& peer, const std::string& asked) {
    Lobby& lobby = lobbies_[*peer.lobby];
    std::string name = asked;
    // With four rooms made so far the first try is "Room5", and if that is taken, "Room6". Only an
    // empty name comes this way; a name the peer chose is refused when taken, not altered.
    if (name.empty()) {
        // A name nobody holds: "Room" and the first free number from the count of rooms made.
        for (std::uint64_t n = roomsCreated_ + 1; name.empty() || lobby.contains(name); ++n)
            name = "Room" + std::to_string(n);
    } else if (!room_wire::ValidName(name)) {
        return Refuse(id, Kind::createRoom, Refusal::badName);
    } else if (lobby.contains(name)) {
        return Refuse(id, Kind::createRoom, Refusal::duplicateName);
    }
    auto room = std::make_unique<Room>();
    room->lobby = *peer.lobby;
    room->name = name;
    room->players = {id};
    room->created = ++roomsCreated_;
    // The pointer must be taken before the room is moved into the lobby. It stays valid there,
    // since only the owner moves and not the Room itself, until LeaveRoom erases the room.
    peer.room = room.get();
    lobby.emplace(name, std::move(room));
    changedLobbies_.insert(*peer.lobby);
    Send(id, {Kind::roomCreated, {name}});
    // The creator gets 1 where JoinRoom sends 0 to a guest; the last field is the number of
    // players.
    Send(id, {Kind::roomJoined, {name, 1, 1}});
}

// Both ways of joining end here; missing is the reason to give when the caller found no room.
void RoomServer::JoinRoom(PeerId id, Peer& peer, Room* room, Refusal missing) {
    if (!room) return Refuse(id, Kind::joinRoom, missing);
    if (!room->open) return Refuse(id, Kind::joinRoom, Refusal::closed);
    if (room->players.size() >= static_cast<std::size_t>(room_wire::kMaxPlayers))
        return Refuse(id, Kind::joinRoom, Refusal::full);
    // The order of players carries meaning: the front one is told of newcomers, and Relay takes
    // the second as the guest to kick. So newcomers go to the end.
    room->players.push_back(id);
    peer.room = room;
    // A name from an earlier room must not match a kick in this one; AskJoinRoom sets it again.
    peer.raceName.clear();
    changedLobbies_.insert(room->lobby);
    const auto players = static_cast<std::int32_t>(room->players.size());
    Send(id, {Kind::roomJoined, {room->name, 0, players}});
    Send(room->players.front(), {Kind::playerJoined, {players}});
}

// The peer must be in a room; callers test that first. The peer is taken out of the players before
// anything is sent, so the loops below reach only those who stay.
void RoomServer::LeaveRoom(PeerId id, Peer& peer, room_wire::LeftReason reason) {
    Room* room = peer.room;
    peer.room = nullptr;
    std::erase(room->players, id);
    for (auto object = room->objects.begin(); object != room->objects.end();) {
        if (object->second.owner != id) {
            ++object;
            continue;
        }
        for (const PeerId other : room->players) Send(other, {Kind::objectDestroyed, {object->first}});
        // erase returns the next object, so the loop steps forward by itself only when it keeps
        // one.
        object = room->objects.erase(object);
    }
    Send(id, {Kind::roomLeft, {static_cast<std::int32_t>(reason)}});
    // The one who stays becomes the master.
    for (const PeerId other : room->players) Send(other, {Kind::playerLeft, {1}});
    changedLobbies_.insert(room->lobby);
    waitingForList_.push_back(id);  // back in the lobby, it missed the changes made meanwhile
    // This destroys the Room, so it has to be the last use of it.
    if (room->players.empty()) lobbies_[room->lobby].erase(room->name);
}

void RoomServer::Relay(PeerId id, Peer& peer, const Frame& frame) {
    const std::string* name = room_wire::TextAt(frame, 0);
    const std::int32_t* target = room_wire::IntAt(frame, 1);
    const CallRule* rule = name ? FindCallRule(*name) : nullptr;
    if (!rule || !target) return Violation(id, peer, "unknown call");
    if (!peer.room) return Violation(id, peer, "call outside a room");
    const bool master = IsMaster(id, peer);
    if ((rule->sender == Role::master && !master) || (rule->sender == Role::guest && master))
        return Violation(id, peer, "call from the wrong role");
    // The sender's target must equal the rule's, and delivery below follows the rule.
    if (*target != static_cast<std::int32_t>(rule->target)) return Violation(id, peer, "call to the wrong target");
    if (!rule->parameters(frame)) return Violation(id, peer, "call with bad parameters");

    Frame delivered{Kind::callDelivered, {*name}};
    // Leaves out the target: name, target and "Ann" arrive as name and "Ann". ClientFields demands
    // two fields of a call, so the start of this range exists.
    delivered.fields.insert(delivered.fields.end(), frame.fields.begin() + 2, frame.fields.end());
    const room_wire::Bytes bytes = room_wire::Encode(delivered);
    Room& room = *peer.room;
    // Target::master has no case of its own: everyone but the sender gets the call, which means
    // the master alone as long as a room has a single guest.
    for (const PeerId other : room.players)
        if (other != id || rule->target == room_wire::Target::all) out_.Send(other, room_wire::kReliableChannel, bytes);

    // The rule's OneName check has proved that field 2 is a text, so std::get cannot throw here.
    if (rule->name == "AskJoinRoom") peer.raceName = std::get<std::string>(frame.fields[2]);
    if (rule->name == "SendKickPlayer" && room.players.size() > 1) {
        // The kick is carried out here too: a guest that ignores it is removed all the same.
        const PeerId guest = room.players[1];
        // The lookup cannot fail, because a peer leaves its room before it is erased. The guest
        // has been sent the call by now and gets roomLeft after it. If the name is not the one it
        // gave in AskJoinRoom, nobody is removed.
        Peer& guestPeer = peers_.at(guest);
        if (guestPeer.raceName == std::get<std::string>(frame.fields[2]))
            LeaveRoom(guest, guestPeer, room_wire::LeftReason::kicked);
    }
}

void RoomServer::CreateObject(PeerId id, Peer& peer, const std::string& templateName) {
    if (!peer.room) return Violation(id, peer, "object outside a room");
    if (!TemplateAllowed(templateName, IsMaster(id, peer))) return Violation(id, peer, "template not allowed");
    Room& room = *peer.room;
    for (const auto& [objectId, object] : room.objects)
        if (object.templateName == templateName) return Violation(id, peer, "second object of a template");
    // One counter serves all rooms, so objects in different rooms do not share a number.
    const std::int32_t objectId = nextObject_++;
    room.objects.emplace(objectId, Object{id, templateName});
    // The creator is told as well, with 1 in the last field to mark the object as its own; the
    // others get 0.
    for (const PeerId other : room.players)
        Send(other, {Kind::objectCreated, {objectId, templateName, other == id ? 1 : 0}});
}

void RoomServer::Stream(PeerId id, Peer& peer, const Frame& frame, std::span<const std::uint8_t> data) {
    const std::int32_t* objectId = room_wire::IntAt(frame, 0);
    const room_wire::Bytes* picture = room_wire::BytesAt(frame, 1);
    // ClientFields only asks for two fields or more, so the exact count is checked here.
    if (!objectId || !picture || frame.fields.size() != 2 || picture->size() > room_wire::kMaxStreamFrame)
        return Violation(id, peer, "bad stream frame");
    if (!peer.room) return Violation(id, peer, "stream outside a room");
    const auto object = peer.room->objects.find(*objectId);
    // Looking only in the sender's own room and comparing the owner keeps a peer from streaming
    // into another room or as another player.
    if (object == peer.room->objects.end() || object->second.owner != id)
        return Violation(id, peer, "stream from a non-owner");
    // The frame decoded to exactly these fields, so its bytes are what encoding it again would give.
    for (const PeerId other : peer.room->players)
        if (other != id) out_.Send(other, room_wire::kStreamChannel, data);
}

void RoomServer::Refuse(PeerId id, Kind request, Refusal reason) {
    Send(id, {Kind::refused, {static_cast<std::int32_t>(request), static_cast<std::int32_t>(reason)}});
}

// Encodes anew for each call; Relay and SendRoomLists, which send the same bytes to several peers,
// encode once and use out_ directly.
void RoomServer::Send(PeerId id, Frame frame, std::uint8_t channel) { out_.Send(id, channel, room_wire::Encode(frame)); }

room_wire::Bytes RoomServer::RoomList(const std::string& lobbyName) {
    // Field 0 holds the place of the count, which is known only after the loop. Each room adds
    // three fields, so two rooms make seven in all. Full rooms are listed too, closed ones are
    // not.
    Frame list{Kind::roomList, {0}};
    std::int32_t count = 0;
    for (const auto& [name, room] : lobbies_[lobbyName]) {
        if (!room->open || count == static_cast<std::int32_t>(room_wire::kMaxListedRooms)) continue;
        list.fields.insert(list.fields.end(), {name, static_cast<std::int32_t>(room->players.size()),
                                               room_wire::kMaxPlayers});
        ++count;
    }
    list.fields[0] = count;
    return room_wire::Encode(list);
}

void RoomServer::SendRoomLists() {
    // A lobby's waiting peers hear its list again only when the list itself changed (a crowd
    // arriving in a lobby would otherwise have every newcomer resend it to all the others);
    // a peer that arrives or comes back from a room gets it on its own.
    std::set<std::string> broadcast;
    for (const std::string& lobby : changedLobbies_) {
        room_wire::Bytes bytes = RoomList(lobby);
        room_wire::Bytes& sent = sentLists_[lobby];
        // A room made and left again between two ticks marks its lobby but leaves the list as it
        // was, so nothing is sent.
        if (bytes == sent) continue;
        sent = std::move(bytes);
        broadcast.insert(lobby);
        for (const auto& [id, peer] : peers_)
            if (peer.lobby == lobby && !peer.room) out_.Send(id, room_wire::kReliableChannel, sent);
    }
    changedLobbies_.clear();
    for (const PeerId id : waitingForList_) {
        const auto found = peers_.find(id);
        // Since it was queued the peer may have disconnected or entered a room; in a room it needs
        // no list, and leaving queues it again.
        if (found == peers_.end() || found->second.room || !found->second.lobby) continue;
        const std::string& lobby = *found->second.lobby;
        if (broadcast.contains(lobby)) continue;
        room_wire::Bytes& sent = sentLists_[lobby];
        // An empty entry means that no list was built for this lobby yet. Any other entry is
        // current, because the loop above has just refreshed every lobby that changed.
        if (sent.empty()) sent = RoomList(lobby);
        out_.Send(id, room_wire::kReliableChannel, sent);
    }
    waitingForList_.clear();
}

void RoomServer::Tick(double now) {
    // Peers are scanned at most four times a second, so an idle one may stay up to about a quarter
    // second longer; the lists go out on every tick.
    if (now - lastIdleCheck_ >= 0.25) {
        lastIdleCheck_ = now;
        // The ids are collected first because Disconnected erases from peers_, which must not
        // happen while the loop walks it.
        std::vector<PeerId> idle;
        for (const auto& [id, peer] : peers_)
            if (now - peer.lastHeard > limits_.idleSeconds) idle.push_back(id);
        for (const PeerId id : idle) {
            spdlog::info("peer {}: idle for {} s, disconnected", id, limits_.idleSeconds);
            Disconnected(id);
            out_.Disconnect(id);
        }
    }
    // Runs after the idle check, so rooms that idle peers have just left are already right in the
    // lists of this tick.
    SendRoomLists();
}

} // namespace room_server
