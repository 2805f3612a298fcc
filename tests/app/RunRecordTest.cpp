// Run records against the real game program: a headless run's record replays to the same
// run, also when the run came in the middle of a session; a record changed in any way that
// changes the run is refused, and records that cannot be read are refused without a replay.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/base/Deflate.h"
#include "flow/RunRecordText.h"
#include "server/score/ScoreServerProcess.h"
#include "support/TempPath.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGame = fs::path(SKYLINE_BIN_DIR) / "skyline-sprint";

std::string ReadFile(const fs::path& file) {
    std::ostringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return text.str();
}

void WriteFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Runs the game; returns its exit code. Its stdout goes to `out`.
int Game(const std::string& arguments, const fs::path& out) {
    const std::string command = kGame.string() + " " + arguments + " > " + out.string() + " 2> " + out.string() + ".log";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The record of a session's last finished run. A human-like autopilot ends runs early: the
// first run of seed 5 ends after about 34 s, the second after 68 s more.
run_record::Record RecordOf(const fs::path& folder, const std::string& name, double seconds) {
    const fs::path file = folder / (name + ".record");
    const std::string arguments = "--headless --accept-privacy --autopilot --autopilot-reaction 0.6 --autopilot-slip 0.6 "
                                  "--seed 5 --seconds " + std::to_string(seconds) + " --data-dir " +
                                  (folder / name).string() + " --record " + file.string();
    EXPECT_EQ(Game(arguments, folder / (name + ".out")), 0);
    std::string error;
    std::optional<run_record::Record> record = run_record::Unpack(ReadFile(file), error);
    EXPECT_TRUE(record) << error;
    return record.value_or(run_record::Record{});
}

// The replayed report's "verify" object.
nlohmann::json Verify(const fs::path& folder, const std::string& name, const std::string& packed,
                      const std::string& flags = "") {
    const fs::path file = folder / (name + ".record");
    WriteFile(file, packed);
    const fs::path out = folder / (name + ".verify");
    if (Game("--verify " + file.string() + " " + flags, out) != 0) return nullptr;
    return nlohmann::json::parse(ReadFile(out), nullptr, false).value("verify", nlohmann::json());
}

class RunRecordProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!fs::exists(kGame)) return;
        folder_ = new testsupport::TempFolder("run_record");
        first_ = new run_record::Record(RecordOf(folder_->path(), "first", 42));
        second_ = new run_record::Record(RecordOf(folder_->path(), "second", 107.6));
        third_ = new run_record::Record(RecordOf(folder_->path(), "third", 120));
    }
    static void TearDownTestSuite() {
        delete first_;
        delete second_;
        delete third_;
        delete folder_;
    }
    void SetUp() override {
        if (!fs::exists(kGame)) GTEST_SKIP() << "build skyline-sprint first";
    }
    static inline testsupport::TempFolder* folder_ = nullptr;
    static inline run_record::Record* first_ = nullptr;   // the guide's run, first of its session
    static inline run_record::Record* second_ = nullptr;  // the next run, started from the results page
    // A later run, after an interstitial shown at a game over (closed before the run, as it
    // covers every page); its taps reach beyond the screen's edge.
    static inline run_record::Record* third_ = nullptr;
};

std::string StateOf(const run_record::Record& r, const std::string& name) {
    for (const auto& [key, value] : r.state)
        if (key == name) return value;
    return {};
}

TEST_F(RunRecordProgram, ARunInTheMiddleOfASessionReplaysAlone) {
    ASSERT_GT(second_->frames, 60 * 30);
    EXPECT_EQ(second_->state.size(), first_->state.size());
    EXPECT_EQ(StateOf(*third_, "advertOnView"), "none") << "no run starts under an advert";
    EXPECT_NE(third_->input.find(" -"), std::string::npos) << third_->input;
    const struct {
        std::string name;
        const run_record::Record* record;
    } cases[] = {{"second", second_}, {"third", third_}};
    std::vector<std::future<nlohmann::json>> replays;
    for (const auto& c : cases)
        replays.push_back(std::async(std::launch::async, [&c] {
            return Verify(folder_->path(), "replay-" + c.name, run_record::Pack(*c.record));
        }));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const run_record::Record& claim = *cases[i].record;
        const nlohmann::json replayed = replays[i].get();
        ASSERT_TRUE(replayed.is_object()) << cases[i].name;
        EXPECT_TRUE(replayed["ended"]) << cases[i].name;
        EXPECT_EQ(replayed["score"], claim.score) << cases[i].name;
        EXPECT_EQ(replayed["coins"], claim.coins) << cases[i].name;
        EXPECT_EQ(replayed["frames"], claim.frames) << cases[i].name;
        EXPECT_EQ(replayed["run_hash"], replayed["claimed"]["run_hash"]) << cases[i].name;
        EXPECT_TRUE(replayed["matches"]) << cases[i].name;
    }
    // Three minutes of play would fit the aim of 4 KiB packed.
    EXPECT_LT(run_record::Pack(*second_).size() * 180 * 60 / second_->frames, 4096u);
}

