#pragma once
// An HTTP server of a test's own on a free loopback port, serving from a thread until the
// test is done. Routes are added to server() before Start().
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace testsupport {

class HttpTestServer {
public:
    HttpTestServer() { server_.set_keep_alive_max_count(1); }  // no idle connection holds the teardown up
    ~HttpTestServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    httplib::Server& server() { return server_; }
    void Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

} // namespace testsupport
