/*
 * Speaks the room protocol to a real server over ENet, from the test's own thread. Frames are sent
 * at once, but incoming packets are read only while a method pumps the connection; decoded frames
 * then queue until a wait takes them in order of arrival. A disconnect is noticed in the same
 * pump, so the connection state is as fresh as the last one. The server wrapper starts the binary
 * on a free port and probes it with short-lived peers until one connects. ENet's global
 * initialisation is left to the program.
 */
#pragma once
// A bare room-server client for the server's tests: it sends whatever frames (or bytes) a
// test asks for, honest or not, and waits for the frames the server sends back.
#include <enet/enet.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>

#include "server/room/wire/RoomWire.h"
#include "tests/support/ChildProcess.h"

namespace room_test {

using room_wire::Frame;
using room_wire::Kind;

class RoomPeer {
public:
    // Blocks for up to 3 s, because the handshake advances only while the host is serviced. A
    // failure does not throw: ask connected() afterwards.
    explicit RoomPeer(unsigned short port) {
        host_ = enet_host_create(nullptr, 1, room_wire::kChannels, 0, 0);
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        peer_ = enet_host_connect(host_, &address, room_wire::kChannels, 0);
        ENetEvent event;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!connected_ && std::chrono::steady_clock::now() < end)
            if (enet_host_service(host_, &event, 10) > 0 && event.type == ENET_EVENT_TYPE_CONNECT) connected_ = true;
    }
    ~RoomPeer() {
        // Sends the notice immediately; an ordinary disconnect needs further servicing, and the
        // host is destroyed on the next line.
        if (peer_ && connected_) enet_peer_disconnect_now(peer_, 0);
        enet_host_destroy(host_);
    }
    // A copy would destroy the same ENet host twice.
    RoomPeer(const RoomPeer&) = delete;
    RoomPeer& operator=(const RoomPeer&) = delete;

    bool connected() {
        // Takes in what has already arrived, without waiting, so that a disconnect by the server
        // shows.
        Pump(0);
        return connected_;
    }
    void SendBytes(const room_wire::Bytes& bytes, std::uint8_t channel = room_wire::kReliableChannel) {
        const enet_uint32 flags = channel == room_wire::kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
        // ENet copies the bytes into the packet, so the caller's buffer may go after this call.
        enet_peer_send(peer_, channel, enet_packet_create(bytes.data(), bytes.size(), flags));
        // Without the flush the packet would stay queued until the next pump.
        enet_host_flush(host_);
    }
    void Send(const Frame& frame, std::uint8_t channel = room_wire::kReliableChannel) {
        SendBytes(room_wire::Encode(frame), channel);
    }
    void Hello(const std::string& version = "v1.0") {
        Send({Kind::hello, {version}});
        // The result is dropped: if no welcome comes, this returns after Next's 2 s without a
        // failure.
        Next(Kind::welcome);
    }
    void Call(const std::string& name, room_wire::Target target, std::vector<room_wire::Value> parameters = {}) {
        // The target travels as a plain integer after the name, and the parameters follow: two of
        // them make four fields.
        Frame call{Kind::call, {name, static_cast<std::int32_t>(target)}};
        call.fields.insert(call.fields.end(), parameters.begin(), parameters.end());
        Send(call);
    }
    // The next frame of `kind` (frames of other kinds before it are passed over).
    std::optional<Frame> Next(Kind kind, std::chrono::milliseconds limit = std::chrono::milliseconds(2000)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            // The queue is searched before the clock is read, so a frame already received is found
            // even with a limit of zero. Frames passed over are gone for later calls too.
            while (!received_.empty()) {
                Frame frame = std::move(received_.front());
                received_.pop_front();
                if (frame.kind == kind) return frame;
            }
            if (std::chrono::steady_clock::now() >= end) return std::nullopt;
            Pump(5);
        }
    }
    // The last room list received within `limit`, as "name players/maximum" lines.
    std::optional<std::vector<std::string>> LatestRoomList(std::chrono::milliseconds limit = std::chrono::milliseconds(400)) {
        std::optional<std::vector<std::string>> latest;
        // Each list found starts a new wait, so this returns only after `limit` has passed without
        // another. No list at all gives nullopt, unlike a list without rooms.
        for (std::optional<Frame> list; (list = Next(Kind::roomList, limit));) {
            latest.emplace();
            for (std::size_t i = 1; i + 2 < list->fields.size() + 1; i += 3)
                latest->push_back(*room_wire::TextAt(*list, i) + " " + std::to_string(*room_wire::IntAt(*list, i + 1)) +
                                  "/" + std::to_string(*room_wire::IntAt(*list, i + 2)));
        }
        return latest;
    }
    // Serves the connection for `limit` and answers whether the server ended it.
    bool DroppedWithin(std::chrono::milliseconds limit) {
        // Frames that arrive meanwhile stay queued for Next().
        const auto end = std::chrono::steady_clock::now() + limit;
        while (connected_ && std::chrono::steady_clock::now() < end) Pump(10);
        return !connected_;
    }

private:
    void Pump(int waitMs) {
        ENetEvent event;
        // Only this first call may wait; the loop then drains the events at hand.
        int got = enet_host_service(host_, &event, waitMs);
        while (got > 0) {
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                if (auto frame = room_wire::Decode({event.packet->data, event.packet->dataLength}))
                    received_.push_back(std::move(*frame));
                // Freed whether or not it decoded, and only after Decode has read its data.
                enet_packet_destroy(event.packet);
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                connected_ = false;
            }
            got = enet_host_check_events(host_, &event);
        }
    }
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    bool connected_ = false;
    std::deque<Frame> received_;
};

// A room-server process on a free loopback port, stopped when the object goes.
class ServerProcess {
public:
    // Each probe may take 3 s, with at most 20 of them, and a dead process ends the loop early.
    // Failure is silent, so tests should check Running().
    explicit ServerProcess(const std::filesystem::path& log, std::vector<std::string> extra = {})
        : port_(testsupport::FreeUdpPort()), process_(Arguments(port_, std::move(extra)), log) {
        // Ready once it answers a connection.
        for (int attempt = 0; attempt < 20 && process_.Running() && !RoomPeer(port_).connected(); ++attempt) {}
    }
    unsigned short port() const { return port_; }
    bool Running() { return process_.Running(); }
    testsupport::ChildProcess& process() { return process_; }

private:
    static std::vector<std::string> Arguments(unsigned short port, std::vector<std::string> extra) {
        std::vector<std::string> argv{std::string(SKYLINE_BIN_DIR) + "/room-server", "--listen",
                                      "127.0.0.1:" + std::to_string(port)};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return argv;
    }
    // Must stay before `process_`, whose arguments are built from it during initialisation.
    unsigned short port_;
    testsupport::ChildProcess process_;
};

} // namespace room_test
