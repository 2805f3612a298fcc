#pragma once
// A real server process (one of ours) on a free loopback port, for the tests and benchmarks
// that talk to it over HTTP. It dies with the process that started it, even when that crashes.
#include <string>
#include <vector>

#include <httplib.h>

namespace http {

class ServerProcess {
public:
    // Starts `executable` with `arguments` (plus --listen 127.0.0.1:0) and waits until it
    // prints "listening on HOST:PORT"; its log goes to `logFile`.
    ServerProcess(const std::string& executable, const std::vector<std::string>& arguments, std::string logFile);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Running() const { return port_ > 0; }
    int Port() const { return port_; }
    // SIGTERM, then waits for the exit; returns the exit status.
    int Stop();
    // Everything the server logged so far.
    std::string Log() const;
    // Waits up to two seconds for `text` to appear in the log (a reply can arrive before
    // the server has written its line).
    bool Logged(const std::string& text) const;

    // A POST of `body` (a form) to `path`; status -1 when the request failed.
    struct Reply {
        int status = -1;
        std::string body;
    };
    Reply Post(const std::string& path, const std::string& body, const httplib::Headers& headers = {}) const;
    Reply Get(const std::string& path, const httplib::Headers& headers = {}) const;

private:
    int pid_ = -1;
    int port_ = -1;
    std::string logFile_;
};

} // namespace http
