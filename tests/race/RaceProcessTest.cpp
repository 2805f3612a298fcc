// Two headless games race each other through a real room-server process on loopback.
#include <gtest/gtest.h>

#include <chrono>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/server/room/RoomPeer.h"
#include "tests/support/LatencyRelay.h"
#include "tests/support/TempPath.h"

namespace {

using namespace std::chrono_literals;

// Runs into the left wall until the chaser catches the hero.
constexpr const char* kCrashScript = "play+2.0 swipe left\nplay+3.0 swipe left\nplay+4.0 swipe left\n";

class RaceProcessTest : public ::testing::Test {
protected:
    // A game that races for `seconds_`; `extra` adds its own flags; `port` is where it finds the
    // room server (0: the server itself).
    std::unique_ptr<testsupport::ChildProcess> StartGame(const std::string& name, std::uint64_t seed,
                                                         std::vector<std::string> extra, unsigned short port = 0) {
        const std::filesystem::path dir = folder_.path() / name;
        std::filesystem::create_directories(dir);
        std::vector<std::string> argv{std::string(SKYLINE_BIN_DIR) + "/skyline-sprint", "--headless", "--accept-privacy",
                                      "--seconds", std::to_string(seconds_), "--seed", std::to_string(seed), "--data-dir",
                                      (dir / "data").string(), "--report", (dir / "report.json").string(),
                                      "--room-server", "127.0.0.1:" + std::to_string(port ? port : server_.port())};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return std::make_unique<testsupport::ChildProcess>(argv, dir / "log");
    }
    nlohmann::json Race(const std::string& name) {
        std::ifstream in(folder_.path() / name / "report.json");
        const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
        return report.is_object() ? report["race"] : nlohmann::json();
    }
    std::string Log(const std::string& name) {
        std::ostringstream text;
        text << std::ifstream(folder_.path() / name / "log").rdbuf();
        return text.str();
    }
    // Waits until the game's log holds `text`; false when it does not within `limit`.
    bool WaitForLog(const std::string& name, std::string_view text, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (Log(name).find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }
    std::filesystem::path Script() {
        const std::filesystem::path script = folder_.path() / "crash.input";
        std::ofstream(script) << kCrashScript;
        return script;
    }

    // The live-view pictures a game kept with --race-frames, by file name.
    std::map<std::string, std::vector<std::uint8_t>> Frames(const std::string& name, const std::string& side) {
        std::map<std::string, std::vector<std::uint8_t>> frames;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path() / name / "frames")) {
            const std::string file = entry.path().filename().string();
            if (!file.starts_with(side + "-")) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            frames[file.substr(side.size() + 1)] = {std::istreambuf_iterator<char>(in), {}};
        }
        return frames;
    }
    std::vector<std::string> FramesFlag(const std::string& name) {
        std::filesystem::create_directories(folder_.path() / name / "frames");
        return {"--race-frames", (folder_.path() / name / "frames").string()};
    }

    testsupport::TempFolder folder_{"race"};
    int seconds_ = 60;  // of each game
    room_test::ServerProcess server_{folder_.path() / "server.log"};
};

TEST_F(RaceProcessTest, QuickMatchPairsBothStartTogetherAndTheOneThatCrashesLoses) {
    auto a = StartGame("a", 1, {"--race", "quick", "--input", Script().string(), "--race-picture",
                                std::string(SKYLINE_FIXTURES_DIR) + "/race_picture.jpg"});
    // A finds no open room and makes its own; only then does B start, so B joins it (a fixed
    // head start loses to a slow load on a busy machine).
    WaitForLog("a", "no open room", 60s);
    auto b = StartGame("b", 2, {"--race", "quick", "--autopilot"});
    ASSERT_EQ(a->Wait(90s), 0) << Log("a");
    ASSERT_EQ(b->Wait(90s), 0) << Log("b");
    const nlohmann::json raceA = Race("a"), raceB = Race("b");
    ASSERT_TRUE(raceA.is_object() && raceB.is_object());
    EXPECT_EQ(raceA["role"], "master");
    EXPECT_EQ(raceB["role"], "guest");
    // Both name lists, master first, as the race began on both devices.
    EXPECT_EQ(raceA["players"].size(), 2u);
    EXPECT_EQ(raceA["players"], raceB["players"]);
    EXPECT_EQ(raceA["opponent"], raceB["players"][1]);
    EXPECT_EQ(raceB["opponent"], raceA["players"][0]);
    EXPECT_EQ(raceB["opponent_picture"], "received");
    EXPECT_EQ(raceA["opponent_picture"], "placeholder");
    EXPECT_EQ(raceA["result"], "lost");
    EXPECT_EQ(raceB["result"], "won");
    EXPECT_GT(raceA["frames_received"], 0);
    EXPECT_GT(raceB["frames_received"], 0);
}

