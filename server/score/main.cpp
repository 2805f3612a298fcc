// score-server: the score service of the game (boards, missions, challenges) over HTTP,
// on SQLite by default or PostgreSQL. Flags and wire format: server/score/README.md.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <thread>

#include <CLI/CLI.hpp>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include "server/score/ScoreService.h"

namespace {

std::optional<std::chrono::sys_days> ParseDay(const std::string& text) {
    int year = 0;
    unsigned month = 0, day = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &year, &month, &day, &rest) != 3) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_days(date);
}

// SIGINT and SIGTERM stop the server; the posts in flight are committed first.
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
    CLI::App app{"Score server of Skyline Sprint: boards, missions and challenges over HTTP."};
    std::string listen = "127.0.0.1:8080";
    std::string db = "scores.db";
    std::string offersPath = SKYLINE_SCORE_OFFERS;
    std::string postLimit = "5/10";
    std::string addressLimit = "100/10";
    std::string today;
    http::HttpLimits limits;
    int requestTimeoutMs = static_cast<int>(limits.requestTimeout.count());
    int idleTimeoutMs = static_cast<int>(limits.idleTimeout.count());
    limits.threads = 16;
    app.add_option("--listen", listen, "HOST:PORT to listen on; port 0 picks a free one")->capture_default_str();
    app.add_option("--db", db, "SQLite file (or file: URI), or a postgresql:// address")->capture_default_str();
    app.add_option("--offers", offersPath, "content file of the missions and challenges")->capture_default_str();
    app.add_option("--today", today, "the day the offers are chosen for, YYYY-MM-DD (default: the UTC date)");
    app.add_option("--post-limit", postLimit, "posts per device id: N/SECONDS, or 0 for none")->capture_default_str();
    app.add_option("--address-limit", addressLimit, "requests per client address: N/SECONDS, or 0 for none")
        ->capture_default_str();
    app.add_option("--threads", limits.threads, "worker threads (one connection each)")
        ->check(CLI::Range(1, 1024))->capture_default_str();
    app.add_option("--request-timeout-ms", requestTimeoutMs, "time a client has to send a whole request")
        ->check(CLI::Range(10, 600000))->capture_default_str();
    app.add_option("--idle-timeout-ms", idleTimeoutMs, "keep-alive wait for a connection's next request")
        ->check(CLI::Range(0, 600000))->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    spdlog::set_default_logger(spdlog::stderr_logger_mt("score-server"));
    spdlog::set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");

    const auto address = http::ParseListen(listen);
    const auto posts = http::ParseRateLimit(postLimit);
    const auto requests = http::ParseRateLimit(addressLimit);
    const auto day = today.empty() ? std::optional<std::chrono::sys_days>() : ParseDay(today);
    if (!address || !posts || !requests || (!today.empty() && !day)) {
        std::cerr << "score-server: bad --listen, --post-limit, --address-limit or --today (see --help)\n";
        return 2;
    }
    score::OfferBook offers;
    try {
        offers = score::LoadOffers(offersPath);
    } catch (const std::exception& error) {
        std::cerr << "score-server: " << error.what() << "\n";
        return 2;
    }
    limits.requestTimeout = std::chrono::milliseconds(requestTimeoutMs);
    limits.idleTimeout = std::chrono::milliseconds(idleTimeoutMs);

    http::HttpServer server(limits);
    StopOnSignals(server);
    score::StoreHandle store(db);
    store.Get(); // open now, so that the log says at once whether the database is there
    score::PostWriter writer(store);
    score::ScoreService service(store, writer, std::move(offers), {*posts, *requests, day});
    service.Install(server);

    const int port = server.Bind(address->first, address->second);
    if (port < 0) {
        std::cerr << "score-server: cannot listen on " << listen << "\n";
        return 1;
    }
    std::cout << "listening on " << address->first << ":" << port << std::endl;
    spdlog::info("listening on {}:{}", address->first, port);
    server.listen_after_bind();
    return 0;
}
