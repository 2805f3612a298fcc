/*
 * Runs queued records through the game in a child process and turns what the child did and printed
 * into a stored verdict. Run calls VerifyNext in a loop; VerifyNext takes a job under a lease,
 * Replay writes the record file, starts the game and collects its output, Judge decides the state,
 * and the store's Finish records it. The stop flag handed down from Run ends a replay in progress
 * without a verdict, which leaves the job to its lease. The time limits nest: the game's own is
 * the shortest, then the deadline in Replay, then the lease.
 */
#include "server/score/Verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <vector>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "server/score/WallClock.h"

namespace score {
namespace {

using Clock = std::chrono::steady_clock;

// The game's start-up and content loading come before its replay limit starts counting.
constexpr std::chrono::seconds kStartUpAllowance{30};
// What is kept of a replay's output: its report whole (it is a few KiB), the end of its log.
constexpr std::size_t kMaxReportBytes = 64 * 1024;
constexpr std::size_t kLogTailBytes = 4 * 1024;

std::string WorkerName() {
    // The array starts zeroed and gethostname gets one byte less than its size, so even a cut-off
    // name ends in a zero. If the call fails the host part is empty, as in ":1234".
    std::array<char, 256> host{};
    if (::gethostname(host.data(), host.size() - 1) != 0) host[0] = '\0';
    return std::string(host.data()) + ":" + std::to_string(::getpid());
}

// The record in a file of its own, readable by this user only, removed with this.
class RecordFile {
public:
    RecordFile(const std::filesystem::path& folder, const Job& job)
        : path_(folder / ("job-" + std::to_string(job.id) + "-" + std::to_string(job.attempt) + ".record")) {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return;
        std::size_t written = 0;
        // A write may take only part of the data, so the loop goes on from where the last one
        // ended. An error leaves written short, and ok_ stays false.
        while (written < job.record.size()) {
            const ssize_t n = ::write(fd, job.record.data() + written, job.record.size() - written);
            if (n <= 0) break;
            written += static_cast<std::size_t>(n);
        }
        ok_ = ::close(fd) == 0 && written == job.record.size();
    }
    ~RecordFile() { ::unlink(path_.c_str()); }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    bool ok() const { return ok_; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    bool ok_ = false;
};

// Reads what is ready on `fd` into `into`, keeping at most `keep` bytes (the first ones, or
// with `tail` the last); false at the end of the stream.
bool Drain(int fd, std::string& into, std::size_t keep, bool tail) {
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // An interrupted or not yet ready read keeps the stream open; other errors count as its end.
    if (n < 0) return errno == EINTR || errno == EAGAIN;
    if (n == 0) return false;
    into.append(buffer, static_cast<std::size_t>(n));
    // Output beyond the limit is still read and then dropped, so the game never blocks on a full
    // pipe. For the log, 4000 bytes kept plus 1000 new make 5000, and the oldest 904 are erased to
    // leave 4096.
    if (into.size() > keep) {
        if (tail)
            into.erase(0, into.size() - keep);
        else
            into.resize(keep);
    }
    return true;
}

std::string ExitText(const ReplayExit& exit) {
    if (exit.killedAtDeadline) return "killed: still running past its limit and start-up allowance";
    if (exit.signal != 0) return "ended by signal " + std::to_string(exit.signal);
    return "exit status " + std::to_string(exit.status);
}

} // namespace

// The checks run from how the process ended to what it printed, so a report counts only after exit
// status 0. Verdicts made by withLog carry -1 as the replayed score and the log's tail in place of
// a report.
Verdict Judge(std::int64_t claim, const ReplayExit& exit, std::string_view out, std::string_view err) {
    const auto withLog = [&](JobState state, std::string what) {
        return Verdict{state, -1, std::move(what) + "\n" + std::string(err)};
    };
    // The game's processor-time limit (SIGXCPU, then SIGKILL) or ours.
    if (exit.killedAtDeadline || exit.signal == SIGXCPU || exit.signal == SIGKILL)
        return withLog(JobState::timed_out, exit.killedAtDeadline ? "killed past the deadline"
                                                                  : "ended by signal " + std::to_string(exit.signal));
    if (exit.signal != 0) return withLog(JobState::failed, "ended by signal " + std::to_string(exit.signal));
    // The game could not read the record: damaged, not a record, another version.
    if (exit.status == 2) return withLog(JobState::refused, "the game refused the record");
    if (exit.status != 0) return withLog(JobState::failed, "exit status " + std::to_string(exit.status));

    // With exceptions turned off, bad JSON gives a discarded value that is not an object. A report
    // cut at kMaxReportBytes normally ends up here too, as failed.
    const nlohmann::json report = nlohmann::json::parse(out, nullptr, false);
    const auto verify = report.is_object() ? report.find("verify") : report.end();
    if (!report.is_object() || verify == report.end() || !verify->is_object())
        return withLog(JobState::failed, "the report does not parse");
    const auto field = [&](const char* name) { return verify->find(name); };
    const auto matches = field("matches"), timedOut = field("timed_out"), score = field("score");
    if (matches == verify->end() || !matches->is_boolean() || timedOut == verify->end() || !timedOut->is_boolean() ||
        score == verify->end() || !score->is_number_integer())
        return withLog(JobState::failed, "the report lacks matches, timed_out or score");
    // The state starts as refused and changes only for a reason. With a claim of 1200, a matching
    // replay that scores 1200 is verified, one that scores 1100 stays refused, and timed_out
    // overrides both.
    Verdict verdict{JobState::refused, score->get<std::int64_t>(), std::string(out)};
    if (timedOut->get<bool>())
        verdict.state = JobState::timed_out;
    else if (matches->get<bool>() && verdict.replayed == claim)
        verdict.state = JobState::verified;
    return verdict;
}

Verifier::Verifier(VerifyStoreHandle& store, VerifierOptions options)
    : store_(store), options_(std::move(options)), worker_(WorkerName()) {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
    // finished name is read back from it.
    std::string name = (options_.scratch / "score-verifier-XXXXXX").string();
    if (!::mkdtemp(name.data()))
        throw std::filesystem::filesystem_error("cannot make a scratch folder", options_.scratch,
                                                std::error_code(errno, std::generic_category()));
    folder_ = name;
}

Verifier::~Verifier() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::optional<Verdict> Verifier::Replay(const Job& job, const std::atomic<bool>& stop) const {
    // Declared first, so the file is removed after the child has been waited for, on whichever
    // path Replay returns.
    const RecordFile file(folder_, job);
    if (!file.ok()) return Verdict{JobState::failed, -1, "the record could not be written to " + folder_.string()};
    // These strings are built before the fork because the child must not allocate; argv points
    // into them, so they have to live until then.
    const std::string limit = std::to_string(options_.limitSeconds);
    const std::string game = options_.game.string();
    std::vector<const char*> argv{game.c_str(), "--verify", file.path().c_str(), "--verify-limit", limit.c_str(),
                                  nullptr};
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return Verdict{JobState::failed, -1, "no pipe for the replay"};
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return Verdict{JobState::failed, -1, "no pipe for the replay"};
    }
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t pid = ::fork();
    // The child leaves by exec or _exit, and neither runs destructors, so it does not remove the
    // record file that it shares with the parent.
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec: this process has threads.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL); // a replay never outlives its verifier
        if (devNull >= 0) ::dup2(devNull, 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::close_range(3, ~0u, 0); // the server's sockets and files stay with the server
        ::execv(argv[0], const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    if (devNull >= 0) ::close(devNull);
    if (pid < 0) {
        ::close(out[0]);
        ::close(err[0]);
        return Verdict{JobState::failed, -1, "the replay could not be started"};
    }
    // With the default limit of 60 seconds, the deadline is 90 seconds from here.
    const auto deadline = Clock::now() + std::chrono::seconds(options_.limitSeconds) + kStartUpAllowance;
    ReplayExit exit;
    bool stopped = false;
    std::string report, log;
    std::array<pollfd, 2> streams{{{out[0], POLLIN, 0}, {err[0], POLLIN, 0}}};
    // A stream ends when all its write ends are closed, which is why the parent closed its own
    // copies above.
    while (streams[0].fd >= 0 || streams[1].fd >= 0) {
        if (stop) {
            stopped = true;
            break;
        }
        if (Clock::now() >= deadline) {
            exit.killedAtDeadline = true;
            break;
        }
        // The 100 ms timeout bounds how long a stop or the deadline goes unnoticed. A timeout and
        // an interrupted poll both go back to those checks.
        if (::poll(streams.data(), streams.size(), 100) <= 0) continue;
        for (std::size_t i = 0; i < streams.size(); ++i) {
            // A hang-up is reported in revents without being asked for, and the read that follows
            // then finds the end of the stream.
            if (streams[i].fd < 0 || streams[i].revents == 0) continue;
            if (!Drain(streams[i].fd, i == 0 ? report : log, i == 0 ? kMaxReportBytes : kLogTailBytes, i == 1)) {
                ::close(streams[i].fd);
                // poll skips negative descriptors, and the loop ends once both are negative.
                streams[i].fd = -1;
            }
        }
    }
    // The kill comes before waitpid, which would otherwise wait for a game that is still running.
    if (exit.killedAtDeadline || stopped) ::kill(pid, SIGKILL);
    for (const pollfd& stream : streams)
        if (stream.fd >= 0) ::close(stream.fd);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (stopped) return std::nullopt;
    // After a deadline kill the status would only show our own SIGKILL, so it is not decoded.
    if (!exit.killedAtDeadline) {
        if (WIFSIGNALED(status)) exit.signal = WTERMSIG(status);
        if (WIFEXITED(status)) exit.status = WEXITSTATUS(status);
    }
    Verdict verdict = Judge(job.claim, exit, report, log);
    if (verdict.state != JobState::verified && verdict.state != JobState::refused)
        spdlog::warn("run record {}: {} ({})", job.id, JobStateName(verdict.state), ExitText(exit));
    return verdict;
}

bool Verifier::VerifyNext(const std::atomic<bool>& stop) {
    const auto store = store_.Get();
    if (!store) return false;
    try {
        const std::int64_t now = WallMicros();
        // By default 60 + 2 * 30 = 120 seconds, 30 more than the replay's deadline, which leaves
        // time to store the verdict before the lease runs out.
        const auto lease = std::chrono::seconds(options_.limitSeconds) + 2 * kStartUpAllowance;
        const std::optional<Job> job =
            store->Take(worker_, now, now + std::chrono::duration_cast<std::chrono::microseconds>(lease).count(),
                        options_.maxAttempts);
        if (!job) return false;
        const auto started = Clock::now();
        const std::optional<Verdict> verdict = Replay(*job, stop);
        // No verdict means that stop was set; Finish is not called, and the job stays leased.
        if (!verdict) return false;
        store->Finish(*job, *verdict, WallMicros());
        spdlog::info("run record {} {}: claim {}, replayed {}, {:.0f} ms", job->id, JobStateName(verdict->state),
                     job->claim, verdict->replayed,
                     std::chrono::duration<double, std::milli>(Clock::now() - started).count());
        return true;
    } catch (const StoreError& error) {
        spdlog::error("verification queue: {}", error.what());
        return false;
    }
}

void Verifier::Run(const std::atomic<bool>& stop) {
    while (!stop) {
        // After a finished job the next is tried at once. Otherwise the wait goes in steps of 50
        // ms, so that a stop does not have to sit out the whole of idlePoll.
        if (VerifyNext(stop)) continue;
        for (auto waited = std::chrono::milliseconds(0); waited < options_.idlePoll && !stop;
             waited += std::chrono::milliseconds(50))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// The thread uses verifier_ and stop_ as soon as it starts, so thread_ must stay the last member
// declared.
VerifierThread::VerifierThread(VerifyStoreHandle& store, VerifierOptions options)
    : verifier_(store, std::move(options)), thread_([this] { verifier_.Run(stop_); }) {}

VerifierThread::~VerifierThread() {
    stop_ = true;
    // The join keeps verifier_ and its scratch folder in place until Run has returned.
    thread_.join();
}

} // namespace score
