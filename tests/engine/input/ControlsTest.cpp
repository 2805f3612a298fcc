// Keys, pad buttons and the stick as the game receives them: gestures in a run, focus moves
// in the menus, and the run's keys as the settings save them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Controls.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

namespace {

using engine::input::Action;
using engine::input::KeyBindings;
using engine::input::Mode;
using engine::input::Navigation;

// What one script produced, frame by frame: the gestures (as the direction from the press to
// the release, or "double" for two taps), the back key and the focus moves.
struct Heard {
    std::vector<std::string> gestures;
    int backs = 0;
    std::vector<Navigation> moves;
};

// Runs a script at 60 frames a second against a 480 by 800 window. The default 1.5 s makes 90
// frames; script lines timed later than that are not reached, so a longer script needs a larger
// value. The input state is shared by the whole process, hence the resets before anything is
// played.
Heard Play(Mode mode, const std::string& script, double seconds = 1.5) {
    engine::input::Reset();
    engine::input::ResetControls();
    engine::input::SetMode(mode);
    auto parsed = engine::input::ParseScript(script);
    EXPECT_EQ(parsed.error, "");
    engine::input::ScriptPlayer player(std::move(parsed.lines));
    Heard heard;
    glm::vec2 pressedAt{0};
    int taps = 0;
    for (int frame = 1; frame <= static_cast<int>(seconds * 60); ++frame) {
        const double now = frame / 60.0;
        // The order within a frame matters: a new frame is begun, the script feeds its inputs, the
        // gestures are pumped from them, and only then are the results read.
        engine::input::BeginFrame();
        player.Pump(now, {480, 800});
        engine::input::PumpGestures(now, {480, 800});
        heard.backs += engine::input::BackPressed();
        for (const Navigation move : engine::input::NavigationEvents()) heard.moves.push_back(move);
        for (const auto& e : engine::input::Events()) {
            // The press position is kept outside the frame loop, since the release may arrive in a
            // later frame.
            if (e.action == engine::input::PointerAction::Press) pressedAt = e.position;
            if (e.action != engine::input::PointerAction::Release) continue;
            const glm::vec2 d = e.position - pressedAt;
            // A release exactly where the press was counts as a tap. The second tap records
            // "double" and restarts the count, so four taps make two doubles; a lone tap leaves no
            // entry.
            if (d == glm::vec2(0)) {
                if (++taps == 2) heard.gestures.push_back("double"), taps = 0;
            } else {
                // The longer axis decides the direction. The y axis points up, so a negative y is
                // "down".
                heard.gestures.push_back(std::abs(d.x) > std::abs(d.y) ? (d.x < 0 ? "left" : "right") : (d.y < 0 ? "down" : "up"));
            }
        }
    }
    return heard;
}

TEST(Controls, InARunPadsAndBoundKeysPlayGesturesAndThePauseIsTheBackKey) {
    struct Case {
        const char* script;
        std::vector<std::string> gestures;
        int backs;
    };
    const Case cases[] = {
        {"0.1 pad a\n0.4 pad b\n0.7 pad x", {"up", "down", "double"}, 0},
        {"0.1 pad left\n0.3 pad right\n0.5 pad up\n0.7 pad down", {"left", "right", "up", "down"}, 0},
        {"0.1 key Left\n0.3 key Right\n0.5 key Up\n0.7 key Down\n0.9 key Space", {"left", "right", "up", "down", "double"}, 0},
        // Several presses in one frame play one after the other, never interleaved.
        {"0.1 pad left\n0.1 pad left\n0.1 pad a", {"left", "left", "up"}, 0},
        {"0.1 pad start\n0.3 key P\n0.5 key Escape\n0.7 pad back", {}, 4},
        // Unbound keys and the pad's Y do nothing; menu keys do not navigate in a run.
        {"0.1 key Q\n0.3 key Tab\n0.5 key Return\n0.7 pad y", {}, 0},
    };
    for (const Case& c : cases) {
        const Heard heard = Play(Mode::Run, c.script);
        // The order is compared as well as the content, which is what catches gestures that
        // overlap.
        EXPECT_EQ(heard.gestures, c.gestures) << c.script;
        EXPECT_EQ(heard.backs, c.backs) << c.script;
        EXPECT_TRUE(heard.moves.empty()) << c.script;
    }
}

TEST(Controls, InTheMenusTheSameInputsMoveTheFocus) {
    const Heard heard = Play(Mode::Menu, "0.1 key Tab\n0.2 key shift Tab\n0.3 key Down\n0.4 key Return\n0.5 key Space\n"
                                         "0.6 pad up\n0.7 pad left\n0.8 pad right\n0.9 pad a\n1.0 pad b\n1.1 pad start\n"
                                         "1.2 key Left\n1.3 key Escape");
    using N = Navigation;
    // Thirteen inputs give ten moves; the other three are counted as the back key below. Space
    // activates here, while in a run it plays the double tap.
    EXPECT_EQ(heard.moves, (std::vector<N>{N::Next, N::Previous, N::Down, N::Activate, N::Activate, N::Up, N::Left, N::Right,
                                           N::Activate, N::Left}));
    EXPECT_EQ(heard.backs, 3);  // B, Start and Escape
    EXPECT_TRUE(heard.gestures.empty());
}

TEST(Controls, TheStickPressesOnceAPushAndMustRestBeforeTheNext) {
    // Wobbling past half way, or easing back only part of the way, is still the same push.
    const Heard run = Play(Mode::Run, "0.1 stick 0.9 0.1\n0.2 stick 0.6 0.4\n0.3 stick 0.35 0\n0.4 stick 0.8 0\n"
                                      "0.6 stick 0.1 0\n0.7 stick -0.2 -0.95\n1.0 stick 0 0\n1.1 stick 0.4 0.4");
    // The push at 0.1 s plays "right". The values 0.6, 0.35 and 0.8 belong to the same push, and
    // only 0.1 counts as rest. The next push leans mostly down. After another rest, 0.4 on both
    // axes plays nothing, although the stick is then about 0.57 from its centre.
    EXPECT_EQ(run.gestures, (std::vector<std::string>{"right", "down"}));
    const Heard menu = Play(Mode::Menu, "0.1 stick 0 1\n0.2 stick 0 0\n0.3 stick -1 0");
    // A positive y on the stick means up, as it does for the gestures.
    EXPECT_EQ(menu.moves, (std::vector<Navigation>{Navigation::Up, Navigation::Left}));
}

TEST(Controls, ReboundKeysActAndTheOldKeysNoLonger) {
    engine::input::ResetControls();
    KeyBindings keys = KeyBindings::Defaults();
    keys.Bind(Action::Jump, "W");
    keys.Bind(Action::Roll, "Up");  // the jump's old key moves to the roll
    EXPECT_EQ(keys.KeyOf(Action::Jump), "W");
    EXPECT_EQ(keys.KeyOf(Action::Roll), "Up");
    // Exchanging keys leaves every action with a key and no key with two actions. Without the
    // exchange the roll would be left with none here.
    keys.Bind(Action::Left, "Up");  // taken from the roll, which gets Left back in exchange
    EXPECT_EQ(keys.KeyOf(Action::Left), "Up");
    EXPECT_EQ(keys.KeyOf(Action::Roll), "Left");

    const std::string script = "0.1 key W\n0.3 key Up\n0.5 key Left\n0.7 key Down";
    engine::input::ResetControls();
    engine::input::Reset();
    engine::input::SetKeyBindings(keys);
    engine::input::SetMode(Mode::Run);
    auto parsed = engine::input::ParseScript(script);
    engine::input::ScriptPlayer player(std::move(parsed.lines));
    int presses = 0;
    // The releases are stored in the order of the script, so index 0 belongs to W, 1 to Up and 2
    // to Left.
    std::vector<float> releasesX, releasesY;
    for (int frame = 1; frame <= 60; ++frame) {
        engine::input::BeginFrame();
        player.Pump(frame / 60.0, {480, 800});
        engine::input::PumpGestures(frame / 60.0, {480, 800});
        for (const auto& e : engine::input::Events()) {
            presses += e.action == engine::input::PointerAction::Press;
            if (e.action == engine::input::PointerAction::Release) releasesX.push_back(e.position.x), releasesY.push_back(e.position.y);
        }
    }
    // W jumps, Up moves left, Left rolls; Down is bound to nothing now.
    ASSERT_EQ(presses, 3);
    // 240 and 400 are the middle of the window. The jump is released above it, the left move to
    // its left and the roll below it.
    EXPECT_GT(releasesY[0], 400);
    EXPECT_LT(releasesX[1], 240);
    EXPECT_LT(releasesY[2], 400);
}

TEST(Controls, KeyBindingsKeepTheirSavedFormAndRefuseDamagedOnes) {
    KeyBindings keys = KeyBindings::Defaults();
    keys.Bind(Action::Roll, "Left Shift");
    keys.Bind(Action::Hoverboard, ";");
    keys.Bind(Action::Pause, "_");
    const std::string saved = keys.Encode();
    // The keys stand in the order left, right, jump, roll, hoverboard, pause. Other characters
    // become an underscore and two hex digits: a space is _20. The semicolon has to be escaped
    // because it separates the keys, and the underscore because it starts an escape.
    EXPECT_EQ(saved, "Left;Right;Up;Left_20Shift;_3B;_5F");
    for (const char c : saved)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || std::string_view("-;_.").find(c) != std::string_view::npos) << c;
    const auto back = KeyBindings::Decode(saved);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->keys, keys.keys);

    // Refused are an empty text, five or seven keys instead of six, a key used twice, a blank key,
    // an escape cut short, and one that is not hex. Escape cannot be bound to an action, and _09
    // is a proper escape but stands for a tab, a control character.
    for (const char* damaged : {"", "Left;Right;Up;Down;Space", "Left;Right;Up;Down;Space;P;Q", "Left;Left;Up;Down;Space;P",
                                "Left;Right;Up;;Space;P", "Left;Right;Up;Down;Space;_4", "Left;Right;Up;Down;Space;_ZZ",
                                "Left;Right;Up;Down;Space;Escape", "Left;Right;Up;Down;Space;_09"})
        EXPECT_FALSE(KeyBindings::Decode(damaged)) << '"' << damaged << '"';
}

