#pragma once
// The HTTP front our servers share: cpp-httplib with a bound on everything a client controls
// (body size, time to send a request, time idle between requests, requests per connection)
// and one log line per request: method, path, status, milliseconds. Nothing of the body or
// the headers is logged.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <httplib.h>

namespace http {

struct HttpLimits {
    std::size_t maxBody = 8 * 1024;                  // a larger body is answered 413
    std::chrono::milliseconds requestTimeout{2000};  // request line, headers and body, from the first byte
    std::chrono::milliseconds idleTimeout{5000};     // keep-alive wait for the next request
    std::chrono::milliseconds writeTimeout{2000};    // each write of a reply
    std::size_t requestsPerConnection = 1000;
    int threads = 8;                                  // workers; each serves one connection at a time
};

// "HOST:PORT", port 0 meaning any free port.
std::optional<std::pair<std::string, int>> ParseListen(std::string_view text);

class HttpServer : public httplib::Server {
public:
    explicit HttpServer(const HttpLimits& limits);

    // Binds the listening socket; returns the port, or -1 when it cannot be bound.
    int Bind(const std::string& host, int port);

private:
    // Serves one connection with the limits above (replaces the library's own loop, which
    // bounds each read but not a request as a whole).
    bool process_and_close_socket(socket_t sock) override;

    HttpLimits limits_;
    std::atomic<int> waiting_{0}; // accepted connections that no worker has taken yet
};

} // namespace http
