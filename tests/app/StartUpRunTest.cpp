// The game binary's way in, headless: it waits at the consent screen unless told to accept
// for the player, remembers an acceptance, and takes a scripted tap on the notice's buttons.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/GameProcess.h"
#include "support/TempPath.h"

namespace {

namespace fs = std::filesystem;

class StartUpRun : public ::testing::Test {
protected:

    // Runs the game headless on the test's data folder; returns the report, stderr in `log`.
    nlohmann::json Run(const std::string& arguments) {
        testsupport::GameRun run = testsupport::RunGameHeadless(dir, arguments);
        exitCode = run.exitCode;
        log = run.log;
        return run.report;
    }
    std::string Script(const std::string& text) {
        std::ofstream(dir / "script.input") << text;
        return (dir / "script.input").string();
    }

    const testsupport::TempFolder folder{"startup-run"};
    const fs::path& dir = folder.path();
    int exitCode = -1;
    std::string log;
};

TEST_F(StartUpRun, WithoutAcceptanceItWaitsAtTheConsentScreenAndSaysSo) {
    const nlohmann::json report = Run("--seconds 2");
    ASSERT_EQ(exitCode, 0) << log;
    EXPECT_EQ(report["status"], "consent");
    EXPECT_EQ(report["scene"], "Consent");
    EXPECT_EQ(report["frames"], 120) << "the run goes on for its seconds, waiting";
    EXPECT_NE(log.find("--accept-privacy"), std::string::npos) << log;
}

TEST_F(StartUpRun, AcceptingForThePlayerReachesTheGameAndIsRememberedNextTime) {
    nlohmann::json report = Run("--accept-privacy --seconds 5");
    ASSERT_EQ(exitCode, 0) << log;
    EXPECT_EQ(report["status"], "menu");
    EXPECT_EQ(report["scene"], "MainGame");

    report = Run("--seconds 5");
    ASSERT_EQ(exitCode, 0) << log;
    EXPECT_EQ(report["status"], "menu") << "the stored acceptance opens the game without the flag";
    EXPECT_EQ(log.find("consent"), std::string::npos) << log;
}

TEST_F(StartUpRun, AScriptedTapOnAcceptOpensTheGame) {
    const nlohmann::json report = Run("--seconds 5 --input " + Script("consent+0.5 tap 240 200\n"));
    ASSERT_EQ(exitCode, 0) << log;
    EXPECT_EQ(report["status"], "menu");
}

TEST_F(StartUpRun, AScriptedTapOnRefuseEndsTheGame) {
    const nlohmann::json report = Run("--seconds 5 --input " + Script("consent+0.5 tap 240 90\n"));
    ASSERT_EQ(exitCode, 0) << log;
    EXPECT_EQ(report["status"], "consent");
    EXPECT_LT(report["frames"].get<int>(), 60) << "the game quit soon after the tap";
}

// The settings' withdrawal: the settings button, WITHDRAW CONSENT, then YES on the question
// shows the withdrawal screen; the next start asks for consent again. (The menu's buttons
// answer once the first-run guide is played, here by the autopilot.)
TEST_F(StartUpRun, WithdrawingInTheSettingsLeadsBackToTheNoticeAfterARestart) {
    nlohmann::json report = Run("--autopilot --accept-privacy --seconds 40 --seed 3");
    ASSERT_EQ(exitCode, 0) << log;
    report = Run("--seconds 10 --input " +
                 Script("menu+1.0 tap 430 622\nmenu+2.0 tap 344 122\nmenu+2.6 tap 328 322\n"));
    ASSERT_EQ(exitCode, 0) << log;
    EXPECT_EQ(report["status"], "withdrawn") << log;
    report = Run("--seconds 2");
    ASSERT_EQ(exitCode, 0) << log;
    EXPECT_EQ(report["status"], "consent");
}

} // namespace
