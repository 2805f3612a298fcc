// The game binary as a tool sees it: flags, reports, bad input scripts and a broken store.
// Every run accepts the privacy notice for the player, so it goes on into the game, which it
// reaches after the loading screen (about 3.5 s).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

GameRun RunGame(const std::string& arguments) {
    const std::string command = std::string(SKYLINE_BIN_DIR) + "/skyline-sprint --headless --accept-privacy " + arguments + " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class HeadlessRun : public ::testing::Test {
protected:
    HeadlessRun() {
        char pattern[] = "/tmp/skyline-app-XXXXXX";
        folder = mkdtemp(pattern);
    }
    ~HeadlessRun() override { fs::remove_all(folder); }
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path file = folder / name;
        std::ofstream(file) << text;
        return file.string();
    }
    fs::path folder;
};

TEST_F(HeadlessRun, WritesAReportWithTheRunsCounts) {
    const std::string report = (folder / "report.json").string();
    const GameRun run = RunGame("--seconds 5 --seed 3 --data-dir " + (folder / "data").string() + " --report " + report);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(report);
    const auto json = nlohmann::json::parse(in);
    EXPECT_EQ(json["frames"], 300);
    EXPECT_EQ(json["steps"], 250);
    EXPECT_EQ(json["seconds"], 5.0);
    EXPECT_EQ(json["status"], "menu");
    EXPECT_TRUE(json.contains("wall_ms"));
    EXPECT_TRUE(json.contains("scene_hash"));
}

TEST_F(HeadlessRun, AMalformedInputScriptStopsWithTheLineNamed) {
    const std::string script = Write("bad.input", "# fine\nmenu+0.5 tap 240 400\nplay+1 swipe diagonal\n");
    const GameRun run = RunGame("--seconds 1 --data-dir " + (folder / "data").string() + " --input " + script);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("line 3: unknown swipe direction 'diagonal'"), std::string::npos) << run.output;
}

TEST_F(HeadlessRun, AStoreThatIsNotADatabaseIsKeptAsideAndTheGameStartsFresh) {
    fs::create_directories(folder / "data");
    const std::string garbage = "this is not a database, but it is somebody's file\n";
    std::ofstream(folder / "data" / "save.db") << garbage;
    const std::string report = (folder / "report.json").string();
    const GameRun run = RunGame("--seconds 5 --data-dir " + (folder / "data").string() + " --report " + report);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("moved it aside"), std::string::npos) << run.output;
    std::ifstream aside(folder / "data" / "save.db.corrupt-1");
    std::stringstream kept;
    kept << aside.rdbuf();
    EXPECT_EQ(kept.str(), garbage);
    std::ifstream in(report);
    EXPECT_EQ(nlohmann::json::parse(in)["status"], "menu");
}

} // namespace
