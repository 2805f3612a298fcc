// The whole game, headless, through the loop a player goes round: the menu, a run, a crash,
// the save-me offer declined with a tap beside it, the first-play bonus, the pages after the
// run, Home, and the next run from the menu; then, after a restart on the same data folder,
// the same with the results page's Play. The game is driven by input scripts and watched
// through its per-step trace.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempPath.h"
#include "support/TraceRows.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMenu = 0, kStart = 1, kPlay = 2, kOver = 5;
constexpr int kFirstPlayBonus = 5000;

// Play from the menu; after some coins, run into the left wall twice so that the chaser
// catches the hero, which ends the run wherever the track resumes; 3.5 s after the
// crash, while the offer still counts whatever the crash, a tap in the bottom-left corner,
// beside the save-me dialog; the first-play bonus box's button (a tap on nothing once the
// bonus was given); the high-score page's tap to continue (a tap on nothing when the run set
// no new best); then the results page's Home and Play again from the menu, or the results
// page's Play, which starts the next run at once.
// The menu's tap comes before the rating prompt, which opens 1 s into the menu from the
// third launch on.
constexpr const char* kRunScript = R"(menu+0.5 tap 240 400
play+6.0 swipe left
play+7.0 swipe left
play+8.0 swipe left
over+3.5 tap 20 20
over+5.0 tap 240 210
over+6.5 tap 240 400
)";
constexpr const char* kHomeThenPlay = "over+8.0 tap 110 70\nmenu+1.0 tap 240 400\n";
constexpr const char* kPlayAgain = "over+8.0 tap 320 70\n";

using Session = testsupport::GameRun;

class FullLoop : public ::testing::Test {
protected:
    FullLoop() {
        std::ofstream(dir / "home.input") << kRunScript << kHomeThenPlay;
        std::ofstream(dir / "play.input") << kRunScript << kPlayAgain;
    }

    // One process of the game on the test's data folder.
    Session Run(const std::string& arguments) { return testsupport::RunGameHeadless(dir, arguments); }

    const testsupport::TempFolder folder{"full-loop"};
    const fs::path& dir = folder.path();
};

// The first game states a session went through from a row on, each once per stay: the
// loop up to the next run under way (which may crash again later; the script ends there).
std::vector<int> States(const std::vector<nlohmann::json>& trace, std::size_t from) {
    const std::vector<int> loop{kMenu, kStart, kPlay, kOver, kMenu, kStart, kPlay};
    std::vector<int> states;
    for (std::size_t i = from; i < trace.size() && states.size() < loop.size(); ++i) {
        const int state = trace[i]["statusGame"];
        if (states.empty() || states.back() != state) states.push_back(state);
    }
    return states;
}

using testsupport::FirstRow;

// What one loop through the script did, read from its trace.
struct Loop {
    std::size_t loaded = 0;   // the first row after the saved data was loaded
    int coinsAtLoad = 0, keysAtLoad = 0;
    int runCoins = 0;         // coins picked up in the first run
    int coinsAtMenu = 0;      // the coin total when the game was back at the menu
    int keysAtMenu = 0;
    int coinsAtEnd = 0, keysAtEnd = 0;  // the totals at the session's last step (the next run may bank a prize)
    double crashTime = 0, menuTime = 0, nextStartTime = 0;
    std::vector<double> coinRises;  // when the coin total rose, after the crash
};

