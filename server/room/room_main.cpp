// room-server: the race rooms. Two players meet in a room and their calls and live-view
// streams pass through it; see README.md in this folder for the wire format.
#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

#include "server/room/RoomHost.h"
#include "server/room/ShortSlices.h"

namespace {

// Turns the command line into HostOptions, splits and checks the listen address, and then lets
// RunRoomHost supply the exit code. This flag links the signal handlers to the host, which
// receives it as an argument. A bad address ends the program with 2 before the host is called.
std::atomic<bool> stopRequested{false};

// Runs inside a signal handler, so it does nothing but store the flag; logging or locking here
// could deadlock the interrupted thread.
void Stop(int) { stopRequested = true; }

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
    // CLI11 fills a plain integer, so the default turn goes out as a count and comes back after
    // parsing; without --turn-us it returns unchanged.
    unsigned turnUs = static_cast<unsigned>(options.turn.count());
    cli.add_option("--turn-us", turnUs, "a busy server reads and relays once in this many microseconds")
        ->check(CLI::Range(0u, 20000u));
    CLI11_PARSE(cli, argc, argv);
    options.turn = std::chrono::microseconds(turnUs);
    if (!room_wire::ParseHostPort(listen, options.host, options.port)) {
        spdlog::error("--listen wants HOST:PORT, got \"{}\"", listen);
        return 2;
    }
    spdlog::set_pattern("[%l] %v");
    // Comes before the host runs, because only threads started later inherit the slice.
    if (!room_server::AskForShortSlices(std::chrono::microseconds(500)))
        spdlog::info("the scheduler keeps its usual slices ({})", std::strerror(errno));
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    return room_server::RunRoomHost(options, stopRequested);
}