TEST_F(RaceProcessTest, EachSideSeesTheOthersViewTenTimesASecond) {
    // A crashes some time after five seconds of racing.
    const std::filesystem::path script = folder_.path() / "late-crash.input";
    std::ofstream(script) << "play+5.5 swipe left\nplay+6.0 swipe left\nplay+6.5 swipe left\nplay+7.0 swipe left\n";
    std::vector<std::string> flagsA{"--race", "quick", "--input", script.string()}, flagsB{"--race", "quick", "--autopilot"};
    for (auto [flags, name] : {std::pair{&flagsA, "a"}, std::pair{&flagsB, "b"}})
        for (const std::string& flag : FramesFlag(name)) flags->push_back(flag);
    auto a = StartGame("a", 1, flagsA);
    std::this_thread::sleep_for(500ms);
    auto b = StartGame("b", 2, flagsB);
    ASSERT_EQ(a->Wait(90s), 0) << Log("a");
    ASSERT_EQ(b->Wait(90s), 0) << Log("b");
    for (const auto& [sender, receiver] : {std::pair{"a", "b"}, std::pair{"b", "a"}}) {
        SCOPED_TRACE(std::string(sender) + " to " + receiver);
        EXPECT_GE(Race(receiver)["frames_received"], 40);
        const auto sent = Frames(sender, "sent");
        const auto received = Frames(receiver, "received");
        ASSERT_GE(received.size(), 40u);
        // Every picture shown is one the sender captured, as close as JPEG allows (the
        // capture itself is checked upright in the engine's tests).
        for (const auto& [frame, picture] : received) {
            ASSERT_TRUE(sent.contains(frame)) << frame;
            const std::vector<std::uint8_t>& original = sent.at(frame);
            ASSERT_EQ(picture.size(), 60u * 80u * 4u);
            ASSERT_EQ(original.size(), picture.size());
            double difference = 0;
            for (std::size_t i = 0; i < picture.size(); ++i) difference += std::abs(picture[i] - original[i]);
            EXPECT_LT(difference / static_cast<double>(picture.size()), 12.0) << frame;
        }
    }
}

TEST_F(RaceProcessTest, AKilledConnectionMidRaceIsTheOthersWinAndTheRoomGoes) {
    auto a = StartGame("a", 1, {"--race", "Duel", "--autopilot"});
    std::this_thread::sleep_for(500ms);
    auto b = StartGame("b", 2, {"--race", "Duel", "--autopilot"});
    ASSERT_TRUE(WaitForLog("a", "race started", 30s)) << Log("a");
    std::this_thread::sleep_for(2s);
    a->Kill(SIGKILL);
    // The server notices within its peer time-out (5 s); B wins and ends a second later.
    ASSERT_EQ(b->Wait(15s), 0) << Log("b");
    EXPECT_EQ(Race("b")["result"], "won");
    room_test::RoomPeer watcher(server_.port());
    watcher.Hello();
    EXPECT_EQ(watcher.LatestRoomList(), std::vector<std::string>{});
    EXPECT_TRUE(server_.Running());
}

TEST_F(RaceProcessTest, AboveHalfASecondsRoundTripThePictureStopsWithTheLastOneShownAndThenResumes) {
    // A reaches the room server through a relay that can slow its traffic down; B is direct.
    testsupport::LatencyRelay relay(server_.port());
    seconds_ = 150;  // the slow stretch and the waits around it, with room for a slow machine
    auto a = StartGame("a", 1, [&] {
        std::vector<std::string> flags{"--race", "Slow", "--autopilot"};
        for (const std::string& flag : FramesFlag("a")) flags.push_back(flag);
        return flags;
    }(), relay.port());
    WaitForLog("a", "room", 60s);
    std::vector<std::string> flagsB{"--race", "Slow", "--autopilot"};
    for (const std::string& flag : FramesFlag("b")) flagsB.push_back(flag);
    auto b = StartGame("b", 2, flagsB);
    ASSERT_TRUE(WaitForLog("a", "race started", 100s)) << Log("a");
    const auto receivedByB = [&] { return Frames("b", "received").size(); };
    std::this_thread::sleep_for(2s);
    ASSERT_GT(receivedByB(), 5u) << "pictures flow at first";

    relay.SetDelay(600ms);
    ASSERT_TRUE(WaitForLog("a", "live view paused", 20s)) << Log("a");
    EXPECT_EQ(Log("b").find("live view paused"), std::string::npos) << "B's own round trip stays short";
    // What was on its way has arrived; from then on B gets nothing new and keeps the last one.
    std::this_thread::sleep_for(2s);
    const std::size_t beforeWait = receivedByB();
    std::this_thread::sleep_for(3s);
    EXPECT_EQ(receivedByB(), beforeWait) << "no capture above 500 ms";
    EXPECT_TRUE(a->Running() && b->Running()) << "the race goes on";

    relay.SetDelay(0ms);
    ASSERT_TRUE(WaitForLog("a", "live view resumed", 20s)) << Log("a");
    std::this_thread::sleep_for(2s);
    EXPECT_GT(receivedByB(), beforeWait + 5) << "pictures flow again";
    EXPECT_GT(Frames("a", "received").size(), 40u) << "A saw B's view all along";
}

} // namespace
