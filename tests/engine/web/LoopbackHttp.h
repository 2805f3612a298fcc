#pragma once
// Small HTTP servers on loopback for the web client's tests: one that answers (texts, an
// echo of the request, an error status, bodies of any size, redirect chains), one that
// accepts connections and never answers, and a port where nothing listens.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "tests/support/HttpTestServer.h"

namespace webtest {

class AnsweringServer {
public:
    AnsweringServer() {
        httplib::Server& server = http_.server();
        server.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("GET " + req.target, "text/plain");
        });
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        server.Get("/status500", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("Done", "text/plain");
        });
        // /sized?bytes=N sends N bytes with a length; add &chunked=1 to send them without one.
        server.Get("/sized", [](const httplib::Request& req, httplib::Response& res) {
            const std::size_t bytes = std::stoul(req.get_param_value("bytes"));
            if (req.has_param("chunked")) {
                res.set_chunked_content_provider("text/plain", [bytes, sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                    const std::string piece(std::min<std::size_t>(16 * 1024, bytes - sent), 'x');
                    sent += piece.size();
                    if (!piece.empty() && !sink.write(piece.data(), piece.size())) return false;
                    if (sent >= bytes) sink.done();
                    return true;
                });
            } else {
                res.set_content(std::string(bytes, 'x'), "text/plain");
            }
        });
        // /hop/N redirects to /hop/N-1; /hop/0 answers.
        server.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const int left = std::stoi(req.matches[1]);
            if (left == 0) {
                res.set_content("arrived", "text/plain");
            } else {
                res.set_redirect("/hop/" + std::to_string(left - 1));
            }
        });
        http_.Start();
    }
    std::string Url(const std::string& path) const { return http_.Url(path); }

private:
    testsupport::HttpTestServer http_;
};
// A listening socket that nobody accepts from: connections complete, nothing is answered.
class SilentServer {
public:
    SilentServer() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(socket_, 16);
        socklen_t length = sizeof address;
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(socket_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int socket_ = -1;
    int port_ = 0;
};

// A loopback port where nothing listens (taken from a socket that is closed again).
inline int ClosedPort() {
    const SilentServer taken;
    return taken.port();
}

} // namespace webtest
