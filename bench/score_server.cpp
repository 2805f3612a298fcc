// Posts per second and board latency of the score server over loopback, on SQLite and (when
// given a cluster) PostgreSQL, at two table sizes, next to a bare cpp-httplib server that
// answers "Done" to every POST: the ceiling of the HTTP layer on this machine.
//   bench_score_server [--postgres "host=DIR user=NAME"] [--seconds S] [--clients N] [--rows A,B]
//                      [--compare EXECUTABLE]
// (scripts/postgres.sh start DIR prints such a connection string.) --compare measures another
// score-server executable (an earlier build) beside this build's, on the same tables.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>
#include <pqxx/pqxx>

#include "server/common/FormCodec.h"
#include "server/score/ScoreServerProcess.h"
#include "server/score/ScoreStore.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::string postgres;
    std::string compare;
    double seconds = 3;
    int clients = 8;
    std::vector<long> rows{10000, 1000000};
};

const char* const kCountries[] = {"US", "FR", "DE", "JP", "VN", "BR", "IN", "SA", "ES", "Null"};

std::string PostBody(long device, std::mt19937& random) {
    return form::Encode({{"table", "useKorvantic"},
                         {"idUser", "bench-device-" + std::to_string(device)},
                         {"name", "Runner " + std::to_string(device % 997)},
                         {"avatar", "Null"},
                         {"score", std::to_string(random() % 100000)},
                         {"country", kCountries[device % 10]},
                         {"win", std::to_string(random() % 2)},
                         {"lose", std::to_string(random() % 2)},
                         {"fail", "0"}});
}

// The ceiling: cpp-httplib answering "Done" to every POST, listening with the backlog the
// score server has (the library's own is 5: the clients' reconnections after each 1000
// requests overflowed it, and a few posts died unanswered).
class BareServer : public httplib::Server {
public:
    int Bind() {
        const int port = bind_to_any_port("127.0.0.1");
        ::listen(svr_sock_, SOMAXCONN);
        return port;
    }
};

// Worker threads of the servers measured: two a client, so that none waits for a worker.
int Workers(const Options& options) { return std::max(16, 2 * options.clients); }

// Why a post did not come back "Done": the transport's error, or the status and body.
std::string FailureOf(const httplib::Result& reply) {
    if (!reply) return "no reply: " + httplib::to_string(reply.error());
    return std::to_string(reply->status) + " " + reply->body.substr(0, 60);
}

// Posts from `clients` keep-alive connections for `seconds`; returns posts per second
// (only replies "Done" count). Failed posts are counted by their reason.
double PostsPerSecond(const char* server, int port, const Options& options, long devices) {
    std::atomic<long> done{0};
    std::mutex failuresMutex;
    std::map<std::string, long> failures;
    std::atomic<bool> stop{false};
    std::vector<std::thread> clients;
    for (int c = 0; c < options.clients; ++c)
        clients.emplace_back([&, c] {
            std::mt19937 random(static_cast<unsigned>(c + 1));
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            while (!stop) {
                const auto reply = client.Post("/PostScoreQV.php", PostBody(static_cast<long>(random() % devices), random),
                                               "application/x-www-form-urlencoded");
                if (reply && reply->body == "Done") {
                    ++done;
                } else {
                    std::lock_guard lock(failuresMutex);
                    ++failures[FailureOf(reply)];
                }
            }
        });
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(options.seconds));
    stop = true;
    for (auto& client : clients) client.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    for (const auto& [why, count] : failures) std::printf("  (%s: %ld posts failed: %s)\n", server, count, why.c_str());
    return static_cast<double>(done) / elapsed;
}

struct Latency {
    double median = 0, p99 = 0;
};

// One client asking for a board again and again; milliseconds per request.
Latency BoardLatency(int port, const std::string& path, const std::string& extra) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    std::vector<double> times;
    for (int i = 0; i < 2000; ++i) {
        const auto start = Clock::now();
        const auto reply = client.Post(path.c_str(), "table=useKorvantic&limit=30" + extra, "application/x-www-form-urlencoded");
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!reply || reply->status != 200) return {-1, -1};
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[times.size() * 99 / 100]};
}

// Fills the table up to `rows` rows through the store itself, in large transactions.
void Preload(const std::string& db, long from, long rows) {
    auto store = score::OpenScoreStore(db);
    std::mt19937 random(42);
    std::vector<score::ScoreRow> batch;
    for (long device = from; device < rows; ++device) {
        batch.push_back({"bench-device-" + std::to_string(device), "Runner " + std::to_string(device % 997), "Null",
                         kCountries[device % 10], static_cast<std::int64_t>(random() % 100000),
                         static_cast<std::int64_t>(random() % 3), static_cast<std::int64_t>(random() % 3), 0});
        if (batch.size() == 20000 || device + 1 == rows) {
            store->Apply(batch, device);
            batch.clear();
        }
    }
}

