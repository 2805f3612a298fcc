// The verdict on a replay: only a matching replay of exactly the claimed score verifies;
// every other ending is kept under its own state.
#include <gtest/gtest.h>

#include <csignal>

#include "server/score/Verifier.h"

namespace {

using score::JobState;
using score::ReplayExit;

// A whole report: the two flags are JSON booleans and the score is an integer. The crash case
// reuses it to show that a bad exit outweighs a good report.
constexpr const char* kMatch = R"({"verify":{"matches":true,"timed_out":false,"score":544}})";

TEST(VerifierJudge, OnlyAMatchingReplayOfTheClaimVerifies) {
    struct Case {
        const char* name;
        std::int64_t claim;
        ReplayExit exit;
        const char* out;
        JobState state;
        // -1 means that no score was taken from a replay. A refusal with a whole report still
        // keeps its score: a claim of 545 against this report is refused with 544 kept.
        std::int64_t replayed;
    };
    // An empty exit leaves the report to decide; a deadline, signal or status decides by itself.
    // Status 2 refuses the record, while 127 is a failure that says nothing against the run.
    const Case cases[] = {
        {"match", 544, {}, kMatch, JobState::verified, 544},
        {"claim above the replay", 545, {}, kMatch, JobState::refused, 544},
        {"claim below the replay", 543, {}, kMatch, JobState::refused, 544},
        {"replay differs", 544, {}, R"({"verify":{"matches":false,"timed_out":false,"score":544}})", JobState::refused, 544},
        {"replay past its limit", 544, {}, R"({"verify":{"matches":false,"timed_out":true,"score":12}})",
         JobState::timed_out, 12},
        {"killed at our deadline", 544, {.killedAtDeadline = true}, "", JobState::timed_out, -1},
        {"processor limit", 544, {.signal = SIGXCPU}, "", JobState::timed_out, -1},
        {"crash", 544, {.signal = SIGSEGV}, kMatch, JobState::failed, -1},
        {"record refused by the game", 544, {.status = 2}, "", JobState::refused, -1},
        {"game not started", 544, {.status = 127}, "", JobState::failed, -1},
        {"report cut short", 544, {}, R"({"verify":{"matches":tr)", JobState::failed, -1},
        {"no verify object", 544, {}, R"({"score":544})", JobState::failed, -1},
        {"matches as text", 544, {}, R"({"verify":{"matches":"true","timed_out":false,"score":544}})",
         JobState::failed, -1},
        {"score as a float", 544, {}, R"({"verify":{"matches":true,"timed_out":false,"score":544.0}})",
         JobState::failed, -1},
        {"not JSON", 544, {}, "544", JobState::failed, -1},
    };
    for (const Case& c : cases) {
        const score::Verdict verdict = score::Judge(c.claim, c.exit, c.out, "log tail");
        // Compared by name, so that a mismatch prints a word instead of a raw enum value.
        EXPECT_EQ(score::JobStateName(verdict.state), score::JobStateName(c.state)) << c.name;
        EXPECT_EQ(verdict.replayed, c.replayed) << c.name;
        // Holds even where the game printed nothing, as when it is killed at the deadline.
        EXPECT_FALSE(verdict.report.empty()) << c.name;
    }
}

} // namespace
