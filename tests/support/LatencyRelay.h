/*
 * One thread does all the passing on: it polls a front socket for the clients and one upstream
 * socket per client, queues what arrives with the time it is due, and sends what has come due.
 * Only the delay and the stop flag are shared with the test while the thread runs, and both are
 * atomic; the clients and the queue belong to the thread until it is joined.
 */
#pragma once
// A UDP relay on loopback in front of a server: every datagram is held for a settable time in
// each direction before it is passed on, in the order it came, so a game that talks to the
// server through the relay sees a slow network while everything else stays fast.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <thread>
#include <vector>

namespace testsupport {

class LatencyRelay {
public:
    explicit LatencyRelay(unsigned short serverPort) {
        server_.sin_family = AF_INET;
        server_.sin_port = htons(serverPort);
        server_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The socket is bound and its port read before the thread starts, so port() is valid as
        // soon as the object exists.
        front_ = Bound();
        sockaddr_in own{};
        socklen_t length = sizeof own;
        getsockname(front_, reinterpret_cast<sockaddr*>(&own), &length);
        port_ = ntohs(own.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~LatencyRelay() {
        stop_ = true;
        // Joined before the sockets are closed, since the thread uses them and the client list.
        // Datagrams still held are dropped.
        thread_.join();
        close(front_);
        for (const Client& client : clients_) close(client.upstream);
    }
    LatencyRelay(const LatencyRelay&) = delete;
    LatencyRelay& operator=(const LatencyRelay&) = delete;

    unsigned short port() const { return port_; }
    // Each datagram from now on waits this long on its way, either way.
    void SetDelay(std::chrono::milliseconds oneWay) { delayMs_ = static_cast<int>(oneWay.count()); }

private:
    using Clock = std::chrono::steady_clock;
    struct Client {
        sockaddr_in address;
        int upstream;  // the client's own socket towards the server
    };
    struct Held {
        Clock::time_point due;
        int socket;
        sockaddr_in to;
        std::vector<std::uint8_t> bytes;
    };

    static int Bound() {
        const int fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in any{};
        // The port stays 0, which lets the system pick a free one.
        any.sin_family = AF_INET;
        any.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any);
        return fd;
    }

    void Hold(int socket, const sockaddr_in& to, const std::uint8_t* data, std::size_t size) {
        // The bytes are copied because the receive buffer is reused. The due time is fixed here,
        // so a later SetDelay does not move datagrams already held.
        held_.push_back({Clock::now() + std::chrono::milliseconds(delayMs_.load()), socket, to, {data, data + size}});
    }

    void Run() {
        std::uint8_t buffer[65536];
        while (!stop_) {
            std::vector<pollfd> fds{{front_, POLLIN, 0}};
            for (const Client& client : clients_) fds.push_back({client.upstream, POLLIN, 0});
            // The short timeout matters: neither a datagram coming due nor the stop flag wakes
            // poll.
            poll(fds.data(), fds.size(), 2);
            if (fds[0].revents & POLLIN) {
                sockaddr_in from{};
                socklen_t length = sizeof from;
                const ssize_t got = recvfrom(front_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
                // A new client is appended after fds was built, so it is polled from the next
                // round and the index i - 1 below still matches. An empty datagram is passed on;
                // only errors are skipped.
                if (got >= 0) Hold(UpstreamOf(from), server_, buffer, static_cast<std::size_t>(got));
            }
            for (std::size_t i = 1; i < fds.size(); ++i) {
                if (!(fds[i].revents & POLLIN)) continue;
                const ssize_t got = recv(fds[i].fd, buffer, sizeof buffer, 0);
                if (got >= 0) Hold(front_, clients_[i - 1].address, buffer, static_cast<std::size_t>(got));
            }
            // Only the front is examined, which keeps the order: after the delay is cut, a new
            // datagram still waits behind older ones.
            while (!held_.empty() && held_.front().due <= Clock::now()) {
                const Held& next = held_.front();
                sendto(next.socket, next.bytes.data(), next.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&next.to),
                       sizeof next.to);
                held_.pop_front();
            }
        }
    }

    int UpstreamOf(const sockaddr_in& from) {
        for (const Client& client : clients_)
            if (client.address.sin_port == from.sin_port && client.address.sin_addr.s_addr == from.sin_addr.s_addr)
                return client.upstream;
        // A socket per client lets the server tell clients apart by port, and tells the relay whom
        // a reply is for.
        clients_.push_back({from, Bound()});
        return clients_.back().upstream;
    }

    sockaddr_in server_{};
    int front_ = -1;
    unsigned short port_ = 0;
    std::vector<Client> clients_;
    std::deque<Held> held_;
    std::atomic<int> delayMs_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace testsupport
