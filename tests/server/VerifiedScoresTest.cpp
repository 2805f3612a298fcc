// Verified scores end to end: run records posted to a real score server, replayed by its
// verifier with the real game binary, on SQLite and PostgreSQL; the boards of verified bests.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <httplib.h>

#include "engine/base/Deflate.h"
#include "flow/RunRecordText.h"
#include "server/ServerFixture.h"
#include "server/common/FormCodec.h"
#include "server/score/VerifyStore.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RawHttp.h"
#include "tests/support/TempPath.h"

namespace server_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kGame = fs::path(SKYLINE_BIN_DIR) / "skyline-sprint";
constexpr const char* kRecordPath = "/PostRunRecord.php";
constexpr const char* kJobs = "SELECT job, device, claim, state, attempts FROM run_records ORDER BY job";
constexpr const char* kReplayed = "SELECT replayed FROM run_records WHERE replayed IS NOT NULL AND state IN ('verified', 'refused') ORDER BY job";

std::string ReadFile(const fs::path& file) {
    std::ostringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return text.str();
}

// The record of a headless run: seed 5's human-like autopilot ends its first run after about
// 34 s. Made once for the program.
const run_record::Record& HeadlessRecord() {
    static const run_record::Record record = [] {
        const testsupport::TempFolder folder("verified-record");
        const fs::path file = folder.path() / "run.record";
        const std::string command = kGame.string() +
                                    " --headless --accept-privacy --autopilot --autopilot-reaction 0.6"
                                    " --autopilot-slip 0.6 --seed 5 --seconds 42 --data-dir " +
                                    (folder.path() / "data").string() + " --record " + file.string() +
                                    " > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::string error;
        const auto read = run_record::Unpack(ReadFile(file), error);
        EXPECT_TRUE(read) << error;
        return read.value_or(run_record::Record{});
    }();
    return record;
}

struct Posted {
    int status = -1;
    std::string body;
};

Posted PostRecord(int port, const std::string& device, std::int64_t claim, const std::string& body,
                  const std::string& type = "application/octet-stream") {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(20, 0);
    const std::string query = form::Encode({{"idUser", device}, {"score", std::to_string(claim)}});
    const auto result = client.Post((std::string(kRecordPath) + "?" + query).c_str(), body, type.c_str());
    if (!result) return {};
    return {result->status, result->body};
}

class VerifiedScores : public ScoreServerTest {
protected:
    // Waits until no job is queued or running; the jobs as "job|device|claim|state|attempts".
    std::vector<std::string> SettledJobs(std::chrono::seconds within) {
        const auto until = std::chrono::steady_clock::now() + within;
        std::vector<std::string> jobs;
        do {
            jobs = Rows(kJobs, 5);
            const bool open = std::any_of(jobs.begin(), jobs.end(), [](const std::string& job) {
                return job.find("|queued|") != std::string::npos || job.find("|running|") != std::string::npos;
            });
            if (!open) return jobs;
            std::this_thread::sleep_for(200ms);
        } while (std::chrono::steady_clock::now() < until);
        ADD_FAILURE() << "jobs still open";
        return jobs;
    }
    std::string Board(const std::string& path, const std::string& form = BoardForm()) {
        return server_->Post(path, form).body;
    }
};

