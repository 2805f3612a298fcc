// The window's input mapping without a window: where the picture sits in any window size,
// how window points become pointer positions, keys as the same gestures an input script
// plays, the pause on focus loss, and the window's remembered place.
#include <gtest/gtest.h>

#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/window/FocusPause.h"
#include "engine/window/GameArea.h"
#include "engine/input/KeyGestures.h"
#include "engine/window/WindowPlacement.h"

namespace {

using engine::render::Viewport;
using engine::window::FitGameArea;

TEST(GameArea, KeepsThePortraitShapeWithBars) {
    struct Case {
        int w, h;
        Viewport expected;
    };
    const Case cases[] = {
        {480, 800, {0, 0, 480, 800}},        // the reference window: no bars
        {960, 1600, {0, 0, 960, 1600}},      // twice as big, same shape
        {1000, 800, {260, 0, 480, 800}},     // too wide: bars left and right
        {480, 1000, {0, 100, 480, 800}},     // too tall: bars above and below
        {1920, 1080, {636, 0, 648, 1080}},   // a landscape full screen
        {0, 0, {0, 0, 1, 1}},                // minimised: never an empty area
    };
    for (const Case& c : cases) {
        const Viewport v = FitGameArea(c.w, c.h);
        EXPECT_EQ(v.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(v.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(v.width, c.expected.width) << c.w << "x" << c.h;
        EXPECT_EQ(v.height, c.expected.height) << c.w << "x" << c.h;
    }
}

TEST(GameArea, WindowPointsBecomeGamePixelsFromTheBottomLeft) {
    const Viewport area = FitGameArea(1000, 800);  // bars of 260 on each side
    using engine::window::ToGamePoint;
    EXPECT_EQ(ToGamePoint(area, 800, {260, 800}), glm::vec2(0, 0));      // bottom left of the picture
    EXPECT_EQ(ToGamePoint(area, 800, {740, 0}), glm::vec2(480, 800));    // top right
    EXPECT_EQ(ToGamePoint(area, 800, {500, 600}), glm::vec2(240, 200));
    EXPECT_FALSE(engine::window::InsideGame(area, ToGamePoint(area, 800, {100, 400})));  // in a bar
    EXPECT_EQ(engine::window::ClampToGame(area, ToGamePoint(area, 800, {900, -50})), glm::vec2(480, 800));
}

// Plays frames of 1/60 s and collects the pointer events pushed in each.
template <typename PumpFn>
std::vector<engine::input::PointerEvent> Collect(PumpFn pump, int frames) {
    std::vector<engine::input::PointerEvent> all;
    engine::input::Reset();
    for (int f = 1; f <= frames; ++f) {
        engine::input::BeginFrame();
        pump(f / 60.0);
        all.insert(all.end(), engine::input::Events().begin(), engine::input::Events().end());
    }
    return all;
}

bool Same(const std::vector<engine::input::PointerEvent>& a, const std::vector<engine::input::PointerEvent>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].action != b[i].action || a[i].position != b[i].position) return false;
    return true;
}

TEST(KeyGestures, AKeyPlaysTheScriptsOwnGesture) {
    const glm::vec2 screen{960, 1600};
    struct Case {
        engine::input::KeyGesture key;
        const char* script;
    };
    const Case cases[] = {
        // The key goes down in the first frame (1/60 s), so the script line starts then too.
        {engine::input::KeyGesture::SwipeLeft, "0.016666666666666666 swipe left"},
        {engine::input::KeyGesture::SwipeUp, "0.016666666666666666 swipe up"},
        {engine::input::KeyGesture::DoubleTap, "0.016666666666666666 double_tap"},
    };
    for (const Case& c : cases) {
        engine::input::KeyGestures keys;
        keys.Queue(c.key);
        const auto fromKey = Collect([&](double now) { keys.Pump(now, screen); }, 20);
        engine::input::ScriptPlayer player(engine::input::ParseScript(c.script).lines);
        const auto fromScript = Collect([&](double now) { player.Pump(now, screen); }, 20);
        EXPECT_FALSE(fromKey.empty());
        EXPECT_TRUE(Same(fromKey, fromScript)) << c.script;
        EXPECT_TRUE(keys.idle());
    }
}

TEST(KeyGestures, QueuedGesturesNeverInterleave) {
    engine::input::KeyGestures keys;
    keys.Queue(engine::input::KeyGesture::SwipeLeft);
    keys.Queue(engine::input::KeyGesture::SwipeRight);
    const auto events = Collect([&](double now) { keys.Pump(now, {480, 800}); }, 30);
    int held = 0;
    std::vector<float> releasedAt;
    for (const auto& e : events) {
        if (e.action == engine::input::PointerAction::Press) {
            EXPECT_EQ(held, 0) << "a press while the previous gesture still holds";
            ++held;
        } else if (e.action == engine::input::PointerAction::Release) {
            --held;
            releasedAt.push_back(e.position.x);
        }
    }
    EXPECT_EQ(held, 0);
    ASSERT_EQ(releasedAt.size(), 2u);
    EXPECT_LT(releasedAt[0], 240);  // left first
    EXPECT_GT(releasedAt[1], 240);  // then right
}

TEST(FocusPause, FreezesTimeAndGivesItBackUnlessTheGameChangedIt) {
    engine::window::FocusPause pause;
    engine::Time().timeScale = 1.5f;
    pause.FocusLost();
    pause.FocusLost();  // twice: still restores the first value
    EXPECT_EQ(engine::Time().timeScale, 0);
    pause.FocusGained();
    EXPECT_EQ(engine::Time().timeScale, 1.5f);

    pause.FocusLost();
    engine::Time().timeScale = 0.25f;  // the game's own pause dialog, say
    pause.FocusGained();
    EXPECT_EQ(engine::Time().timeScale, 0.25f);
    engine::Time().timeScale = 1;
}

TEST(WindowPlacement, ReadsBackWhatItWroteAndRefusesDamagedTexts) {
    const engine::window::WindowPlacement placed{120, -40, 540, 900, true};
    const auto back = engine::window::ParsePlacement(engine::window::FormatPlacement(placed));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, 120);
    EXPECT_EQ(back->y, -40);
    EXPECT_EQ(back->width, 540);
    EXPECT_EQ(back->height, 900);
    EXPECT_TRUE(back->fullscreen);
    for (const char* damaged : {"", "1;2;3;4", "1;2;540;900;1;6", "a;2;540;900;0", "1;2;100;900;0", "1;2;540;900;2",
                                "1;2;540;99999999;0", "1;2; 540;900;0"})
        EXPECT_FALSE(engine::window::ParsePlacement(damaged)) << '"' << damaged << '"';
}

TEST(WindowPlacement, StaysOnAShownDisplayOrMovesOntoTheFirst) {
    using engine::window::DisplayBounds;
    const DisplayBounds two[] = {{0, 0, 1920, 1050}, {1920, 0, 1280, 1000}};
    struct Case {
        engine::window::WindowPlacement saved, expected;
    };
    const Case cases[] = {
        {{100, 50, 480, 800}, {100, 50, 480, 800}},       // on the first display
        {{2000, 100, 480, 800}, {2000, 100, 480, 800}},   // on the second
        {{2000, 100, 480, 1400}, {2000, 100, 480, 1000}}, // taller than its display: shrunk
        {{5000, 100, 480, 800}, {720, 125, 480, 800}},    // that display is gone: centred on the first
        {{-470, 20, 480, 800}, {720, 125, 480, 800}},     // only a sliver left on screen
    };
    for (const Case& c : cases) {
        const auto fitted = engine::window::FitOnDisplays(c.saved, two);
        EXPECT_EQ(engine::window::FormatPlacement(fitted), engine::window::FormatPlacement(c.expected))
            << engine::window::FormatPlacement(c.saved);
    }
}

} // namespace
