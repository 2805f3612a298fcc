// social-server: accounts, friends, scores, pictures, invitations and shares for the game,
// over HTTP on one SQLite file. Endpoints and flags: server/social/README.md.
#include <csignal>
#include <iostream>
#include <thread>

#include <CLI/CLI.hpp>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include "server/social/SocialFields.h"
#include "server/social/SocialService.h"

namespace {

// SIGINT and SIGTERM stop the server.
void StopOnSignals(http::HttpServer& server) {
    static sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr); // before any thread starts: they inherit it
    std::thread([&server] {
        int received = 0;
        sigwait(&signals, &received);
        spdlog::info("stopping on signal {}", received);
        server.stop();
    }).detach();
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Social server of Skyline Sprint: accounts, friends, scores, pictures, invitations."};
    std::string listen = "127.0.0.1:8090";
    std::string db = "social.db";
    std::string addressLimit = "200/10", accountLimit = "5/60", loginLimit = "10/60", writeLimit = "30/10";
    int tokenLifetime = 30 * 24 * 3600;
    http::HttpLimits limits;
    limits.maxBody = social::kMaxPictureBytes;
    int requestTimeoutMs = static_cast<int>(limits.requestTimeout.count());
    int idleTimeoutMs = static_cast<int>(limits.idleTimeout.count());
    app.add_option("--listen", listen, "HOST:PORT to listen on; port 0 picks a free one")->capture_default_str();
    app.add_option("--db", db, "SQLite file (or file: URI)")->capture_default_str();
    app.add_option("--token-lifetime", tokenLifetime, "seconds an access token stays valid")
        ->check(CLI::Range(1, 365 * 24 * 3600))->capture_default_str();
    app.add_option("--address-limit", addressLimit, "requests per client address: N/SECONDS, or 0 for none")
        ->capture_default_str();
    app.add_option("--account-limit", accountLimit, "new accounts per client address: N/SECONDS, or 0")
        ->capture_default_str();
    app.add_option("--login-limit", loginLimit, "log-in attempts per account: N/SECONDS, or 0")->capture_default_str();
    app.add_option("--write-limit", writeLimit, "changes per account: N/SECONDS, or 0")->capture_default_str();
    app.add_option("--threads", limits.threads, "worker threads (one connection each)")
        ->check(CLI::Range(1, 1024))->capture_default_str();
    app.add_option("--request-timeout-ms", requestTimeoutMs, "time a client has to send a whole request")
        ->check(CLI::Range(10, 600000))->capture_default_str();
    app.add_option("--idle-timeout-ms", idleTimeoutMs, "keep-alive wait for a connection's next request")
        ->check(CLI::Range(0, 600000))->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    spdlog::set_default_logger(spdlog::stderr_logger_mt("social-server"));
    spdlog::set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");

    const auto address = http::ParseListen(listen);
    social::ServiceOptions options;
    const auto addresses = http::ParseRateLimit(addressLimit);
    const auto accounts = http::ParseRateLimit(accountLimit);
    const auto logins = http::ParseRateLimit(loginLimit);
    const auto writes = http::ParseRateLimit(writeLimit);
    if (!address || !addresses || !accounts || !logins || !writes) {
        std::cerr << "social-server: bad --listen or rate limit (see --help)\n";
        return 2;
    }
    options.tokenLifetime = std::chrono::seconds(tokenLifetime);
    options.addressLimit = *addresses;
    options.accountLimit = *accounts;
    options.loginLimit = *logins;
    options.writeLimit = *writes;
    limits.requestTimeout = std::chrono::milliseconds(requestTimeoutMs);
    limits.idleTimeout = std::chrono::milliseconds(idleTimeoutMs);

    std::unique_ptr<social::SocialStore> store;
    try {
        store = std::make_unique<social::SocialStore>(db);
    } catch (const store::Error& error) {
        std::cerr << "social-server: " << error.what() << "\n";
        return 1;
    }
    http::HttpServer server(limits);
    StopOnSignals(server);
    social::SocialService service(*store, options);
    service.Install(server);

    const int port = server.Bind(address->first, address->second);
    if (port < 0) {
        std::cerr << "social-server: cannot listen on " << listen << "\n";
        return 1;
    }
    std::cout << "listening on " << address->first << ":" << port << std::endl;
    spdlog::info("listening on {}:{}", address->first, port);
    server.listen_after_bind();
    return 0;
}
