/*
 * Keeps the motion preference and can ask the desktop for it by running gsettings and reading its
 * first output line through a pipe. Asking only returns the answer; the caller has to pass it to
 * SetPrefersReducedMotion for it to be kept.
 */
#include "engine/device/MotionPreference.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <string_view>

extern char** environ;

namespace engine::device {
namespace {

std::optional<bool>& Preference() {
    static std::optional<bool> prefers;
    return prefers;
}

// The first line the command prints within `waitMs`, or nothing.
std::optional<std::string> FirstLineOf(char* const argv[], int waitMs) {
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child writes its standard output into the pipe and has no use for the reading end.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its writing end, or read would never see the end of output after the
    // child exits.
    close(out[1]);
    std::string text;
    if (started) {
        pollfd ready{out[0], POLLIN, 0};
        char buffer[128];
        while (text.find('\n') == std::string::npos && poll(&ready, 1, waitMs) > 0) {
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
            // Bounds the text when a command prints much without a newline.
            if (text.size() > 256) break;
        }
        // Until waitpid collects it, even a finished child keeps its pid, so the signal cannot
        // reach another process.
        kill(pid, SIGKILL);  // done or too slow: either way it is not waited for again
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(out[0]);
    if (!started) return std::nullopt;
    return text.substr(0, text.find('\n'));
}

} // namespace

std::optional<bool> PrefersReducedMotion() { return Preference(); }
void SetPrefersReducedMotion(std::optional<bool> prefers) { Preference() = prefers; }

std::optional<bool> AskDesktopForReducedMotion() {
    char tool[] = "gsettings", get[] = "get", schema[] = "org.gnome.desktop.interface", key[] = "enable-animations";
    char* argv[] = {tool, get, schema, key, nullptr};
    const std::optional<std::string> answer = FirstLineOf(argv, 500);
    // The meaning is inverted: animations switched off ("false") means less motion is wanted.
    if (answer == "false") return true;
    if (answer == "true") return false;
    return std::nullopt;
}

} // namespace engine::device
