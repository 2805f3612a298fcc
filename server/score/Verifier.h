#pragma once
// The verifier: takes a job from the queue, writes its record to a private file, replays it
// with the game's own binary (`GAME --verify FILE --verify-limit S`, started directly, never
// through a shell), judges the printed report and stores the verdict. A record verifies only
// when the replay matches it and the replayed score equals the claim exactly; whatever else
// happens (a refused or damaged record, a replay past its limit, a crash, a report that does
// not parse) is kept as its state and never raises a verified best.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "server/score/StoreHandle.h"

namespace score {

struct VerifierOptions {
    std::filesystem::path game;                       // the game's executable
    int limitSeconds = 60;                            // its --verify-limit, real seconds of a replay
    std::filesystem::path scratch = std::filesystem::temp_directory_path(); // holds a private folder
    std::chrono::milliseconds idlePoll{500};          // the wait before looking again at an empty queue
    int maxAttempts = 3;                              // a job whose verifier died this often fails
};

// How a replay process ended.
struct ReplayExit {
    bool killedAtDeadline = false; // it ran past the limit and its start-up allowance
    int signal = 0;                // the signal that ended it, 0 when it exited
    int status = 0;                // its exit status
};

// The verdict on a replay: how it ended and what it printed (its report on stdout, its log's
// last lines on stderr).
Verdict Judge(std::int64_t claim, const ReplayExit& exit, std::string_view out, std::string_view err);

class Verifier {
public:
    // Makes its private scratch folder (mode 0700); throws std::filesystem::filesystem_error.
    Verifier(VerifyStoreHandle& store, VerifierOptions options);
    ~Verifier();
    Verifier(const Verifier&) = delete;
    Verifier& operator=(const Verifier&) = delete;

    // Replays one job's record with the game; nothing when `stop` was set on the way (the
    // replay is killed, and the job is taken again once its lease runs out).
    std::optional<Verdict> Replay(const Job& job, const std::atomic<bool>& stop) const;
    // Takes one job, replays it and stores its verdict; false when there was none to take (or
    // the queue could not be reached).
    bool VerifyNext(const std::atomic<bool>& stop);
    // Verifies jobs until `stop` is set, waiting `idlePoll` whenever the queue is empty.
    void Run(const std::atomic<bool>& stop);

private:
    VerifyStoreHandle& store_;
    VerifierOptions options_;
    std::filesystem::path folder_; // private to this verifier
    std::string worker_;           // "host:pid", kept in the rows it takes
};

// One verifier on a thread of its own, inside the score server (SQLite's one verifier).
class VerifierThread {
public:
    VerifierThread(VerifyStoreHandle& store, VerifierOptions options);
    // Stops at once: a job in hand is left to its lease.
    ~VerifierThread();

private:
    Verifier verifier_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace score
