/*
 * Checks the text scripts that stand in for a player's input, from parsing to the pointer events
 * they cause. ParseScript turns text into lines or an error, and the first tests look at that
 * result alone. The playback tests hand the parsed lines to a ScriptPlayer and run it through
 * Play, which steps a 60 Hz clock, tells the player the current state and collects what lands in
 * the shared input queue. Events therefore carry frame times, and comparisons with script times
 * leave a frame of slack.
 */
#include <gtest/gtest.h>
#include <fmt/format.h>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

namespace {

using engine::input::ParseScript;

// With this list a line anchored to another name is refused, as 'bogus+1' is below. The playback
// tests pass no list, and their menu and play anchors still parse.
const std::vector<std::string> kStates{"menu", "play", "over"};

TEST(InputScript, MalformedLinesAreReportedWithTheirNumber) {
    struct Case { const char* text; const char* message; };
    for (const Case& c : {
             Case{"1.0 tap 240 400\n2.0 jump\n", "line 2: unknown command 'jump'"},
             Case{"# header\n\nx.5 tap 1 2\n", "line 3: bad time 'x.5'"},
             Case{"1.0 tap 240\n", "line 1: 'tap' takes x and y"},
             Case{"1.0 swipe sideways\n", "line 1: unknown swipe direction 'sideways'"},
             Case{"1.0 tap 900 400\n", "line 1: position must be two numbers inside 480 x 800"},
             Case{"play+ tap 1 1\n", "line 1: bad time 'play+'"},
             Case{"-1 back\n", "line 1: bad time '-1'"},
             Case{"2.0\n", "line 1: expected a time and a command"},
             // Numbers that are not finite never fire, or push NaN pointer events.
             Case{"0.5 tap 240 nan\n", "line 1: position must be two numbers inside 480 x 800"},
             Case{"0.5 tap inf 10\n", "line 1: position must be two numbers inside 480 x 800"},
             Case{"inf tap 1 1\n", "line 1: bad time 'inf'"},
             Case{"play+nan tap 1 1\n", "line 1: bad time 'play+nan'"},
             Case{"bogus+1 tap 1 1\n", "line 1: unknown state 'bogus'"},
             Case{"1 pad z\n", "line 1: 'pad' takes one of a, b"},
             Case{"1 pad\n", "line 1: 'pad' takes one of a, b"},
             Case{"1 stick 1.5 0\n", "line 1: 'stick' takes x and y, each from -1 to 1"},
             Case{"1 stick 0 nan\n", "line 1: 'stick' takes x and y, each from -1 to 1"},
             Case{"1 key\n", "line 1: 'key' takes a key name"},
         }) {
        const auto result = ParseScript(c.text, kStates);
        // A search, not an equality, so the error may hold more text around the message.
        EXPECT_NE(result.error.find(c.message), std::string::npos) << c.text << " -> " << result.error;
        EXPECT_TRUE(result.lines.empty());
    }
    // The last command has no line break after it and must still be read.
    const auto ok = ParseScript("# all forms\nmenu+0.5 tap 240 400\nplay+2 swipe left # trailing\n"
                                "3.5 double_tap\n4.2 press 100 400\n4.25 move 100 300\n4.3 release 100 300\n5 back\n"
                                "6 pad start\n6.5 stick -0.5 1\n7 key Left Shift\n7.5 key shift Tab");
    EXPECT_EQ(ok.error, "");
    ASSERT_EQ(ok.lines.size(), 11u);
    EXPECT_EQ(ok.lines[7].pad, engine::input::PadButton::Start);
    // A stick line keeps its x and y in the swipe field, so what that field means depends on the
    // command.
    EXPECT_EQ(ok.lines[8].swipe, glm::vec2(-0.5f, 1));
    // The key name runs on past the space. A leading lowercase 'shift', as in the last line, is
    // instead a modifier and is left out of the name.
    EXPECT_EQ(ok.lines[9].key, "Left Shift");
    EXPECT_FALSE(ok.lines[9].shift);
    EXPECT_EQ(ok.lines[10].key, "Tab");
    EXPECT_TRUE(ok.lines[10].shift);
}

TEST(InputScript, ARecordsPositionsMayLieBeyondTheScreenUpToItsMargin) {
    // What the pointer did off the screen (a drag out of the window, a tap beyond the edge)
    // stays where it was in a record; a script written by hand keeps to the screen.
    const float m = engine::input::kRecordedOffScreen;
    // The margin widens the accepted area past the screen's edges: x -100 lies 100 before the left
    // edge and y 980 lies 180 past 800. The empty list means no state names are given.
    const auto beyond = ParseScript("1 press -100 980\n1.1 release -100 980\n", {}, m);
    EXPECT_EQ(beyond.error, "");
    ASSERT_EQ(beyond.lines.size(), 2u);
    EXPECT_EQ(beyond.lines[0].position, glm::vec2(-100, 980));
    // Without the margin argument the same press is refused.
    EXPECT_NE(ParseScript("1 press -100 980\n").error, "");
    // The bound itself is still inside: exactly -m and exactly 800 + m are accepted.
    EXPECT_EQ(ParseScript(fmt::format("1 press {} {}\n", -m, 800 + m), {}, m).error, "");
    // One unit past the bound on a single axis, with the other at 0, so each axis has to be
    // checked by itself.
    for (const std::string& past : {fmt::format("1 move {} 0\n", -m - 1), fmt::format("1 move 0 {}\n", 800 + m + 1)})
        EXPECT_NE(ParseScript(past, {}, m).error.find("position must be two numbers"), std::string::npos) << past;
}

TEST(InputScript, AHugeWordIsQuotedShortAndAHugeFileIsRefusedUnread) {
    const std::string word(10'000'000, 'x');
    const auto result = ParseScript("1.0 " + word + "\n");
    EXPECT_NE(result.error.find("line 1: unknown command 'xxxx"), std::string::npos);
    // The error repeats only the start of the word, not its ten million characters.
    EXPECT_LT(result.error.size(), 200u);
    // An endless file: only one byte past the bound is ever read.
    const auto endless = engine::input::LoadScript("/dev/zero");
    // A read to the end of this file would not return, so reaching this check is already part of
    // the result.
    EXPECT_NE(endless.error.find("is larger than"), std::string::npos) << endless.error;
}

// Collects what a player pushes into the input queue, frame by frame.
struct Recorded { double at; engine::input::PointerAction action; glm::vec2 position; };
// Entries in states are pairs of time and name and must be sorted by time, because the index into
// them only moves forward. If several fall due by the same frame, the player sees just the last
// one.
std::vector<Recorded> Play(engine::input::ScriptPlayer& player, double seconds,
                           const std::vector<std::pair<double, std::string>>& states, glm::vec2 screen = {480, 800}) {
    std::vector<Recorded> out;
    std::size_t nextState = 0;
    std::string state = "none";
    // The end is included, so 2 seconds run 121 frames, from 0 to 120.
    for (int frame = 0; frame <= static_cast<int>(seconds * 60); ++frame) {
        // Worked out from the frame number rather than summed, so rounding errors do not build up
        // over a long run.
        const double now = frame / 60.0;
        while (nextState < states.size() && states[nextState].first <= now) state = states[nextState++].second;
        // Has to come first: the whole of Events() is copied below, and events left from the frame
        // before would be counted twice.
        engine::input::BeginFrame();
        // The state goes in before the pump, so a line anchored to a state entered on this frame
        // is measured from this frame.
        player.ObserveState(state, now);
        player.Pump(now, screen);
        for (const auto& e : engine::input::Events()) out.push_back({now, e.action, e.position});
    }
    return out;
}

TEST(InputScript, AnchoredLinesFollowTheLatestEntryOfTheirState) {
    // The fourth line names menu again after play lines, so it waits for the next entry of menu at
    // 6 instead of firing late for the one at 0.
    auto parsed = ParseScript("menu+0.5 tap 240 400\nplay+1.0 press 10 10\nplay+1.5 release 10 10\n"
                              "menu+0.5 press 20 20\nplay+1.0 release 20 20\n");
    ASSERT_EQ(parsed.error, "");
    engine::input::ScriptPlayer player(parsed.lines);
    // menu at 0, play at 2, over at 4, menu again at 6, play again at 7.
    const auto events = Play(player, 10, {{0, "menu"}, {2, "play"}, {4, "over"}, {6, "menu"}, {7, "play"}});
    std::vector<double> times;
    for (const auto& e : events) times.push_back(e.at);
    // In order: the first tap's press and its release about two frames later, play at 2 plus 1.0
    // and 1.5, menu at 6 plus 0.5, and play at 7 plus 1.0.
    const std::vector<double> expected{0.5, 0.5 + 2.0 / 60, 3.0, 3.5, 6.5, 8.0};
    ASSERT_EQ(times.size(), expected.size());
    // An event comes out on a frame, not at its exact time, so it may be up to one frame off; the
    // 1e-9 covers rounding.
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], expected[i], 1.0 / 60 + 1e-9) << i;
    EXPECT_TRUE(player.finished());
}