void Report(const std::string& server, long rows, double posts, double bare, int port) {
    const Latency world = BoardLatency(port, "/GetScoreQV.php", "");
    const Latency country = BoardLatency(port, "/GetScoreCountryQV.php", "&country=FR");
    const Latency race = BoardLatency(port, "/GetDataMultiplayerQV.php", "");
    std::printf("%-16s %9ld %9.0f %5.0f%% %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f\n", server.c_str(), rows, posts, 100 * posts / bare,
                world.median, world.p99, country.median, country.p99, race.median, race.p99);
    std::fflush(stdout);
}

void Measure(const char* name, const std::string& db, const Options& options, double bare, const std::string& log) {
    long loaded = 0;
    for (const long rows : options.rows) {
        const auto start = Clock::now();
        Preload(db, loaded, rows);
        loaded = rows;
        std::fprintf(stderr, "%s: %ld rows loaded in %.1f s\n", name, rows,
                     std::chrono::duration<double>(Clock::now() - start).count());
        std::vector<std::pair<std::string, std::string>> servers; // label, executable
        if (!options.compare.empty()) servers.emplace_back(std::string(name) + " before", options.compare);
        servers.emplace_back(name, SKYLINE_SCORE_SERVER);
        for (const auto& [label, executable] : servers) {
            http::ServerProcess server(executable,
                                       {"--db", db, "--post-limit", "0", "--address-limit", "0", "--threads",
                                        std::to_string(Workers(options))},
                                       log);
            if (!server.Running()) {
                std::printf("%s: the server did not start (log %s)\n", label.c_str(), log.c_str());
                return;
            }
            const double posts = PostsPerSecond(label.c_str(), server.Port(), options, rows);
            Report(label, rows, posts, bare, server.Port());
        }
    }
}

Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--postgres") options.postgres = value;
        if (flag == "--compare") options.compare = value;
        if (flag == "--seconds") options.seconds = std::stod(value);
        if (flag == "--clients") options.clients = std::stoi(value);
        if (flag == "--rows") {
            options.rows.clear();
            for (std::size_t at = 0; at < value.size();) {
                const std::size_t comma = std::min(value.find(',', at), value.size());
                options.rows.push_back(std::stol(value.substr(at, comma - at)));
                at = comma + 1;
            }
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    const auto dir = std::filesystem::temp_directory_path() / ("bench-score-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);

    BareServer bare;
    // As many workers as the score server gets: the library's default pool (one a core) holds
    // a connection per worker, and the clients beyond it wait in line.
    bare.new_task_queue = [&options] { return new httplib::ThreadPool(static_cast<std::size_t>(Workers(options))); };
    bare.set_keep_alive_max_count(1000);
    bare.set_tcp_nodelay(true);
    bare.Post("/PostScoreQV.php", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("Done", "text/plain");
    });
    const int barePort = bare.Bind();
    std::thread bareThread([&] { bare.listen_after_bind(); });
    const double barePosts = PostsPerSecond("bare", barePort, options, 1000);
    bare.stop();
    bareThread.join();

    std::printf("%d clients, %.1f s of posts per figure; board latency over 2000 requests of 30 rows, ms\n",
                options.clients, options.seconds);
    std::printf("%-16s %9s %9s %6s %7s %7s %7s %7s %7s %7s\n", "server", "rows", "posts/s", "bare", "world50",
                "world99", "ctry50", "ctry99", "race50", "race99");
    std::printf("%-16s %9s %9.0f %5.0f%%\n", "bare", "-", barePosts, 100.0);
    Measure("sqlite", (dir / "scores.db").string(), options, barePosts, (dir / "sqlite.log").string());
    if (!options.postgres.empty()) {
        const std::string database = "bench_score_" + std::to_string(::getpid());
        pqxx::nontransaction(*std::make_unique<pqxx::connection>(options.postgres + " dbname=postgres"))
            .exec("CREATE DATABASE " + database);
        Measure("postgres", options.postgres + " dbname=" + database, options, barePosts, (dir / "postgres.log").string());
        pqxx::connection admin(options.postgres + " dbname=postgres");
        pqxx::nontransaction(admin).exec("DROP DATABASE " + database + " WITH (FORCE)");
    }
    std::filesystem::remove_all(dir);
    return 0;
}
