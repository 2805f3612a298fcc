#pragma once
// Runs `body` in a forked child, waits until the child writes one byte to the pipe it is
// given (its "ready" or "done" signal), waits `after` more, then kills it with SIGKILL.
// Returns whether the child got that far and died by the signal. `body` must not return
// (it ends with _exit or is killed while working).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

inline bool KillChildAfterSignal(const std::function<void(int writeEnd)>& body,
                                 std::chrono::milliseconds after = std::chrono::milliseconds(0)) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(pipeEnds[0]);
        body(pipeEnds[1]);
        _exit(0);
    }
    close(pipeEnds[1]);
    char signal = 0;
    const bool signalled = read(pipeEnds[0], &signal, 1) == 1;
    close(pipeEnds[0]);
    if (signalled) std::this_thread::sleep_for(after);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return signalled && WIFSIGNALED(status);
}

} // namespace testsupport
