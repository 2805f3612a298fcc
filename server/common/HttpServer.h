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
#include <unordered_map>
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

// A route whose body is large and read in pieces as it arrives (an upload): its own cap, and
// its own time for the whole request in place of the request timeout.
struct StreamLimits {
    std::size_t maxBody = 0;
    std::chrono::milliseconds timeout{0};
};

// "HOST:PORT", port 0 meaning any free port.
std::optional<std::pair<std::string, int>> ParseListen(std::string_view text);

class HttpServer : public httplib::Server {
public:
    explicit HttpServer(const HttpLimits& limits);

    // Binds the listening socket; returns the port, or -1 when it cannot be bound.
    int Bind(const std::string& host, int port);

    // Runs before a request's body is read, after the body checks: a body above its route's
    // cap is answered 413, and a chunked body on an ordinary route 411 (its size must be
    // known before it is read). Use this in place of set_pre_routing_handler.
    void BeforeRouting(HandlerWithResponse handler);

    // A POST route whose handler reads the body itself, in pieces, within `limits`.
    void PostStreamed(const std::string& path, StreamLimits limits, HandlerWithContentReader handler);

private:
    // Serves one connection with the limits above (replaces the library's own loop, which
    // bounds each read but not a request as a whole).
    bool process_and_close_socket(socket_t sock) override;

    HttpLimits limits_;
    std::unordered_map<std::string, StreamLimits> streamed_; // by path; set before serving
    std::atomic<int> waiting_{0}; // accepted connections that no worker has taken yet
};

} // namespace http