TEST_P(VerifiedScores, ARunVerifiesAndForgedChangedEndlessAndDamagedRecordsDoNot) {
    const run_record::Record& good = HeadlessRecord();
    ASSERT_GT(good.score, 0);
    auto& server = Start({"--game", kGame.string(), "--verify-limit", "15", "--boards", "verified"});
    ExpectDone(server, {.device = "player", .name = "Ann", .score = std::to_string(good.score)});
    ExpectDone(server, {.device = "forger", .name = "Forger", .score = "2000000000"});

    run_record::Record otherSeed = good;
    otherSeed.seed[0] ^= 1u;
    run_record::Record idle = good; // a day on the menu: nobody taps to play
    idle.frames = run_record::kMaxFrames;
    idle.input.clear();
    const std::string packed = run_record::Pack(good);
    // Each is queued; the good one goes last, after everything that could upset the queue.
    const std::pair<std::int64_t, std::string> jobs[] = {
        {good.score + 1, packed},                                  // a claim above the replay
        {good.score, run_record::Pack(otherSeed)},                 // another track
        {good.score, run_record::Pack(idle)},                      // never ends: the time limit
        {good.score, engine::Deflate("skyline-sprint run record\nnonsense\n")}, // not a record
        {good.score, packed},
    };
    for (const auto& [claim, body] : jobs) {
        const Posted reply = PostRecord(server.Port(), "player", claim, body);
        EXPECT_EQ(reply.status, 200) << reply.body;
    }
    // Refused at the door, leaving nothing queued: 10 MB declared, and a chunked body that runs
    // past the cap.
    const std::string head = std::string("POST ") + kRecordPath + "?idUser=player&score=1 HTTP/1.1\r\nHost: x\r\n"
                             "Content-Type: application/octet-stream\r\n";
    EXPECT_TRUE(testsupport::Exchange(server.Port(), head + "Content-Length: 10485760\r\n\r\n").starts_with("HTTP/1.1 413"));
    std::string chunked = head + "Transfer-Encoding: chunked\r\n\r\n";
    for (int i = 0; i < 20; ++i) chunked += "1000\r\n" + std::string(4096, 'x') + "\r\n";
    EXPECT_TRUE(testsupport::Exchange(server.Port(), chunked + "0\r\n\r\n").starts_with("HTTP/1.1 413"));
    EXPECT_EQ(PostRecord(server.Port(), "player", good.score, "plain garbage").status, 400);
    EXPECT_EQ(PostRecord(server.Port(), "player", good.score, packed, "text/plain").status, 415);
    EXPECT_EQ(PostRecord(server.Port(), "Null", good.score, packed).status, 400);

    const std::string claim = std::to_string(good.score);
    EXPECT_EQ(SettledJobs(300s), (std::vector<std::string>{
                                     "1|player|" + std::to_string(good.score + 1) + "|refused|1",
                                     "2|player|" + claim + "|refused|1",
                                     "3|player|" + claim + "|timed_out|1",
                                     "4|player|" + claim + "|refused|1",
                                     "5|player|" + claim + "|verified|1",
                                 }));
    // The forged claim's replay reached the real score; the other track's did not.
    const auto scores = Rows(kReplayed, 1);
    ASSERT_EQ(scores.size(), 3u); // the damaged record never replayed
    EXPECT_EQ(scores[0], claim);
    EXPECT_NE(scores[1], claim);
    EXPECT_EQ(scores[2], claim);
    // The forged best is on no verified board; the verified one is.
    EXPECT_EQ(Board("/GetScoreQV.php"), "Ann;Null;" + claim);
    EXPECT_EQ(Board("/GetScoreCountryQV.php", BoardForm("30", "US")), "Ann;Null;" + claim);
    // Without --boards verified the boards stay as they were: every best counts.
    Start({"--db", db_});
    EXPECT_EQ(Board("/GetScoreQV.php"), "Forger;Null;2000000000\nAnn;Null;" + claim);
}

