#include "server/room/RoomHost.h"

#include <enet/enet.h>
#include <spdlog/spdlog.h>

#include <chrono>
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
    void Send(PeerId id, std::uint8_t channel, const room_wire::Bytes& frame) override {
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

PeerId IdOf(const ENetPeer* peer) { return static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(peer->data)); }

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
    host->maximumWaitingData = 4 * room_wire::kMaxFrame;
    spdlog::info("room server listening on {}:{}", options.host, options.port);

    EnetOutbox out;
    RoomServer server(out, options.limits);
    PeerId nextPeer = 1;
    while (!stop.load()) {
        ENetEvent event;
        int got = enet_host_service(host, &event, 5);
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
        // What the events queued goes out at the start of the next service call, before it
        // reads or waits: a flush here would walk every peer slot once more for nothing.
        server.Tick(Seconds());
    }
    spdlog::info("room server stopping: {} peers, {} rooms", server.peers(), server.rooms());
    enet_host_destroy(host);
    enet_deinitialize();
    return 0;
}

} // namespace room_server
