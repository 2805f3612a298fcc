#pragma once
// What every server's main shares: the HTTP front's flags, the log's format, stopping on
// SIGINT and SIGTERM. Header-only: each executable links CLI11 itself.
#include <csignal>
#include <iostream>
#include <string>
#include <thread>

#include <CLI/CLI.hpp>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include "server/common/HttpServer.h"

namespace http {

// The --threads, --request-timeout-ms and --idle-timeout-ms flags, written into `limits`
// once the command line is parsed.
inline void AddHttpFlags(CLI::App& app, HttpLimits& limits) {
    app.add_option("--threads", limits.threads, "worker threads (one connection each)")
        ->check(CLI::Range(1, 1024))->capture_default_str();
    app.add_option_function<int>(
           "--request-timeout-ms", [&limits](int ms) { limits.requestTimeout = std::chrono::milliseconds(ms); },
           "time a client has to send a whole request (default " + std::to_string(limits.requestTimeout.count()) + ")")
        ->check(CLI::Range(10, 600000));
    app.add_option_function<int>(
           "--idle-timeout-ms", [&limits](int ms) { limits.idleTimeout = std::chrono::milliseconds(ms); },
           "keep-alive wait for a connection's next request (default " + std::to_string(limits.idleTimeout.count()) + ")")
        ->check(CLI::Range(0, 600000));
}

// Logs to stderr under `name`, one timestamped line per event.
inline void StartLog(const std::string& name) {
    spdlog::set_default_logger(spdlog::stderr_logger_mt(name));
    spdlog::set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
}

// SIGINT and SIGTERM stop the server (the requests in flight finish first). Call it before
// any thread starts: they inherit the blocked signals.
inline void StopOnSignals(HttpServer& server) {
    static sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread([&server] {
        int received = 0;
        sigwait(&signals, &received);
        spdlog::info("stopping on signal {}", received);
        server.stop();
    }).detach();
}

// Binds, prints "listening on HOST:PORT" (what ServerProcess waits for) and serves until
// stopped; the exit status.
inline int Serve(HttpServer& server, const std::string& program, const std::string& host, int port) {
    const int bound = server.Bind(host, port);
    if (bound < 0) {
        std::cerr << program << ": cannot listen on " << host << ":" << port << "\n";
        return 1;
    }
    std::cout << "listening on " << host << ":" << bound << std::endl;
    spdlog::info("listening on {}:{}", host, bound);
    server.listen_after_bind();
    return 0;
}

} // namespace http