TEST_F(RunRecordProgram, ARecordChangedInAWayThatChangesTheRunIsRefused) {
    const auto edit = [](const std::function<void(run_record::Record&)>& change) {
        run_record::Record forged = *first_;
        change(forged);
        return run_record::Pack(forged);
    };
    const auto setState = [](run_record::Record& r, const std::string& name, const std::string& value) {
        for (auto& [key, text] : r.state)
            if (key == name) text = value;
    };
    const struct {
        std::string name;
        std::string packed;
    } cases[] = {
        {"unchanged", run_record::Pack(*first_)},
        // The first lane change of the guide, a frame later.
        {"moved", edit([](run_record::Record& r) {
             const std::size_t at = r.input.find(" press ", r.input.find("release"));
             const std::size_t line = r.input.rfind('\n', at) + 1;
             const double seconds = std::stod(r.input.substr(line, at - line)) + 1.0 / 60.0;
             r.input.replace(line, at - line, fmt::format("{:.3f}", seconds));
         })},
        {"seed", edit([](run_record::Record& r) { r.seed[2] ^= 1; })},
        {"claim", edit([](run_record::Record& r) { r.score += 1; })},
        {"upgrade", edit([&](run_record::Record& r) { setState(r, "levelUpgradeCable", "3"); })},
        // A downloaded challenge in use: its reward is drawn and its letters lie on the track.
        {"challenge", edit([&](run_record::Record& r) { setState(r, "dataChallengeUse", "C01;daily;RUN;0;1,2"); })},
    };
    std::vector<std::future<nlohmann::json>> replays;
    for (const auto& c : cases)
        replays.push_back(std::async(std::launch::async, [&c] { return Verify(folder_->path(), c.name, c.packed); }));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const nlohmann::json replayed = replays[i].get();
        ASSERT_TRUE(replayed.is_object()) << cases[i].name;
        EXPECT_EQ(replayed["matches"], i == 0) << cases[i].name << ": " << replayed.dump();
    }
}

TEST_F(RunRecordProgram, ARecordThatNeverEndsStopsAtTheTimeLimit) {
    // A day on the menu: nobody taps to play, so the run never ends.
    run_record::Record idle = *first_;
    idle.frames = run_record::kMaxFrames;
    idle.input.clear();
    const auto start = std::chrono::steady_clock::now();
    const nlohmann::json replayed = Verify(folder_->path(), "idle", run_record::Pack(idle), "--verify-limit 3");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    ASSERT_TRUE(replayed.is_object());
    EXPECT_TRUE(replayed["timed_out"]);
    EXPECT_FALSE(replayed["ended"]);
    EXPECT_FALSE(replayed["matches"]);
}

