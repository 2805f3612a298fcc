#pragma once
// The room server's event loop on ENet: one host, two channels, frames to RoomServer.
#include <atomic>
#include <string>

#include "server/room/RoomServer.h"

namespace room_server {

struct HostOptions {
    std::string host = "127.0.0.1";
    unsigned short port = 0;
    std::size_t maxPeers = 4000;  // the network library allows 4095
    unsigned peerTimeoutMs = 5000;  // an unanswering connection counts as lost after this
    ServerLimits limits;
};

// Runs until `stop` is set; returns the process exit code (non-zero when it cannot listen).
int RunRoomHost(const HostOptions& options, const std::atomic<bool>& stop);

} // namespace room_server