Loop ReadLoop(const Session& session) {
    const std::vector<nlohmann::json>& trace = session.trace;
    Loop loop;
    // The guide was walked through in an earlier session: its "NO" comes with the saved data.
    loop.loaded = FirstRow(trace, 0, [](const nlohmann::json& row) { return row["gameGuide"] == "NO"; });
    if (loop.loaded == trace.size()) return loop;
    loop.coinsAtLoad = trace[loop.loaded]["totalCoin"];
    loop.coinsAtEnd = trace.back()["totalCoin"];
    loop.keysAtEnd = trace.back()["totalKey"];
    loop.keysAtLoad = trace[loop.loaded]["totalKey"];
    const std::size_t crash = FirstRow(trace, loop.loaded, [](const nlohmann::json& row) { return row["statusGame"] == kOver; });
    if (crash == trace.size()) return loop;
    loop.crashTime = trace[crash]["t"];
    loop.runCoins = trace[crash]["coinPlayer"];
    const std::size_t menu = FirstRow(trace, crash, [](const nlohmann::json& row) { return row["statusGame"] == kMenu; });
    for (std::size_t i = crash + 1; i < menu && i < trace.size(); ++i)
        if (trace[i]["totalCoin"] > trace[i - 1]["totalCoin"]) loop.coinRises.push_back(trace[i]["t"]);
    if (menu == trace.size()) return loop;
    loop.menuTime = trace[menu]["t"];
    const std::size_t start = FirstRow(trace, menu, [](const nlohmann::json& row) { return row["statusGame"] == kStart; });
    if (start < trace.size()) loop.nextStartTime = trace[start]["t"];
    loop.coinsAtMenu = trace[menu]["totalCoin"];
    loop.keysAtMenu = trace[menu]["totalKey"];
    for (std::size_t i = crash; i < trace.size(); ++i) EXPECT_EQ(trace[i]["timeSaveMe"], 0) << "no revival was bought";
    EXPECT_EQ(trace[menu]["coinPlayer"], 0);
    EXPECT_EQ(trace[menu]["scorePlayer"], 0);
    return loop;
}

TEST_F(FullLoop, CrashDeclineAndBackToPlayKeepTheCountersAndSavedTotalsAcrossARestart) {
    // A first session plays through the first-run guide by itself; it ends during the run.
    const Session guide = Run("--accept-privacy --autopilot --seconds 12");
    ASSERT_EQ(guide.exitCode, 0);
    ASSERT_FALSE(guide.trace.empty());
    ASSERT_EQ(guide.trace.back()["gameGuide"], "NO") << "the guide was walked through";

    // The first give-up of the installation: the bonus box, then the pages, Home and a new run.
    // Each session ends a few seconds into its second run, before a hero left alone on the
    // graded track meets its next obstacle.
    const Session first = Run("--input " + (dir / "home.input").string() + " --seconds 28");
    ASSERT_EQ(first.exitCode, 0);
    const Loop one = ReadLoop(first);
    ASSERT_LT(one.loaded, first.trace.size());
    EXPECT_EQ(States(first.trace, one.loaded), (std::vector<int>{kMenu, kStart, kPlay, kOver, kMenu, kStart, kPlay}));
    ASSERT_GT(one.runCoins, 0) << "the run picks up coins, so the two payments can be told apart";
    // The bonus comes with the decline (3.5 s after the crash), the run's coins when its box closes.
    ASSERT_EQ(one.coinRises.size(), 2u);
    EXPECT_NEAR(one.coinRises[0] - one.crashTime, 3.5, 0.1);
    EXPECT_NEAR(one.coinRises[1] - one.crashTime, 5.0, 0.1);
    EXPECT_EQ(one.coinsAtMenu, one.coinsAtLoad + kFirstPlayBonus + one.runCoins);
    EXPECT_EQ(one.keysAtMenu, one.keysAtLoad);
    EXPECT_GT(one.nextStartTime - one.menuTime, 1.0) << "Home leads to the menu, where the tap plays";

    // After a restart the totals are the saved ones, giving up again pays no bonus, and the
    // results page's Play starts the next run without a tap on the menu.
    const Session second = Run("--input " + (dir / "play.input").string() + " --seconds 28");
    ASSERT_EQ(second.exitCode, 0);
    const Loop two = ReadLoop(second);
    ASSERT_LT(two.loaded, second.trace.size());
    EXPECT_EQ(two.coinsAtLoad, one.coinsAtEnd);
    EXPECT_EQ(two.keysAtLoad, one.keysAtEnd);
    EXPECT_EQ(States(second.trace, two.loaded), (std::vector<int>{kMenu, kStart, kPlay, kOver, kMenu, kStart, kPlay}));
    EXPECT_LE(two.coinRises.size(), 1u) << "only the run's own coins";
    EXPECT_EQ(two.coinsAtMenu, two.coinsAtLoad + two.runCoins);
    EXPECT_LT(two.nextStartTime - two.menuTime, 0.5) << "only the menu's play transition in between";
}

} // namespace