TEST(InputScript, ManyLinesMayFollowOneEntry) {
    // Entry times that are not exact in binary must not push the anchor past the entry.
    auto parsed = ParseScript("play+0.5 tap 1 1\nplay+1.5 tap 2 2\nplay+2.5 tap 3 3\n");
    engine::input::ScriptPlayer player(parsed.lines);
    // The play state is entered just once, at 0.7, so the taps fall near 1.2, 2.2 and 3.2. A line
    // that waited for a fresh entry would leave the player unfinished.
    const auto events = Play(player, 6, {{0, "menu"}, {0.7, "play"}});
    // Three taps, each a press and a release.
    EXPECT_EQ(events.size(), 6u);
    EXPECT_TRUE(player.finished());
}

TEST(InputScript, OverlappingGesturesComeOutInTimeOrderAndEqualTimesInFileOrder) {
    // The double tap's second press (0.1 s later) lands after the next line's tap and swipe.
    auto parsed = ParseScript("1.0 double_tap 10 10\n1.0 tap 20 20\n1.05 swipe up\n");
    ASSERT_EQ(parsed.error, "");
    engine::input::ScriptPlayer player(parsed.lines);
    const auto events = Play(player, 2, {});
    std::vector<float> xs;
    for (const auto& e : events) xs.push_back(e.position.x);
    // press 10, press 20 (same frame, file order), then the releases, the swipe from the
    // centre, and the double tap's second tap.
    ASSERT_GE(xs.size(), 2u);
    EXPECT_EQ(xs[0], 10);
    EXPECT_EQ(xs[1], 20);
    for (std::size_t i = 1; i < events.size(); ++i) EXPECT_LE(events[i - 1].at, events[i].at);
    // The swipe ends near 1.10, while the second tap is pressed at 1.10 and released about two
    // frames later, so the first line of the script gives the last event.
    EXPECT_EQ(events.back().position, glm::vec2(10, 10));
    EXPECT_EQ(events.back().action, engine::input::PointerAction::Release);
}

TEST(InputScript, SwipesDragFromTheCentreAndScaleWithTheScreen) {
    auto parsed = ParseScript("1.0 swipe up\n");
    engine::input::ScriptPlayer player(parsed.lines);
    const auto events = Play(player, 2, {}, {960, 1600});
    // A drag needs at least one move between its press and its release.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front().action, engine::input::PointerAction::Press);
    EXPECT_EQ(events.front().position, glm::vec2(480, 800));
    EXPECT_EQ(events.back().action, engine::input::PointerAction::Release);
    // The screen is twice 480 x 800, so 120 becomes 240 and the drag ends at y 1040; up means a
    // larger y.
    EXPECT_EQ(events.back().position, glm::vec2(480, 800 + 240));  // 120 reference pixels up
    // 0.05 s is three frames, give or take one.
    EXPECT_NEAR(events.back().at - events.front().at, 0.05, 1.0 / 60);
}

} // namespace
