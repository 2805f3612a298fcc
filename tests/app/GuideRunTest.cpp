// The first-run guide played through the game binary, headless, on a fresh data folder: a
// script answers each prompt in turn, and the per-step trace shows what the player saw
// (the guide panel's text), how far the guide got and the score.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempPath.h"
#include "support/TraceRows.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using testsupport::kStatusPlay;
// The head-start button, bottom of the item-button column at the left edge (reference pixels).
const std::string kHeadStartTap = "tap 64 72";

// The guide's prompts in turn, by text key.
const std::vector<std::string> kPrompts = {"playSwipeLeft",     "playSwipeRight",   "playSwipeUp",  "playSwipeDown",
                                           "playUseHoverboard", "playUseHoverbike", "playBeginMove"};

const fs::path kGuideScript = fs::path(SKYLINE_FIXTURES_DIR) / "guide.input";

// The English text of an interface key, as the guide panel shows it.
std::string EnglishText(const std::string& key) {
    static const json table = json::parse(std::ifstream(fs::path(SKYLINE_CONTENT_DIR) / "languages" / "languages.json"));
    return table["texts"][key]["EN"].get<std::string>();
}

// The seconds after the start of play at which the script's "play+S" lines fire, in order.
std::vector<double> PlayTimes(const fs::path& script) {
    std::vector<double> times;
    std::ifstream in(script);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("play+", 0) == 0) times.push_back(std::stod(line.substr(5)));
    return times;
}

// One change of the guide panel: its text (null when hidden) and the trace row it begins at.
struct PromptChange {
    json text;
    json row;
};

std::vector<PromptChange> PromptChanges(const std::vector<json>& rows) {
    std::vector<PromptChange> changes;
    for (const json& row : rows)
        if (changes.empty() || row["panelGameGuide"] != changes.back().text) changes.push_back({row["panelGameGuide"], row});
    return changes;
}

class GuideRun : public ::testing::Test {
protected:

    // Runs the game headless on the test's data folder in English; returns the trace rows.
    std::vector<json> Run(const fs::path& script, int seconds) {
        testsupport::GameRun run = testsupport::RunGameHeadless(
            dir, "--accept-privacy --seed 4 --seconds " + std::to_string(seconds) + " --input " + script.string(),
            "LC_ALL=en_US.UTF-8");
        exitCode = run.exitCode;
        log = run.log;
        return run.trace;
    }
    fs::path Script(const std::string& text) {
        std::ofstream(dir / "script.input") << text;
        return dir / "script.input";
    }
    // The rows from the first one in play on.
    static std::vector<json> FromPlay(const std::vector<json>& rows) {
        auto first = std::find_if(rows.begin(), rows.end(), [](const json& row) { return row["statusGame"] == kStatusPlay; });
        return {first, rows.end()};
    }

    const testsupport::TempFolder folder{"guide-run"};
    const fs::path& dir = folder.path();
    int exitCode = -1;
    std::string log;
};

TEST_F(GuideRun, TheFirstRunIsTheGuideAnsweredPromptByPromptAndScoresOnlyAfterIt) {
    const std::vector<json> rows = Run(kGuideScript, 16);
    ASSERT_EQ(exitCode, 0) << log;
    const std::vector<json> play = FromPlay(rows);
    ASSERT_FALSE(play.empty()) << "the tap on the menu never started a run\n" << log;

    // Every gesture moves the guide one prompt on, the moment it is made, and nothing else
    // does; the panel goes a second after the closing words.
    const std::vector<double> gestures = PlayTimes(kGuideScript);
    ASSERT_EQ(gestures.size(), 6u) << "the fixture answers six prompts";
    const std::vector<std::string>& keys = kPrompts;
    const std::vector<PromptChange> changes = PromptChanges(play);
    ASSERT_EQ(changes.size(), keys.size() + 1) << "seven prompts, then the panel hides";
    const double playStart = play.front()["t"];
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(changes[i].text, EnglishText(keys[i]));
        EXPECT_EQ(changes[i].row["stepGuide"], i);
        const double shownAt = changes[i].row["t"].get<double>() - playStart;
        const double answered = i == 0 ? 0.0 : gestures[i - 1];
        EXPECT_GE(shownAt, answered) << "a prompt came before its gesture";
        EXPECT_LE(shownAt, answered + 0.3) << "a gesture was not answered at once";
    }
    const PromptChange& hidden = changes.back();
    EXPECT_TRUE(hidden.text.is_null());
    EXPECT_NEAR(hidden.row["t"].get<double>() - changes[keys.size() - 1].row["t"].get<double>(), 1.0, 0.1);

    // The guide's track has nothing to hit, and no score accrues before the closing prompt;
    // the head start's flight scores from then on.
    const json& closing = changes[keys.size() - 1].row;
    for (const json& row : play) {
        if (row["t"] >= closing["t"]) break;
        ASSERT_EQ(row["statusGame"], kStatusPlay) << "the run left play during the guide: " << row;
        ASSERT_EQ(row["gameGuide"], "YES") << row;
        ASSERT_EQ(row["scorePlayer"], 0.0) << "score before the guide ended: " << row;
    }
    EXPECT_EQ(closing["gameGuide"], "NO") << "the head start ends the guide for good";
    EXPECT_GT(play.back()["scorePlayer"].get<double>(), closing["scorePlayer"].get<double>());
    EXPECT_GT(play.back()["heroY"].get<double>(), 5.0) << "the head start lifts the hero into its flight";
}