TEST_P(VerifiedScores, AJobIsTakenOnceAndAgainOnlyWhenItsVerifierIsGone) {
    using score::JobState;
    const auto queue = score::OpenVerifyStore(db_);
    const std::int64_t first = queue->Enqueue("a", 10, "record a", 1000);
    const std::int64_t second = queue->Enqueue("b", 20, "record b", 1000);
    const auto taken = queue->Take("w1", 2000, 5000, 2);
    const auto next = queue->Take("w2", 2000, 5000, 2);
    ASSERT_TRUE(taken && next);
    EXPECT_EQ(taken->id, first);
    EXPECT_EQ(taken->record, "record a");
    EXPECT_EQ(next->id, second);
    EXPECT_FALSE(queue->Take("w3", 3000, 6000, 2)) << "both are leased";

    // w1 dies with its job: once the lease is out another verifier takes it, and the dead
    // one's late verdict no longer counts.
    const auto again = queue->Take("w3", 5001, 9000, 2);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, first);
    EXPECT_EQ(again->attempt, 2);
    queue->Finish(*taken, {JobState::verified, 999, "late"}, 6000);
    queue->Finish(*again, {JobState::verified, 10, "report"}, 6000);
    queue->Finish(*next, {JobState::refused, 19, "report"}, 6000);
    // A verified best only rises.
    queue->Enqueue("a", 5, "record a'", 7000);
    const auto lower = queue->Take("w3", 7000, 9000, 2);
    ASSERT_TRUE(lower);
    queue->Finish(*lower, {JobState::verified, 5, "report"}, 7000);
    EXPECT_EQ(Rows("SELECT device, best FROM verified_bests ORDER BY device", 2), std::vector<std::string>{"a|10"});

    // A job whose verifiers keep dying fails once it has been taken as often as allowed.
    queue->Enqueue("c", 30, "record c", 8000);
    ASSERT_TRUE(queue->Take("w4", 8000, 8500, 2));
    ASSERT_TRUE(queue->Take("w5", 8600, 9000, 2));
    EXPECT_FALSE(queue->Take("w6", 9100, 9500, 2));
    EXPECT_EQ(Rows(kJobs, 5), (std::vector<std::string>{"1|a|10|verified|2", "2|b|20|refused|1", "3|a|5|verified|1",
                                                        "4|c|30|failed|2"}));
}

TEST_P(VerifiedScores, TwoVerifierProcessesNeverTakeTheSameJob) {
    if (GetParam() == Backend::sqlite) GTEST_SKIP() << "SQLite has one verifier, inside the server";
    // A stand-in for the game that notes each record it replays and answers it verified,
    // with the score the record's body holds after its two header bytes.
    const fs::path game = dir_ / "game.sh", seen = dir_ / "seen";
    std::ofstream(game) << "#!/bin/sh\necho \"$2\" >> " << seen.string()
                        << "\nsleep 0.1\nprintf '{\"verify\":{\"matches\":true,\"timed_out\":false,\"score\":%s}}'"
                           " \"$(tail -c +3 \"$2\")\"\n";
    fs::permissions(game, fs::perms::owner_all);
    const auto queue = score::OpenVerifyStore(db_);
    constexpr int kJobsQueued = 24;
    for (int i = 0; i < kJobsQueued; ++i) queue->Enqueue("d" + std::to_string(i), 100 + i, "\x78\x9c" + std::to_string(100 + i), 0);

    std::vector<std::unique_ptr<testsupport::ChildProcess>> verifiers;
    for (int i = 0; i < 2; ++i)
        verifiers.push_back(std::make_unique<testsupport::ChildProcess>(
            std::vector<std::string>{SKYLINE_SCORE_VERIFIER, "--db", db_, "--game", game.string(), "--poll-ms", "20"},
            dir_ / ("verifier" + std::to_string(i) + ".log")));
    const auto jobs = SettledJobs(60s);
    for (auto& verifier : verifiers) {
        verifier->Kill(SIGTERM);
        EXPECT_EQ(verifier->Wait(5s), 0);
    }
    ASSERT_EQ(jobs.size(), static_cast<std::size_t>(kJobsQueued));
    for (const std::string& job : jobs) EXPECT_NE(job.find("|verified|1"), std::string::npos) << job;
    std::set<std::string> files;
    std::ifstream in(seen);
    for (std::string line; std::getline(in, line);) EXPECT_TRUE(files.insert(line).second) << line << " replayed twice";
    EXPECT_EQ(files.size(), static_cast<std::size_t>(kJobsQueued));
    EXPECT_EQ(Rows("SELECT count(DISTINCT worker) FROM run_records", 1), std::vector<std::string>{"2"})
        << "both verifiers took jobs";
}

INSTANTIATE_TEST_SUITE_P(Backends, VerifiedScores, testing::Values(Backend::sqlite, Backend::postgres), BackendName);

} // namespace
} // namespace server_test
