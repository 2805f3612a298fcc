#include "server/room/RoomHost.h"

#include <enet/enet.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <unordered_map>

namespace room_server {
namespace {

double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

class EnetOutbox final : public Outbox {
public:
    void Add(PeerId id, ENetPeer* peer) { peers_[id] = peer; }
    void Forget(PeerId id) { peers_.erase(id); }
    void Send(PeerId id, std::uint8_t channel, std::span<const std::uint8_t> frame) override {
        const auto found = peers_.find(id);
        if (found == peers_.end()) return;
        const enet_uint32 flags =
            channel == room_wire::kReliableChannel ? static_cast<enet_uint32>(ENET_PACKET_FLAG_RELIABLE) : 0u;
        ENetPacket* packet = enet_packet_create(frame.data(), frame.size(), flags);
        if (enet_peer_send(found->second, channel, packet) != 0) enet_packet_destroy(packet);
    }
    void Disconnect(PeerId id) override {
        const auto found = peers_.find(id);
        if (found == peers_.end()) return;
        found->second->data = nullptr;
        enet_peer_disconnect_now(found->second, 0);
        peers_.erase(found);
    }

private:
    std::unordered_map<PeerId, ENetPeer*> peers_;
};

// ENet walks every peer slot of a host on each service call and flush, in use or not, and
// gives a new connection the lowest free slot. So the host is shown only the slots up to the
// highest one in use and kSpareSlots free ones above it; the slots left out are always free,
// and the window is fitted once a turn, before the spare ones can run out (one service call
// reads at most 256 datagrams, so at most 256 connections can begin in a turn).
class PeerSlotWindow {
public:
    explicit PeerSlotWindow(ENetHost& host) : host_(host), capacity_(host.peerCount) { Fit(); }
    ~PeerSlotWindow() { host_.peerCount = capacity_; }  // the host resets and frees all of them
    PeerSlotWindow(const PeerSlotWindow&) = delete;
    PeerSlotWindow& operator=(const PeerSlotWindow&) = delete;

    void Fit() {
        std::size_t used = host_.peerCount;
        while (used > 0 && host_.peers[used - 1].state == ENET_PEER_STATE_DISCONNECTED) --used;
        host_.peerCount = std::min(capacity_, used + kSpareSlots);
    }

private:
    static constexpr std::size_t kSpareSlots = 256;
    ENetHost& host_;
    const std::size_t capacity_;
};

PeerId IdOf(const ENetPeer* peer) { return static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(peer->data)); }

// The event loop, until `stop` is set.
void Serve(ENetHost* host, const HostOptions& options, const std::atomic<bool>& stop) {
    EnetOutbox out;
    RoomServer server(out, options.limits);
    PeerSlotWindow slots(*host);
    PeerId nextPeer = 1;
    while (!stop.load()) {
        ENetEvent event;
        int got = enet_host_service(host, &event, 5);
        const auto turnStart = std::chrono::steady_clock::now();
        while (got > 0) {
            const double now = Seconds();
            switch (event.type) {
                case ENET_EVENT_TYPE_CONNECT: {
                    const PeerId id = nextPeer++;
                    event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
                    enet_peer_timeout(event.peer, 0, options.peerTimeoutMs, options.peerTimeoutMs);
                    // ENet drops unreliable packets for as long as a round trip has grown, a
                    // guess at congestion that a jittery link makes often (one live-view frame
                    // in 32 for half a second after one late answer). The game paces the view
                    // itself (it stops above 500 ms), so the throttle never backs off. This
                    // also tells the client, which does the same for its sending.
                    enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                                 ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
                    out.Add(id, event.peer);
                    server.Connected(id, now);
                    break;
                }
                case ENET_EVENT_TYPE_RECEIVE:
                    if (event.peer->data)
                        server.Received(IdOf(event.peer), event.channelID, {event.packet->data, event.packet->dataLength}, now);
                    enet_packet_destroy(event.packet);
                    break;
                case ENET_EVENT_TYPE_DISCONNECT:
                    if (event.peer->data) {
                        const PeerId id = IdOf(event.peer);
                        out.Forget(id);
                        server.Disconnected(id);
                        event.peer->data = nullptr;
                    }
                    break;
                case ENET_EVENT_TYPE_NONE: break;
            }
            got = enet_host_check_events(host, &event);
        }
        if (got < 0) spdlog::warn("the network library reported an error while serving");
        server.Tick(Seconds());
        // Every service call and flush walks the peer slots, so a busy server that woke for
        // each datagram would spend most of its time walking. It sends what the turn queued
        // at once and then takes the datagrams that arrived in the rest of the turn together.
        enet_host_flush(host);
        slots.Fit();
        std::this_thread::sleep_until(turnStart + options.turn);
    }
    spdlog::info("room server stopping: {} peers, {} rooms", server.peers(), server.rooms());
}

} // namespace

int RunRoomHost(const HostOptions& options, const std::atomic<bool>& stop) {
    if (enet_initialize() != 0) {
        spdlog::error("the network library cannot start");
        return 1;
    }
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, options.host.c_str()) != 0) {
        spdlog::error("{} is not an IPv4 address", options.host);
        return 1;
    }
    address.port = options.port;
    ENetHost* host = enet_host_create(&address, options.maxPeers, room_wire::kChannels, 0, 0);
    if (!host) {
        spdlog::error("cannot listen on {}:{}", options.host, options.port);
        return 1;
    }
    host->maximumPacketSize = room_wire::kMaxFrame;
    // The loop reads once a turn, so the socket holds what arrives in between: room for bursts
    // from many peers at once (a picture alone is about 50 datagrams). The kernel caps the size.
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, 4 * 1024 * 1024);
    host->maximumWaitingData = 4 * room_wire::kMaxFrame;
    spdlog::info("room server listening on {}:{}", options.host, options.port);

    Serve(host, options, stop);
    enet_host_destroy(host);
    enet_deinitialize();
    return 0;
}

} // namespace room_server
