#include "support/TempPath.h"
#include <sys/wait.h>
// The game program's screen options, run as a player would: a screenshot needs no display,
// and with no display at all the game still plays, headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/engine/render/RenderFixture.h"

namespace {

namespace fs = std::filesystem;

class GameProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(game)) GTEST_SKIP() << "build skyline-sprint first";
    }
    // Runs the game with no display; returns its exit code, stderr in `log`. `environment`
    // adds variables.
    int Run(const std::string& arguments, const std::string& environment = "") {
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + environment + " " + game.string() +
                                    " --data-dir " + (dir / "data").string() + " " + arguments + " > " +
                                    (dir / "out").string() + " 2> " + (dir / "err").string();
        const int status = std::system(command.c_str());
        std::ostringstream text;
        text << std::ifstream(dir / "err").rdbuf();
        log = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const fs::path game = fs::path(SKYLINE_BIN_DIR) / "skyline-sprint";
    const testsupport::TempFolder folder{"game_cli"};
    const fs::path& dir = folder.path();
    std::string log;
};

TEST_F(GameProgram, ScreenshotNeedsNoDisplay) {
    const fs::path shot = dir / "shot.png";
    // With the leak checker on: only the GL driver's own allocations are suppressed.
    const std::string leakCheck = "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=" +
                                  std::string(SKYLINE_FIXTURES_DIR) + "/../lsan.supp";
    ASSERT_EQ(Run("--screenshot " + shot.string() + " --seconds 0.5", leakCheck), 0) << log;
    const engine::render::Image image = rendertest::ReadPng(shot);
    EXPECT_EQ(image.width, 480);
    EXPECT_EQ(image.height, 800);
}

TEST_F(GameProgram, WithoutADisplayItPlaysHeadlessWithOneLine) {
    ASSERT_EQ(Run("--seconds 0.5"), 0) << log;
    std::istringstream lines(log);
    int windowLines = 0;
    for (std::string line; std::getline(lines, line);) windowLines += line.find("no window") != std::string::npos;
    EXPECT_EQ(windowLines, 1) << log;
    std::ostringstream report;
    report << std::ifstream(dir / "out").rdbuf();
    EXPECT_NE(report.str().find("\"frames\": 30"), std::string::npos) << report.str();
}

} // namespace
