// bench_room_relay [pairs] [seconds] [rounds] [room-server...]: a room-server process on
// loopback and `pairs` pairs of clients (default 500), each client streaming 10 live-view
// frames a second (1 KiB) to its opponent through the server, for `seconds` (default 10).
// Each run prints the relay latency (median, p99: from the send to the frame's arrival in the
// client's socket, by the kernel's receive stamp; and the p99 to the bench's reading it), the
// server's CPU (share of one core and per relayed frame), the bench's own CPU, and how long each
// was ready to run but waited for a CPU: on a busy machine the server's wait is in the latency.
// Given servers (default: the room-server beside the bench), each round runs each of them once,
// in turn, so two builds meet the same load; with more than one run a summary follows.
//
// The clients send as independent devices would: each frame leaves at its own time, spread
// evenly over the 0.1 s, never when the bench wakes for a received frame (that would line the
// frames up with the server's turns). They live in one thread, in small groups of one network
// host each, so a frame's send walks only its group, and between frames the bench sleeps. The
// bench asks for the same short scheduler slices as the server.
#include <enet/enet.h>
#include <linux/sockios.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/room/ShortSlices.h"
#include "server/room/wire/RoomWire.h"

namespace {

using room_wire::Frame;
using room_wire::Kind;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kStreamBytes = 1024;
constexpr double kFrameInterval = 0.1;
constexpr std::size_t kClientsPerHost = 50;
constexpr double kServiceInterval = 0.005;  // every host is serviced at least this often

double Now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

// The wall clock, which the kernel's receive stamps use: frames carry their send time in it.
double WallNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// When each frame reached its client's socket (the kernel's receive stamp), by the send time it
// carries at the start of its data, which is the end of the datagram. The network library hands
// every datagram it reads to this hook; a frame that shared its datagram is not found here, and
// counts from when the bench read it.
std::unordered_map<double, double> arrivals;

int NoteArrival(ENetHost* host, ENetEvent*) {
    timespec stamp{};
    if (host->receivedDataLength < kStreamBytes || ioctl(host->socket, SIOCGSTAMPNS, &stamp) != 0) return 0;
    double sent = 0;
    std::memcpy(&sent, host->receivedData + host->receivedDataLength - kStreamBytes, sizeof sent);
    arrivals[sent] = static_cast<double>(stamp.tv_sec) + 1e-9 * static_cast<double>(stamp.tv_nsec);
    return 0;  // the library goes on with the datagram as usual
}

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

// Per-process figures taken when streaming starts and ends.
struct ProcessSample {
    double serverCpu = 0, benchCpu = 0, serverWait = 0, benchWait = 0;
    static ProcessSample Take(pid_t server) {
        return {CpuSeconds(server), CpuSeconds(getpid()), RunQueueSeconds(server), RunQueueSeconds(getpid())};
    }
};

struct RunFigures {
    double median = 0, p99 = 0;  // ms, to the client's socket
    double readP99 = 0;          // ms, to the bench's reading it
    double relayedShare = 0;
    double serverCpu = 0, benchCpu = 0;    // share of one core
    double serverUsPerFrame = 0;           // server CPU per relayed frame
    double serverWait = 0, benchWait = 0;  // s in the run queue
};

struct Client {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool master = false, welcomed = false, roomReady = false;  // roomReady: the master's room exists
    room_wire::Bytes streamFrame;  // its encoded stream frame; the send time goes in its data's first bytes
    double nextFrame = 0;
};

void SendBytes(Client& c, const room_wire::Bytes& bytes, std::uint8_t channel) {
    enet_peer_send(c.peer, channel,
                   enet_packet_create(bytes.data(), bytes.size(), channel == 0 ? ENET_PACKET_FLAG_RELIABLE : 0));
}

void Send(Client& c, const Frame& frame) { SendBytes(c, room_wire::Encode(frame), room_wire::kReliableChannel); }

pid_t StartServer(const std::string& server, const std::string& listen) {
    std::fflush(stdout);  // the child must not write the parent's buffered lines again
    const pid_t child = fork();
    if (child == 0) {
        if (!std::freopen("/tmp/bench_room_server.log", "w", stdout) || dup2(1, 2) < 0) _exit(127);
        execl(server.c_str(), server.c_str(), "--listen", listen.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    usleep(300000);
    return child;
}

class RelayRun {
public:
    RelayRun(const std::string& server, int pairs) : clients_(2 * static_cast<std::size_t>(pairs)) {
        const int port = 20000 + (getpid() + static_cast<int>(Now() * 7)) % 20000;
        server_ = StartServer(server, "127.0.0.1:" + std::to_string(port));
        arrivals.clear();
        enet_address_set_host_ip(&address_, "127.0.0.1");
        address_.port = static_cast<enet_uint16>(port);
        for (std::size_t i = 0; i < clients_.size(); i += kClientsPerHost) {
            hosts_.push_back(enet_host_create(nullptr, kClientsPerHost, room_wire::kChannels, 0, 0));
            hosts_.back()->intercept = NoteArrival;
            timespec stamp{};  // the first ask turns the socket's receive stamps on
            ioctl(hosts_.back()->socket, SIOCGSTAMPNS, &stamp);
            epoll_event readable{EPOLLIN, {.u64 = hosts_.size() - 1}};
            epoll_ctl(readable_, EPOLL_CTL_ADD, hosts_.back()->socket, &readable);
        }
        for (std::size_t i = 0; i < clients_.size(); ++i) {
            clients_[i].master = i % 2 == 0;
            clients_[i].host = hosts_[i / kClientsPerHost];
        }
    }
    ~RelayRun() {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
        for (ENetHost* host : hosts_) enet_host_destroy(host);
        close(readable_);
    }
    RelayRun(const RelayRun&) = delete;
    RelayRun& operator=(const RelayRun&) = delete;

    // Connects every client and makes the rooms and stream objects; false when it takes too long.
    bool SetUp() {
        const double limit = Now() + 30;
        std::size_t connecting = 0;  // in batches: a burst of handshakes overflows the sockets
        for (double nextBatch = 0; ready_ < clients_.size(); Wait(Now() + 0.001)) {
            const double now = Now();
            if (now > limit) {
                std::fprintf(stderr, "only %zu of %zu clients got ready\n", ready_, clients_.size());
                return false;
            }
            if (connecting < clients_.size() && now >= nextBatch) {
                nextBatch = now + 0.05;
                for (std::size_t end = std::min(clients_.size(), connecting + 20); connecting < end; ++connecting) {
                    Client& c = clients_[connecting];
                    c.peer = enet_host_connect(c.host, &address_, room_wire::kChannels, 0);
                    c.peer->data = &c;
                }
            }
        }
        return true;
    }

    std::optional<RunFigures> Stream(double seconds) {
        const double start = Now();
        for (std::size_t i = 0; i < clients_.size(); ++i)
            clients_[i].nextFrame = start + kFrameInterval * static_cast<double>(i) / static_cast<double>(clients_.size());
        latencies_.reserve(static_cast<std::size_t>(clients_.size() * seconds / kFrameInterval));
        streaming_ = true;
        const ProcessSample before = ProcessSample::Take(server_);
        // The clients' frames fall due in index order, one after another, each 0.1 s later than the last.
        for (std::size_t next = 0; Now() - start < seconds; Wait(clients_[next].nextFrame)) {
            for (Client* c = &clients_[next]; Now() >= c->nextFrame; c = &clients_[next]) {
                c->nextFrame += kFrameInterval;
                const double sent = WallNow();
                std::memcpy(c->streamFrame.data() + c->streamFrame.size() - kStreamBytes, &sent, sizeof sent);
                SendBytes(*c, c->streamFrame, room_wire::kStreamChannel);
                enet_host_flush(c->host);
                next = (next + 1) % clients_.size();
            }
        }
        const ProcessSample after = ProcessSample::Take(server_);
        if (latencies_.empty()) {
            std::fprintf(stderr, "no frame was relayed\n");
            return std::nullopt;
        }
        std::sort(latencies_.begin(), latencies_.end());
        std::sort(readLatencies_.begin(), readLatencies_.end());
        const auto percentile = [](const std::vector<double>& sorted, double p) {
            return 1000 * sorted[static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1))];
        };
        const double serverCpu = after.serverCpu - before.serverCpu;
        RunFigures figures;
        figures.median = percentile(latencies_, 0.5);
        figures.p99 = percentile(latencies_, 0.99);
        figures.readP99 = percentile(readLatencies_, 0.99);
        figures.relayedShare = static_cast<double>(latencies_.size()) / (clients_.size() * seconds / kFrameInterval);
        figures.serverCpu = serverCpu / seconds;
        figures.benchCpu = (after.benchCpu - before.benchCpu) / seconds;
        figures.serverUsPerFrame = 1e6 * serverCpu / static_cast<double>(latencies_.size());
        figures.serverWait = after.serverWait - before.serverWait;
        figures.benchWait = after.benchWait - before.benchWait;
        return figures;
    }

private:
    // Sleeps until a datagram arrives or `until`, then services the hosts that have one (and
    // every host once in a while, for the network library's own timers).
    void Wait(double until) {
        const auto nanoseconds = std::max(0L, static_cast<long>((until - Now()) * 1e9));
        const timespec timeout{nanoseconds / 1'000'000'000, nanoseconds % 1'000'000'000};
        std::array<epoll_event, 64> events;
        const int count = epoll_pwait2(readable_, events.data(), events.size(), &timeout, nullptr);
        const double now = Now();
        if (now >= nextServiceAll_) {
            nextServiceAll_ = now + kServiceInterval;
            for (ENetHost* host : hosts_) Service(host);
            return;
        }
        for (int e = 0; e < count; ++e) Service(hosts_[events[static_cast<std::size_t>(e)].data.u64]);
    }

    void Service(ENetHost* host) {
        ENetEvent event;
        for (int got = enet_host_service(host, &event, 0); got > 0; got = enet_host_check_events(host, &event)) {
            Client& c = *static_cast<Client*>(event.peer->data);
            if (event.type == ENET_EVENT_TYPE_CONNECT) Send(c, {Kind::hello, {std::string("bench")}});
            if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            const double at = WallNow();
            const auto frame = room_wire::Decode({event.packet->data, event.packet->dataLength});
            enet_packet_destroy(event.packet);
            if (frame) Received(c, *frame, at);
        }
    }

    void Received(Client& c, const Frame& frame, double at) {
        const std::size_t index = static_cast<std::size_t>(&c - clients_.data());
        const auto room = [&] { return "B" + std::to_string(index / 2); };
        switch (frame.kind) {
            case Kind::stream: {
                double sent = 0;
                std::memcpy(&sent, room_wire::BytesAt(frame, 1)->data(), sizeof sent);
                const auto arrival = arrivals.find(sent);
                if (streaming_) {
                    latencies_.push_back((arrival == arrivals.end() ? at : arrival->second) - sent);
                    readLatencies_.push_back(at - sent);
                }
                if (arrival != arrivals.end()) arrivals.erase(arrival);
                break;
            }
            case Kind::welcome:
                c.welcomed = true;
                if (c.master) Send(c, {Kind::createRoom, {room()}});
                else if (c.roomReady) Send(c, {Kind::joinRoom, {room()}});
                break;
            case Kind::roomJoined:
                if (!c.master) Send(c, {Kind::createObject, {std::string("PreSyncClient")}});
                break;
            case Kind::playerJoined: Send(c, {Kind::createObject, {std::string("PreSyncServer")}}); break;
            case Kind::roomCreated: {
                Client& guest = clients_[index + 1];
                guest.roomReady = true;
                if (guest.welcomed) Send(guest, {Kind::joinRoom, {room()}});
                break;
            }
            case Kind::objectCreated:
                if (*room_wire::IntAt(frame, 2) == 1) {
                    c.streamFrame = room_wire::Encode(
                        {Kind::stream, {*room_wire::IntAt(frame, 0), room_wire::Bytes(kStreamBytes, 0x5A)}});
                    ++ready_;
                }
                break;
            default: break;
        }
    }

    pid_t server_ = 0;
    ENetAddress address_{};
    std::vector<ENetHost*> hosts_;
    const int readable_ = epoll_create1(0);  // the hosts' sockets; an event's data is the host's index
    std::vector<Client> clients_;
    std::size_t ready_ = 0;
    bool streaming_ = false;
    std::vector<double> latencies_, readLatencies_;  // to the socket, and to the bench's reading
    double nextServiceAll_ = 0;
};

void Print(const std::string& label, const RunFigures& f) {
    std::printf("%s: relayed %.1f%%, latency median %.3f ms p99 %.3f ms (read by the bench: p99 %.3f ms), server "
                "%.1f%% of a core (%.1f us a frame), bench %.1f%%, waited for a CPU: server %.0f ms bench %.0f ms\n",
                label.c_str(), 100 * f.relayedShare, f.median, f.p99, f.readP99, 100 * f.serverCpu, f.serverUsPerFrame,
                100 * f.benchCpu, 1000 * f.serverWait, 1000 * f.benchWait);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
    std::vector<std::string> servers(argv + std::min(argc, 4), argv + argc);
    if (servers.empty())
        servers.push_back(std::string(argv[0]).substr(0, std::string(argv[0]).rfind('/') + 1) + "room-server");
    if (enet_initialize() != 0) return 1;
    prctl(PR_SET_TIMERSLACK, 1UL);  // frames leave at their times, not up to 50 us later
    // The bench stands in for a thousand devices: its own waits for a CPU are not the relay's.
    room_server::AskForShortSlices(std::chrono::microseconds(500));
    std::printf("room relay: %d pairs, %.0f s a run, %d round(s)\n", pairs, seconds, rounds);
    std::vector<std::vector<RunFigures>> runs(servers.size());
    for (int round = 1; round <= rounds; ++round) {
        for (std::size_t s = 0; s < servers.size(); ++s) {
            RelayRun run(servers[s], pairs);
            const std::optional<RunFigures> figures = run.SetUp() ? run.Stream(seconds) : std::nullopt;
            if (!figures) return 1;
            runs[s].push_back(*figures);
            Print("round " + std::to_string(round) + " " + servers[s], *figures);
        }
    }
    if (rounds == 1 && servers.size() == 1) return 0;
    for (std::size_t s = 0; s < servers.size(); ++s) {
        const auto median = [&](double RunFigures::*field) {
            std::vector<double> values;
            for (const RunFigures& run : runs[s]) values.push_back(run.*field);
            return Median(values);
        };
        std::printf("median of %zu runs, %s: latency median %.3f ms p99 %.3f ms (read by the bench: p99 %.3f ms), "
                    "server %.1f%% of a core (%.1f us a frame), waited for a CPU: server %.0f ms\n",
                    runs[s].size(), servers[s].c_str(), median(&RunFigures::median), median(&RunFigures::p99),
                    median(&RunFigures::readP99),
                    100 * median(&RunFigures::serverCpu), median(&RunFigures::serverUsPerFrame),
                    1000 * median(&RunFigures::serverWait));
    }
    return 0;
}
