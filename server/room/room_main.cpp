// room-server: the race rooms. Two players meet in a room and their calls and live-view
// streams pass through it; see README.md in this folder for the wire format.
#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <csignal>
#include <charconv>

#include "server/room/RoomHost.h"

namespace {

std::atomic<bool> stopRequested{false};

void Stop(int) { stopRequested = true; }

// "HOST:PORT" with an IPv4 host and a port 1..65535.
bool ParseListen(const std::string& text, room_server::HostOptions& options) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    unsigned port = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data() + colon + 1, end, port);
    if (error != std::errc() || at != end || port == 0 || port > 65535) return false;
    options.host = text.substr(0, colon);
    options.port = static_cast<unsigned short>(port);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Skyline Sprint room server"};
    std::string listen;
    room_server::HostOptions options;
    cli.add_option("--listen", listen, "address to listen on, HOST:PORT (IPv4)")->required();
    cli.add_option("--max-peers", options.maxPeers, "connections at most")->check(CLI::Range(2, 4095));
    cli.add_option("--idle-seconds", options.limits.idleSeconds, "disconnect a peer silent this long")
        ->check(CLI::PositiveNumber);
    cli.add_option("--peer-timeout-ms", options.peerTimeoutMs, "a connection that stops answering is lost after this")
        ->check(CLI::Range(500u, 60000u));
    CLI11_PARSE(cli, argc, argv);
    if (!ParseListen(listen, options)) {
        spdlog::error("--listen wants HOST:PORT, got \"{}\"", listen);
        return 2;
    }
    spdlog::set_pattern("[%l] %v");
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    return room_server::RunRoomHost(options, stopRequested);
}