TEST_F(GuideRun, AGamepadStartsTheRunAnswersTheGuideAndPauses) {
    // A on the menu plays; the d-pad, the stick and the face buttons answer the prompts.
    const std::vector<json> rows = Run(Script("menu+0.5 pad a\n"
                                              "play+1.0 pad left\n"
                                              "play+2.0 stick 0.9 0.1\n"
                                              "play+2.3 stick 0 0\n"
                                              "play+3.0 pad a\n"
                                              "play+4.5 pad b\n"
                                              "play+6.0 pad x\n"
                                              "play+7.0 " + kHeadStartTap + "\n"
                                              "play+9.0 pad start\n"),
                                       18);
    ASSERT_EQ(exitCode, 0) << log;
    const std::vector<json> play = FromPlay(rows);
    ASSERT_FALSE(play.empty()) << "A on the menu never started a run\n" << log;
    const std::vector<PromptChange> changes = PromptChanges(play);
    const std::vector<std::string>& keys = kPrompts;
    ASSERT_GE(changes.size(), keys.size()) << "the pad did not answer every prompt";
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(changes[i].text, EnglishText(keys[i])) << i;
    // Paused, the game's time stands still: the trace (one row a physics step) stops at Start.
    const double lastRow = play.back()["t"].get<double>() - play.front()["t"].get<double>();
    EXPECT_GT(lastRow, 8.5);
    EXPECT_LT(lastRow, 9.3) << "Start did not pause the run";
}

TEST_F(GuideRun, GesturesOutOfTurnLeaveTheGuideAtItsPrompt) {
    // Every answer but the one asked for, the head-start button included, then the right one.
    const std::vector<json> rows = Run(Script("menu+0.5 tap 240 400\n"
                                              "play+1.0 swipe right\n"
                                              "play+2.0 swipe up\n"
                                              "play+3.5 swipe down\n"
                                              "play+4.5 double_tap\n"
                                              "play+5.5 " + kHeadStartTap + "\n"
                                              "play+6.5 swipe left\n"),
                                       14);
    ASSERT_EQ(exitCode, 0) << log;
    const std::vector<json> play = FromPlay(rows);
    ASSERT_FALSE(play.empty()) << log;
    const std::vector<PromptChange> changes = PromptChanges(play);
    ASSERT_EQ(changes.size(), 2u) << "only the asked-for swipe moves the guide on";
    EXPECT_EQ(changes[0].text, EnglishText("playSwipeLeft"));
    EXPECT_EQ(changes[1].text, EnglishText("playSwipeRight"));
    EXPECT_NEAR(changes[1].row["t"].get<double>() - play.front()["t"].get<double>(), 6.5, 0.3);
    for (const json& row : play) {
        ASSERT_EQ(row["gameGuide"], "YES") << row;
        ASSERT_EQ(row["scorePlayer"], 0.0) << row;
        ASSERT_EQ(row["statusGame"], kStatusPlay) << row;
    }
}

TEST_F(GuideRun, AFinishedGuideIsRememberedAndTheNextLaunchScoresFromTheStart) {
    ASSERT_FALSE(FromPlay(Run(kGuideScript, 16)).empty()) << log;
    ASSERT_EQ(exitCode, 0) << log;

    const std::vector<json> rows = Run(Script("menu+0.5 tap 240 400\n"), 12);
    ASSERT_EQ(exitCode, 0) << log;
    const std::vector<json> play = FromPlay(rows);
    ASSERT_FALSE(play.empty()) << log;
    // From the tap to play on (before the game scene loads the saved data the field holds its default).
    auto tapped = std::find_if(rows.begin(), rows.end(), [](const json& row) { return row["statusGame"] != 0; });
    for (const json& row : std::vector<json>(tapped, rows.end())) {
        ASSERT_EQ(row["gameGuide"], "NO") << "the guide came back: " << row;
        ASSERT_TRUE(row["panelGameGuide"].is_null()) << row;
    }
    EXPECT_GT(play.back()["scorePlayer"].get<double>(), 0.0) << "the run scores without a guide to play";
}

} // namespace
