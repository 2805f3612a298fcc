#pragma once
// The room server's event loop on ENet: one host, two channels, frames to RoomServer.
#include <atomic>
#include <chrono>
#include <string>

#include "server/room/RoomServer.h"

namespace room_server {

struct HostOptions {
    std::string host = "127.0.0.1";
    unsigned short port = 0;
    std::size_t maxPeers = 4000;  // the network library allows 4095
    unsigned peerTimeoutMs = 5000;  // an unanswering connection counts as lost after this
    // The loop turns at most once in this time: under load, datagrams wait up to one turn and
    // are handled in batches; an idle server answers the first datagram at once.
    std::chrono::microseconds turn{500};
    ServerLimits limits;
};

// Runs until `stop` is set; returns the process exit code (non-zero when it cannot listen).
int RunRoomHost(const HostOptions& options, const std::atomic<bool>& stop);

} // namespace room_server