TEST(Controls, ACapturedKeyIsKeptInsteadOfActingAndEscapeGivesUp) {
    engine::input::ResetControls();
    engine::input::Reset();
    engine::input::SetMode(Mode::Run);
    engine::input::StartKeyCapture();
    // The press ends the capture at once, without waiting for a frame, and the key is held until
    // it is taken.
    engine::input::PressKey("Up");
    EXPECT_FALSE(engine::input::CapturingKey());
    EXPECT_EQ(engine::input::TakeCapturedKey(), "Up");
    EXPECT_EQ(engine::input::TakeCapturedKey(), std::nullopt);  // once
    // A gesture would only show up after a pump, so the check for no events means something only
    // once this has run.
    engine::input::PumpGestures(0.1, {480, 800});
    EXPECT_TRUE(engine::input::Events().empty()) << "the captured key also jumped";

    // Escape and the pad's B each end the capture with nothing to take.
    for (const bool withPad : {false, true}) {
        engine::input::StartKeyCapture();
        if (withPad) engine::input::PressPad(engine::input::PadButton::B);
        else engine::input::PressKey("Escape");
        EXPECT_FALSE(engine::input::CapturingKey());
        EXPECT_EQ(engine::input::TakeCapturedKey(), std::nullopt);
        EXPECT_FALSE(engine::input::BackPressed()) << "giving up also pressed the back key";
    }
    // Leaves no bindings, mode or capture behind for the tests that follow in this process.
    engine::input::ResetControls();
}

} // namespace
