#pragma once
// Web requests: GET and form POST over HTTP(S). Transfers run inside the engine and are
// advanced by Poll(), which the game loop calls once a frame on the main thread; a reply is
// a value that the request handle holds once the request is done, and no callback ever
// touches game state. A routine waits for one with `co_await engine::Await(request)`.
//
// Every request has hard limits (connect, total time, reply size, redirects); running over
// one ends the request in a failure state, never in an endless wait. A failed request's
// text() is empty, as is a reply with no body.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::web {

struct Field {
    std::string name;
    std::string value;
};
using Form = std::vector<Field>;

// Percent-encoding: letters, digits and "-._~" stay; every other byte becomes %XX.
std::string PercentEncode(std::string_view text);
// "name=value&name=value", in the order given, both sides percent-encoded. Also a query.
std::string EncodeForm(const Form& fields);

struct Limits {
    double connectSeconds = 5;
    double totalSeconds = 20;
    std::size_t maxReplyBytes = 64 * 1024;
    int maxRedirects = 0;  // 0: a redirect is answered as the HTTP status it is
};

enum class Method { get, post };

// What goes out: the backends see this.
struct Outgoing {
    Method method = Method::get;
    std::string url;
    std::string body;  // the encoded form of a POST
    Limits limits;
    std::string contentType;  // of a POST's body; empty: a form
    // When set, a POST's body is this file, read as it is sent (an upload); `body` is unused.
    std::filesystem::path bodyFile;
};

// How much of a request's body has gone out; both 0 when nothing is known yet.
struct Progress {
    std::uint64_t sent = 0;
    std::uint64_t total = 0;
    double Fraction() const { return total > 0 ? static_cast<double>(sent) / static_cast<double>(total) : 0.0; }
};

enum class Status {
    pending,
    ok,         // a 2xx reply within the limits
    httpError,  // any other HTTP status; the body is kept
    tooLarge,   // the reply ran over maxReplyBytes
    timedOut,   // the connect or total time limit
    failed,     // no connection, a bad address, too many redirects, a broken transfer
    cancelled,
};
const char* StatusName(Status status);

struct Reply {
    Status status = Status::pending;
    int httpCode = 0;
    std::string body;
    std::string error;  // why it failed, for the log

    bool ok() const { return status == Status::ok; }
    std::string_view text() const { return ok() ? std::string_view(body) : std::string_view(); }

    static Reply Ok(std::string body, int httpCode = 200);
    static Reply Failure(Status status, std::string error = {}, int httpCode = 0);
};

// A request in flight or done. Destroying or cancelling it before it is done drops the
// transfer; its reply then says `cancelled`.
class Request {
public:
    Request() = default;
    Request(Request&& other) noexcept;
    Request& operator=(Request&& other) noexcept;
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;
    ~Request();

    bool valid() const { return id_ != 0; }
    bool IsDone() const;
    const Reply& reply() const;
    // The body sent so far, while the request is pending (of a real transfer).
    Progress Sent() const;
    void Cancel();
    // Runs `done` once, on the main thread inside the Poll that ends the request; never for
    // a cancelled one. For what must follow a reply even when no routine waits any more.
    void OnDone(std::function<void(const Reply&)> done);

private:
    friend Request Send(Outgoing outgoing);
    explicit Request(std::uint64_t id) : id_(id) {}
    void Forget();
    std::uint64_t id_ = 0;
};

Request Send(Outgoing outgoing);
Request Get(std::string url, Limits limits = {});
Request Post(std::string url, const Form& form, Limits limits = {});
// A POST of raw bytes (a picture) of the given content type.
Request Post(std::string url, std::string body, std::string contentType, Limits limits = {});

// A POST of the file `file` (a video), streamed from disk as it goes out.
Request Upload(std::string url, std::filesystem::path file, std::string contentType, Limits limits = {});

// Advances the transfers and delivers the replies that arrived. The game loop calls it.
void Poll();
// Requests started and not yet done.
std::size_t InFlight();

// The address without its query, for log lines: a query may carry keys or a position.
std::string LoggableAddress(std::string_view url);

} // namespace engine::web
