#include "server/common/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <spdlog/spdlog.h>

namespace http {
namespace {

using Clock = std::chrono::steady_clock;

// When the request served on this worker thread began (its first byte was there), and
// whether its reply closes the connection (the library keeps it open unless the client asked).
thread_local Clock::time_point requestStart;
thread_local bool closeAfterReply = false;
class DeadlineStream;
thread_local DeadlineStream* currentStream = nullptr; // the connection this worker serves

// Waits until `sock` is ready for `events` or `deadline` passes.
bool WaitReady(int sock, short events, Clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd entry{sock, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(std::min<long long>(left, 1000)));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

std::string AddressText(const sockaddr_storage& address, int& port) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    return text;
}

// A socket read through a buffer, every read of one request bounded by one deadline.
class DeadlineStream final : public httplib::Stream {
public:
    DeadlineStream(int sock, std::chrono::milliseconds writeTimeout) : sock_(sock), writeTimeout_(writeTimeout) {}

    // Waits up to `idle` for the next request's first byte; gives up early when `stop` says
    // so, asked every 50 ms from the first 50 on (a client that sends its next request at
    // once is never cut while it does).
    bool WaitForRequest(std::chrono::milliseconds idle, const std::function<bool()>& stop) {
        if (start_ < end_) return true;
        const auto until = Clock::now() + idle;
        while (Clock::now() < until) {
            if (WaitReady(sock_, POLLIN, std::min(until, Clock::now() + std::chrono::milliseconds(50)))) return true;
            if (stop()) return false;
        }
        return false;
    }
    void SetReadDeadline(Clock::time_point deadline) { deadline_ = deadline; }
    bool PastDeadline() const { return Clock::now() >= deadline_; }

    bool is_readable() const override { return start_ < end_ || WaitReady(sock_, POLLIN, deadline_); }
    bool is_writable() const override { return WaitReady(sock_, POLLOUT, Clock::now() + writeTimeout_); }

    ssize_t read(char* ptr, size_t size) override {
        if (!out_.empty() && !Flush()) return -1; // an interim reply ("100 Continue") goes first
        if (start_ == end_) {
            // What has arrived is read at once; only an empty socket is waited for.
            ssize_t got = ::recv(sock_, buffer_, sizeof buffer_, MSG_DONTWAIT);
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (!WaitReady(sock_, POLLIN, deadline_)) return -1;
                got = ::recv(sock_, buffer_, sizeof buffer_, MSG_DONTWAIT);
            }
            if (got <= 0) return got;
            start_ = 0;
            end_ = static_cast<std::size_t>(got);
        }
        const std::size_t n = std::min(size, end_ - start_);
        std::copy_n(buffer_ + start_, n, ptr);
        start_ += n;
        return static_cast<ssize_t>(n);
    }

    // A reply is written in pieces (status and headers, then the body): they are gathered
    // here and go out in one send, one packet for the client to take instead of two.
    ssize_t write(const char* ptr, size_t size) override {
        out_.append(ptr, size);
        if (out_.size() >= kFlushBytes && !Flush()) return -1;
        return static_cast<ssize_t>(size);
    }

    // Sends what was written; false when the client does not take it.
    bool Flush() {
        std::size_t sent = 0;
        while (sent < out_.size()) {
            const ssize_t n = Send(out_.data() + sent, out_.size() - sent);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        const bool all = sent == out_.size();
        out_.clear();
        return all;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) ip = AddressText(address, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) ip = AddressText(address, port);
    }
    socket_t socket() const override { return sock_; }

private:
    static constexpr std::size_t kFlushBytes = 16 * 1024;

    ssize_t Send(const char* ptr, size_t size) {
        // A reply fits the socket's buffer at once, unless the client stopped reading.
        const ssize_t sent = ::send(sock_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return sent;
        if (!is_writable()) return -1;
        return ::send(sock_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    }

    int sock_;
    std::chrono::milliseconds writeTimeout_;
    std::string out_;
    Clock::time_point deadline_ = Clock::now();
    char buffer_[4096];
    std::size_t start_ = 0, end_ = 0;
};

// A fixed set of worker threads taking accepted connections in turn; counts those waiting.
class WorkerPool final : public httplib::TaskQueue {
public:
    WorkerPool(int threads, std::atomic<int>& waiting) : waiting_(waiting) {
        for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
    }
    void enqueue(std::function<void()> job) override {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        ++waiting_;
        wake_.notify_one();
    }
    void shutdown() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& thread : threads_) thread.join();
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            --waiting_;
            job();
        }
    }