// One process verifies a list of records: each line is what --verify prints for that record
// (the same fresh start, whatever came before it), and a record that is forged, never ends,
// cannot be read or is not there gives its line without harming the ones after it.
TEST_F(RunRecordProgram, ABatchReplaysEachRecordAsVerifyDoes) {
    run_record::Record forged = *first_;
    forged.score += 1;
    run_record::Record idle = *first_;
    idle.frames = run_record::kMaxFrames;
    idle.input.clear();
    const fs::path dir = folder_->path();
    WriteFile(dir / "batch-first.record", run_record::Pack(*first_));
    WriteFile(dir / "batch-second.record", run_record::Pack(*second_));
    WriteFile(dir / "batch-forged.record", run_record::Pack(forged));
    WriteFile(dir / "batch-idle.record", run_record::Pack(idle));
    WriteFile(dir / "batch-garbage.record", "\x78\x9c not a record at all");
    const std::vector<std::string> names = {"batch-second", "batch-forged", "batch-idle", "batch-garbage",
                                            "batch-missing", "batch-first", "batch-second"};
    std::string list;
    for (const std::string& name : names) list += (dir / (name + ".record")).string() + "\n";
    WriteFile(dir / "batch.list", list);
    // The limit is each replay's: long enough for the longest record in a sanitizer build.
    ASSERT_EQ(Game("--verify-batch --verify-limit 15 < " + (dir / "batch.list").string(), dir / "batch.out"), 0);

    std::istringstream lines(ReadFile(dir / "batch.out"));
    std::vector<nlohmann::json> reports;
    for (std::string line; std::getline(lines, line);) reports.push_back(nlohmann::json::parse(line, nullptr, false));
    ASSERT_EQ(reports.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(reports[i].value("record", ""), (dir / (names[i] + ".record")).string()) << i;
    const auto alone = [&](const std::string& name) {
        EXPECT_EQ(Game("--verify " + (dir / (name + ".record")).string(), dir / (name + ".alone")), 0) << name;
        nlohmann::json report = nlohmann::json::parse(ReadFile(dir / (name + ".alone")), nullptr, false);
        report["record"] = (dir / (name + ".record")).string();
        return report;
    };
    const auto withoutTime = [](nlohmann::json report) {
        report.erase("wall_ms");
        return report;
    };
    for (std::size_t i : {0u, 5u, 6u}) {
        EXPECT_TRUE(reports[i]["verify"]["matches"]) << names[i];
        EXPECT_EQ(withoutTime(reports[i]), withoutTime(alone(names[i]))) << names[i];
    }
    EXPECT_FALSE(reports[1]["verify"]["matches"]);
    EXPECT_TRUE(reports[2]["verify"]["timed_out"]);
    EXPECT_THAT(reports[3].value("error", ""), ::testing::HasSubstr("record"));
    EXPECT_THAT(reports[4].value("error", ""), ::testing::HasSubstr("cannot be read"));
}

TEST_F(RunRecordProgram, UnreadableRecordsAreRefusedBeforeAnyReplay) {
    const std::string text = run_record::Write(*first_);
    std::string otherVersion = text;
    otherVersion.replace(otherVersion.find("version ") + 8, run_record::GameVersion().size(), "9.9.9");
    const auto withAdvert = [&text](const std::string& value) {
        std::string edited = text;
        const std::size_t at = edited.find("state advertOnView ") + 19;
        return engine::Deflate(edited.replace(at, edited.find('\n', at) - at, value));
    };
    const auto withOwnedHeroes = [&text](const std::string& value) {
        std::string edited = text;
        const std::size_t at = edited.find("state listHeroUnlock ") + 21;
        return engine::Deflate(edited.replace(at, edited.find('\n', at) - at, value));
    };
    const auto withReply = [&text](const std::string& lines) {
        std::string edited = text;
        return engine::Deflate(edited.insert(edited.find("\ninput\n") + 1, lines));
    };
    const struct {
        std::string name;
        std::string bytes;
    } cases[] = {
        {"huge", std::string(10 * 1024 * 1024, 'x')},
        {"garbage", "\x78\x9c not a record at all"},
        {"plain text", text},
        {"cut short", run_record::Pack(*first_).substr(0, 200)},
        {"other version", engine::Deflate(otherVersion)},
        {"anchored input", engine::Deflate(text + "play+1 tap 240 400\n")},
        {"advert of no kind", withAdvert("banner:1")},
        {"advert shown for less than nothing", withAdvert("video:-1")},
        {"advert shown for ever", withAdvert("interstitial:inf")},
        // The heroes owned: catalogue codes joined by commas.
        {"owned hero of no code", withOwnedHeroes("001,,002")},
        {"owned hero code with a space", withOwnedHeroes("001,0 2")},
        {"more heroes owned than a catalogue holds", withOwnedHeroes(fmt::format("{}", fmt::join(std::vector<std::string>(65, "001"), ",")))},
        // Web replies the run took: a status, a lowercase channel, a text only when it came.
        {"reply of no status", withReply("reply 5 mission done M01;daily;0;3;0;250\n")},
        {"reply on no channel", withReply("reply 5 Mission ok M01;daily;0;3;0;250\n")},
        {"text of a failed reply", withReply("reply 5 mission failed M01\n")},
        {"reply past the run", withReply(fmt::format("reply {} mission failed\n", first_->frames + 1))},
        {"replies out of order", withReply("reply 9 mission failed\nreply 8 challenge failed\n")},
        {"reply with a bare line break", withReply("reply 5 mission ok M01\rx\n")},
        {"reply with a cut escape", withReply("reply 5 mission ok M01%4\n")},
    };
    for (const auto& c : cases) {
        const fs::path file = folder_->path() / "bad.record";
        WriteFile(file, c.bytes);
        EXPECT_EQ(Game("--verify " + file.string(), folder_->path() / "bad.out"), 2) << c.name;
        EXPECT_EQ(ReadFile(folder_->path() / "bad.out"), "") << c.name;
    }
}

// The first run of a session against a score server with a mission and a challenge on offer:
// both arrive after the run's record began (the challenge's reward drawn from the run's
// generator), and the replay, which asks no server, takes them in the same frames from the
// record. Edited or dropped, an offer's reply gives another run.
TEST(RunRecordOffers, AFirstRunWhoseOffersArriveDuringItVerifiesAndAnEditedOfferDoesNot) {
    if (!fs::exists(kGame)) GTEST_SKIP() << "build skyline-sprint first";
    const testsupport::TempFolder folder("run_record_offers");
    const score::ScoreServerProcess server(
        {"--db", (folder.path() / "scores.db").string(), "--offers",
         (fs::path(SKYLINE_FIXTURES_DIR) / "offers" / "one-of-each.json").string()},
        (folder.path() / "server.log").string());
    ASSERT_TRUE(server.Running());
    const fs::path file = folder.path() / "first.record";
    // With these offers, seed 3's clumsy autopilot ends its first run after about 31 s (a server
    // named, the session keeps pace with the real clock).
    ASSERT_EQ(Game("--headless --accept-privacy --autopilot --autopilot-reaction 0.9 --autopilot-slip 0.9 --seed 3 "
                   "--seconds 38 --data-dir " + (folder.path() / "data").string() + " --record " + file.string() +
                       " --score-server http://127.0.0.1:" + std::to_string(server.Port()),
                   folder.path() / "session.out"),
              0);
    std::string error;
    const std::optional<run_record::Record> record = run_record::Unpack(ReadFile(file), error);
    ASSERT_TRUE(record) << error;
    const auto replyOn = [](run_record::Record& r, const std::string& channel) -> engine::web::ChannelReply& {
        for (engine::web::ChannelReply& reply : r.replies)
            if (reply.channel == channel && reply.status == engine::web::Status::ok) return reply;
        ADD_FAILURE() << "no reply on " << channel;
        static engine::web::ChannelReply none;
        return none;
    };
    run_record::Record live = *record;
    EXPECT_EQ(replyOn(live, "mission").text, "M01;daily;0;3;0;250");
    EXPECT_EQ(replyOn(live, "challenge").text, "C01;daily;AB;1;2,3");
    EXPECT_EQ(StateOf(live, "dataChallengeUse"), "") << "the offer came after the record's reset";

    const auto edit = [&live](const std::function<void(run_record::Record&)>& change) {
        run_record::Record forged = live;
        change(forged);
        return run_record::Pack(forged);
    };
    const struct {
        std::string name;
        std::string packed;
    } cases[] = {
        {"unchanged", run_record::Pack(live)},
        // A reward of one amount: none is drawn from the run's generator.
        {"fixed-reward", edit([&](run_record::Record& r) { replyOn(r, "challenge").text = "C01;daily;AB;1;2,2"; })},
        {"dropped", edit([](run_record::Record& r) {
             std::erase_if(r.replies, [](const engine::web::ChannelReply& reply) { return reply.channel == "challenge"; });
         })},
    };
    std::vector<std::future<nlohmann::json>> replays;
    for (const auto& c : cases)
        replays.push_back(std::async(std::launch::async, [&] { return Verify(folder.path(), "offers-" + c.name, c.packed); }));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const nlohmann::json replayed = replays[i].get();
        ASSERT_TRUE(replayed.is_object()) << cases[i].name;
        EXPECT_EQ(replayed["matches"], i == 0) << cases[i].name << ": " << replayed.dump();
    }
}

} // namespace
