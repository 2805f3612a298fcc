#pragma once
// A program started in the background for a test (a server, or one of two games that play
// each other): its output goes to files, and it is killed when the object goes.
#include <signal.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class ChildProcess {
public:
    // `output` receives standard output and standard error together.
    ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& output) {
        pid_ = fork();
        if (pid_ != 0) return;
        const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    ~ChildProcess() {
        if (!exit_) Kill(SIGKILL);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Running() {
        Reap(WNOHANG);
        return !exit_;
    }
    void Kill(int signal) {
        if (exit_) return;
        kill(pid_, signal);
        Reap(0);
    }
    // The exit status (-1 after a signal), or nullopt when still running after `limit`.
    std::optional<int> Wait(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!exit_ && std::chrono::steady_clock::now() < end) {
            Reap(WNOHANG);
            if (!exit_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return exit_;
    }

private:
    void Reap(int options) {
        int status = 0;
        if (exit_ || waitpid(pid_, &status, options) != pid_) return;
        exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t pid_ = -1;
    std::optional<int> exit_;
};

// A UDP port nobody on loopback uses right now.
inline unsigned short FreeUdpPort() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

} // namespace testsupport
