/*
 * Runs a server as a child process and talks to it over loopback HTTP. The constructor forks, then
 * reads the child's standard output through a pipe to learn which port it got; Post and Get
 * connect to that port. Standard error goes to the log file, which Log and Logged read back. Stop
 * ends the child and resets the pid and port, and the destructor calls it.
 */
#include "server/common/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace http {

ServerProcess::ServerProcess(const std::string& executable, const std::vector<std::string>& arguments,
                             std::string logFile)
    : logFile_(std::move(logFile)) {
    std::vector<std::string> words{executable, "--listen", "127.0.0.1:0"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // Built before the fork, since allocating between fork and exec is not safe in a threaded
    // process. The pointers borrow from `words`, which must stay unchanged until execv.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    const int log = ::open(logFile_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    pid_ = ::fork();
    if (pid_ == 0) { // only calls that are safe between fork and exec
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(log);
    ::close(out[1]);
    // The server prints "listening on HOST:PORT" once it accepts connections.
    std::string printed;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (printed.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
        pollfd entry{out[0], POLLIN, 0};
        if (::poll(&entry, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        // With the parent's write end closed, 0 means the child exited or closed its output before
        // finishing the line.
        if (got <= 0) break;
        printed.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(out[0]);
    const std::size_t colon = printed.rfind(':');
    if (printed.starts_with("listening on ") && colon != std::string::npos) port_ = std::stoi(printed.substr(colon + 1));
}

ServerProcess::~ServerProcess() { Stop(); }

int ServerProcess::Stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    // Allows about 200 * 50 ms = 10 seconds for the exit. Once this loop has reaped the child, the
    // next waitpid returns -1, not 0, so the SIGKILL is skipped and `status` is kept.
    for (int i = 0; i < 200 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (::waitpid(pid_, &status, WNOHANG) == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
    }
    // A second Stop, such as the destructor's, then returns -1 without signalling a pid the system
    // may have reused.
    pid_ = -1;
    port_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ServerProcess::Log() const {
    std::ifstream file(logFile_);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool ServerProcess::Logged(const std::string& text) const {
    for (int i = 0; i < 40; ++i) {
        if (Log().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

ServerProcess::Reply ServerProcess::Post(const std::string& path, const std::string& body,
                                         const httplib::Headers& headers) const {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(10, 0);
    const auto result = client.Post(path.c_str(), headers, body, "application/x-www-form-urlencoded");
    // No HTTP answer at all gives status -1; an error status such as 404 is returned as received.
    if (!result) return {};
    return {result->status, result->body};
}

ServerProcess::Reply ServerProcess::Get(const std::string& path, const httplib::Headers& headers) const {
    httplib::Client client("127.0.0.1", port_);
    const auto result = client.Get(path.c_str(), headers);
    if (!result) return {};
    return {result->status, result->body};
}

} // namespace http