    std::atomic<int>& waiting_;
    std::vector<std::thread> threads_;
    std::deque<std::function<void()>> jobs_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

// The path as it may appear in a log line: printable ASCII, cut short.
std::string Loggable(std::string_view path) {
    if (path.empty()) return "-";
    std::string out(path.substr(0, 128));
    for (char& c : out)
        if (c < 0x21 || c > 0x7E) c = '?';
    return out;
}

// The body's Content-Length; the largest size for one that is not a plain number, none for
// a request without one.
std::size_t DeclaredLength(const httplib::Request& request) {
    const std::string text = request.get_header_value("Content-Length");
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (error != std::errc() || end != text.data() + text.size()) return text.empty() ? 0 : SIZE_MAX;
    return length;
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

std::optional<std::pair<std::string, int>> ParseListen(std::string_view text) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const std::string_view portText = text.substr(colon + 1);
    int port = -1;
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (error != std::errc() || end != portText.data() + portText.size() || port < 0 || port > 65535)
        return std::nullopt;
    std::string host(text.substr(0, colon));
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    return std::pair{host, port};
}

HttpServer::HttpServer(const HttpLimits& limits) : limits_(limits) {
    new_task_queue = [this] { return new WorkerPool(limits_.threads, waiting_); };
    set_payload_max_length(limits_.maxBody);
    set_logger([](const httplib::Request& request, const httplib::Response& response) {
        spdlog::info("{} {} {} {:.2f} ms", Loggable(request.method), Loggable(request.path), response.status,
                     MillisecondsSince(requestStart));
        closeAfterReply = response.get_header_value("Connection") == "close";
    });
    // Every refusal carries a body, so that no client mistakes an empty reply for an answer.
    set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty())
            response.set_content("error: status " + std::to_string(response.status), "text/plain");
    });
    BeforeRouting(nullptr);
}

void HttpServer::BeforeRouting(HandlerWithResponse handler) {
    set_pre_routing_handler([this, handler = std::move(handler)](const httplib::Request& request,
                                                                 httplib::Response& response) {
        const auto route = streamed_.find(request.path);
        const bool streamed = route != streamed_.end() && request.method == "POST";
        const std::size_t cap = streamed ? route->second.maxBody : limits_.maxBody;
        if (!streamed && request.has_header("Transfer-Encoding")) {
            response.status = 411;
            response.set_content("error: a body needs a Content-Length", "text/plain");
        } else if (DeclaredLength(request) > cap) {
            response.status = 413;
            response.set_content("error: body over " + std::to_string(cap) + " bytes", "text/plain");
        } else if (handler && handler(request, response) == HandlerResponse::Handled) {
            return HandlerResponse::Handled;
        } else {
            if (streamed && currentStream) currentStream->SetReadDeadline(requestStart + route->second.timeout);
            return HandlerResponse::Unhandled;
        }
        response.set_header("Connection", "close"); // the body stays unread
        return HandlerResponse::Handled;
    });
}

void HttpServer::PostStreamed(const std::string& path, StreamLimits limits, HandlerWithContentReader handler) {
    streamed_[path] = limits;
    // The library's own cap is the largest of any route; the others are held to theirs above.
    std::size_t largest = limits_.maxBody;
    for (const auto& [route, its] : streamed_) largest = std::max(largest, its.maxBody);
    set_payload_max_length(largest);
    Post(path, std::move(handler));
}

int HttpServer::Bind(const std::string& host, int port) {
    const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
    // The library listens with a backlog of 5: a burst of new clients would see refused or
    // retried connections. Listening again only raises the backlog.
    if (bound > 0) ::listen(svr_sock_, SOMAXCONN);
    return bound;
}

bool HttpServer::process_and_close_socket(socket_t sock) {
    const int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    DeadlineStream stream(sock, limits_.writeTimeout);
    currentStream = &stream;
    for (std::size_t served = 0; served < limits_.requestsPerConnection; ++served) {
        // A new connection must send at once; an idle one gives way when others wait.
        const auto idle = served == 0 ? limits_.requestTimeout : limits_.idleTimeout;
        const bool ready = stream.WaitForRequest(idle, [&] { return !is_running() || (served > 0 && waiting_ > 0); });
        if (!ready) break;
        requestStart = Clock::now();
        stream.SetReadDeadline(requestStart + limits_.requestTimeout);
        bool closed = false;
        closeAfterReply = false;
        const bool last = served + 1 == limits_.requestsPerConnection;
        const bool answered = process_request(stream, last, closed, nullptr);
        if (!stream.Flush() || !answered) {
            if (!answered && stream.PastDeadline())
                spdlog::info("- - 408 {:.2f} ms (request not received in time)", MillisecondsSince(requestStart));
            break;
        }
        if (closed || closeAfterReply) break;
    }
    currentStream = nullptr;
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return true;
}

} // namespace http
