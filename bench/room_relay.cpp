// bench_room_relay [pairs] [seconds]: a room-server process on loopback and `pairs` pairs of
// clients (default 500), each client streaming 10 live-view frames a second (1 KiB) to its
// opponent through the server. Prints the relay latency (median, p99: send to receipt, same
// clock), the server's CPU use while streaming, and how long the server and the bench were
// ready to run but waited for a CPU: on a busy machine that wait is in the latency too (the
// clients' loop spins, so the kernel takes the CPU from it first, and every frame in flight
// waits out its stalls).
#include <enet/enet.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "server/room/wire/RoomWire.h"

namespace {

using room_wire::Frame;
using room_wire::Kind;
using Clock = std::chrono::steady_clock;

struct Client {
    ENetPeer* peer = nullptr;
    bool master = false, welcomed = false, roomReady = false;  // roomReady: the master's room exists
    int object = 0;  // its own stream object
    double nextFrame = 0;
};

double Now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

// CPU seconds the process has used (user + system).
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    std::vector<std::string> fields;
    while (in >> field) fields.push_back(field);
    if (fields.size() < 15) return 0;
    return (std::stod(fields[13]) + std::stod(fields[14])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Seconds the process has been ready to run while waiting for a CPU (the kernel's schedstat).
double RunQueueSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    double running = 0, waiting = 0;
    in >> running >> waiting;
    return waiting / 1e9;
}

void Send(Client& c, const Frame& frame, std::uint8_t channel = room_wire::kReliableChannel) {
    const room_wire::Bytes bytes = room_wire::Encode(frame);
    enet_peer_send(c.peer, channel,
                   enet_packet_create(bytes.data(), bytes.size(), channel == 0 ? ENET_PACKET_FLAG_RELIABLE : 0));
}

} // namespace

int main(int argc, char** argv) {
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 500;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10;
    const int port = 20000 + getpid() % 20000;
    const std::string server = std::string(argv[0]).substr(0, std::string(argv[0]).rfind('/') + 1) + "room-server";
    const std::string listen = "127.0.0.1:" + std::to_string(port);
    const pid_t child = fork();
    if (child == 0) {
        if (!std::freopen("/tmp/bench_room_server.log", "w", stdout) || dup2(1, 2) < 0) _exit(127);
        execl(server.c_str(), server.c_str(), "--listen", listen.c_str(), "--max-peers", "4000", static_cast<char*>(nullptr));
        _exit(127);
    }
    usleep(300000);

    ENetHost* host = enet_host_create(nullptr, 2 * pairs, room_wire::kChannels, 0, 0);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(port);
    std::vector<Client> clients(2 * pairs);
    for (std::size_t i = 0; i < clients.size(); ++i) clients[i].master = i % 2 == 0;
    std::size_t connecting = 0;  // clients connect in batches: a burst of handshakes overflows the sockets
    double nextBatch = 0;

    std::vector<double> latencies;
    bool streaming = false;
    double streamStart = 0, cpuStart = 0, serverWaitStart = 0, benchWaitStart = 0, setUpLimit = Now() + 30;
    int ready = 0;
    for (;;) {
        const double now = Now();
        if (connecting < clients.size() && now >= nextBatch) {
            nextBatch = now + 0.05;
            for (std::size_t end = std::min(clients.size(), connecting + 20); connecting < end; ++connecting) {
                clients[connecting].peer = enet_host_connect(host, &address, room_wire::kChannels, 0);
                clients[connecting].peer->data = &clients[connecting];
            }
        }
        if (!streaming && ready == static_cast<int>(clients.size())) {
            streaming = true;
            streamStart = now;
            cpuStart = CpuSeconds(child);
            serverWaitStart = RunQueueSeconds(child);
            benchWaitStart = RunQueueSeconds(getpid());
            for (std::size_t i = 0; i < clients.size(); ++i) clients[i].nextFrame = now + 0.1 * i / clients.size();
        }
        if (streaming && now - streamStart >= seconds) break;
        if (!streaming && now > setUpLimit) {
            std::fprintf(stderr, "only %d of %zu clients got ready\n", ready, clients.size());
            kill(child, SIGTERM);
            return 1;
        }
        if (streaming) {
            for (Client& c : clients) {
                if (now < c.nextFrame) continue;
                c.nextFrame += 0.1;
                room_wire::Bytes data(1024, 0x5A);
                std::memcpy(data.data(), &now, sizeof now);
                Send(c, {Kind::stream, {c.object, std::move(data)}}, room_wire::kStreamChannel);
            }
        }
        ENetEvent event;
        int got = enet_host_service(host, &event, 0);
        for (; got > 0; got = enet_host_check_events(host, &event)) {
            Client& c = *static_cast<Client*>(event.peer->data);
            const std::size_t index = static_cast<std::size_t>(&c - clients.data());
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                Send(c, {Kind::hello, {std::string("bench")}});
                continue;
            }
            if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            const auto frame = room_wire::Decode({event.packet->data, event.packet->dataLength});
            const double at = Now();
            enet_packet_destroy(event.packet);
            if (!frame) continue;
            const std::string room = "B" + std::to_string(index / 2);
            switch (frame->kind) {
                case Kind::welcome:
                    c.welcomed = true;
                    if (c.master) Send(c, {Kind::createRoom, {room}});
                    else if (c.roomReady) Send(c, {Kind::joinRoom, {room}});
                    break;
                case Kind::roomJoined:
                    if (!c.master) Send(c, {Kind::createObject, {std::string("PreSyncClient")}});
                    break;
                case Kind::playerJoined: Send(c, {Kind::createObject, {std::string("PreSyncServer")}}); break;
                case Kind::roomCreated: {
                    Client& guest = clients[index + 1];
                    guest.roomReady = true;
                    if (guest.welcomed) Send(guest, {Kind::joinRoom, {room}});
                    break;
                }
                case Kind::objectCreated:
                    if (*room_wire::IntAt(*frame, 2) == 1) {
                        c.object = *room_wire::IntAt(*frame, 0);
                        ++ready;
                    }
                    break;
                case Kind::stream: {
                    double sent = 0;
                    std::memcpy(&sent, room_wire::BytesAt(*frame, 1)->data(), sizeof sent);
                    if (streaming) latencies.push_back(at - sent);
                    break;
                }
                default: break;
            }
        }
        enet_host_flush(host);
    }
    const double cpu = CpuSeconds(child) - cpuStart;
    const double serverWait = RunQueueSeconds(child) - serverWaitStart;
    const double benchWait = RunQueueSeconds(getpid()) - benchWaitStart;
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    enet_host_destroy(host);
    if (latencies.empty()) {
        std::fprintf(stderr, "no frame was relayed\n");
        return 1;
    }
    std::sort(latencies.begin(), latencies.end());
    const auto percentile = [&](double p) { return 1000 * latencies[static_cast<std::size_t>(p * (latencies.size() - 1))]; };
    const double expected = 2.0 * pairs * 10 * seconds;
    std::printf("room relay: %d pairs, %.0f s, %zu of %.0f frames relayed (%.1f%%)\n", pairs, seconds, latencies.size(),
                expected, 100 * latencies.size() / expected);
    std::printf("relay latency: median %.3f ms, p99 %.3f ms\n", percentile(0.5), percentile(0.99));
    std::printf("server CPU: %.1f%% of one core\n", 100 * cpu / seconds);
    std::printf("waiting for a CPU while ready: server %.0f ms, bench %.0f ms\n", 1000 * serverWait, 1000 * benchWait);
    return 0;
}
