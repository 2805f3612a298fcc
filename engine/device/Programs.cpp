/*
 * Runs a program found in PATH, blocks until it ends and turns its result into one number.
 */
#include "engine/device/Programs.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/base/Log.h"

extern char** environ;

namespace engine::device {

int RunProgram(const std::vector<std::string>& argv) {
    if (argv.empty()) return -1;
    // posix_spawnp takes pointers to non-const characters, so it gets copies that live until the
    // call returns.
    std::vector<std::string> copies = argv;
    std::vector<char*> pointers;
    for (std::string& argument : copies) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, pointers[0], nullptr, nullptr, pointers.data(), environ) != 0) {
        log::Warn("cannot start {}", argv[0]);
        return -1;
    }
    int status = 0;
    // A signal may interrupt the wait, which is then simply repeated.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace engine::device
