// The real window under a display (Xvfb will do; skipped without one): the showcase drawn
// into its game area, and SDL's events turned into the game's input.
#include "support/TempPath.h"
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/base/Time.h"
#include "engine/device/Device.h"
#include "engine/input/Controls.h"
#include "engine/input/Input.h"
#include "engine/widgets/TextInput.h"
#include "engine/window/Window.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

// Opens a new window for each test and hands it synthetic SDL events. A test calls Push to queue
// an event and then Frame to have it handled, so results are read after the Frame that follows the
// Push. The input queues, the time scale and the text focus are reached through free functions and
// outlive a test, which is why the tests set the mode they need first.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so no test meets the null window. An
        // empty DISPLAY counts as no display.
        if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        std::string whyNot;
        window = engine::window::Window::Open({}, whyNot);
        ASSERT_NE(window, nullptr) << whyNot;
        // Works because Open leaves its GL context current on this thread; SDL then names the
        // window that context belongs to.
        windowId = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    }
    // One frame's events, as the loop takes them.
    void Frame(double now) {
        // The order matters: BeginFrame drops the last frame's events, PumpEvents turns SDL's
        // queue into input, and the gestures come last so a key taken in this frame can start its
        // swipe at once. The area is read after the pump, so a gesture is scaled to the size that
        // holds then.
        engine::input::BeginFrame();
        window->PumpEvents();
        const engine::render::Viewport area = window->gameArea();
        engine::input::PumpGestures(now, {static_cast<float>(area.width), static_cast<float>(area.height)});
    }
    // Takes the event by value, so the window id is stamped on a copy and the caller can alter and
    // push its own event again.
    void Push(SDL_Event e) {
        e.window.windowID = windowId;  // at the same place in every event kind used here
        SDL_PushEvent(&e);
    }
    std::unique_ptr<engine::window::Window> window;
    Uint32 windowId = 0;
};

// F12 is handled before anything is drawn, yet the picture is looked for after Present. Key,
// drawing and Present therefore have to stay in this order.
TEST_F(WindowTest, DrawsTheShowcaseAndSavesItOnF12) {
    const std::filesystem::path pictures = testsupport::UniqueTempPath("pictures");
    // Emptied first, because the test later takes the folder's first entry as the picture just
    // saved.
    std::filesystem::remove_all(pictures);
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    ASSERT_EQ(showcase::LoadContent(), "");
    engine::Scene scene;
    showcase::Build(scene);
    auto renderer = engine::render::MakeGlRenderer();
    ASSERT_NE(renderer, nullptr);

    SDL_Event f12{};
    f12.type = SDL_KEYDOWN;
    f12.key.keysym.sym = SDLK_F12;
    Push(f12);
    Frame(0);
    const engine::render::Viewport area = window->gameArea();
    // The game sees the size of its picture area as the screen, not the size of the window around
    // it.
    EXPECT_EQ(engine::device::Screen().width, area.width);
    EXPECT_EQ(engine::device::Screen().height, area.height);
    window->BeginFrame();
    renderer->Render(scene, window->drawArea());
    window->Present();

    ASSERT_TRUE(std::filesystem::is_directory(pictures));
    // Directory order is unspecified, so this relies on the folder holding a single file.
    const auto saved = std::filesystem::directory_iterator(pictures)->path();
    EXPECT_EQ(saved.extension(), ".png");
    const engine::render::Image image = rendertest::ReadPng(saved);
    ASSERT_EQ(image.width, area.width);
    ASSERT_EQ(image.height, area.height);
    // Loose checks instead of exact pixels: blue must beat red by more than 30 near the top, and
    // the brightness must vary, which a picture of one flat colour would fail.
    const rendertest::Rgb sky = rendertest::MeanAround(image, {area.width / 2.0f, 10}, area.width / 3, 8);
    EXPECT_GT(sky.b, sky.r + 30);
    EXPECT_GT(rendertest::LuminanceSpread(image, {area.width / 2.0f, area.height / 2.0f}, area.width / 2, area.height / 2), 20);
    unsetenv("XDG_PICTURES_DIR");
}

TEST_F(WindowTest, EventsBecomeTheGamesInput) {
    // Takes whatever events opening the window left in SDL's queue, so the counts below start from
    // the pushed ones.
    Frame(0);
    const engine::render::Viewport area = window->gameArea();

    engine::input::ResetControls();
    engine::input::SetMode(engine::input::Mode::Run);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LEFT;
    Push(key);
    // The event list lasts one frame, so presses and releases are summed inside the loop. Ten
    // frames reach 10/60 s, about 0.17 s, enough for the whole swipe to play out.
    int presses = 0, releases = 0;
    for (int f = 1; f <= 10; ++f) {
        Frame(f / 60.0);
        for (const auto& e : engine::input::Events()) {
            presses += e.action == engine::input::PointerAction::Press;
            releases += e.action == engine::input::PointerAction::Release;
            if (e.action == engine::input::PointerAction::Release) {
                // A left swipe ends in the left half: in an area 480 wide, at x below 240.
                EXPECT_LT(e.position.x, area.width / 2.0f);
            }
        }
    }
    // One of each shows that the key made a single gesture and that it let go again.
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);

    // In the menus keys and the pad's buttons move the focus instead.
    engine::input::SetMode(engine::input::Mode::Menu);
    // The same key event is reused with Shift held, which turns Tab from the next entry to the
    // previous one.
    key.key.keysym.sym = SDLK_TAB;
    key.key.keysym.mod = KMOD_LSHIFT;
    Push(key);
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    Push(pad);
    Frame(0.5);
    using engine::input::Navigation;
    // Both events arrive in one frame and must keep the order in which they were pushed.
    EXPECT_EQ(engine::input::NavigationEvents(), (std::vector<Navigation>{Navigation::Previous, Navigation::Activate}));
    // In Menu mode keys must not also play pointer gestures.
    EXPECT_TRUE(engine::input::Events().empty());

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 100;
    click.button.y = 200;  // from the top of the window
    Push(click);
    Frame(1);
    ASSERT_EQ(engine::input::Events().size(), 1u);
    EXPECT_TRUE(engine::input::Pointer().held);
    // Window y runs down from the top and pointer y runs up from the bottom: with an area 800 high
    // and no bars, 200 becomes 600. The mode is still Menu, so the mouse works there too.
    EXPECT_NEAR(engine::input::Pointer().position.y, area.height - 200.0f, 1.0f);

    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.keysym.sym = SDLK_ESCAPE;
    Push(back);
    Frame(1.1);
    EXPECT_TRUE(engine::input::BackPressed());

    // Losing the focus freezes game time, and gaining it restores the scale from before, here 1.
    // Ending on 1 also leaves time running for later tests.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    Frame(1.2);
    EXPECT_EQ(engine::Time().timeScale, 0);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(focus);
    Frame(1.3);
    EXPECT_EQ(engine::Time().timeScale, 1);
}

// While a field holds the focus the window takes text: typed and composed text and editing
// keys go to the field's queue, and letters no longer swipe; without one it stops again.
TEST_F(WindowTest, TextGoesToAFocusedFieldOnly) {
    namespace ti = engine::text_input;
    using Kind = ti::TextEvent::Kind;
    Frame(0);
    EXPECT_FALSE(SDL_IsTextInputActive()) << "no field has the focus yet";

    // Just the address is passed, as the identity of the focus holder; the same address must
    // release it below.
    const int canvas = 0;  // stands for the canvas whose field has the focus
    ti::SetFocusHeld(&canvas, true);
    // The focus takes effect on SDL's text input during a Frame, not inside SetFocusHeld.
    Frame(0.1);
    EXPECT_TRUE(SDL_IsTextInputActive());

    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // The text is a fixed array inside the event, so the copy is bounded by its size; "Zoë" takes
    // four bytes in UTF-8 plus the terminator.
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "Zoë");
    Push(typed);
    SDL_Event composed{};
    composed.type = SDL_TEXTEDITING;
    std::snprintf(composed.edit.text, sizeof composed.edit.text, "%s", "にほ");
    Push(composed);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKSPACE;
    key.key.repeat = 1;  // a held key repeats while editing
    Push(key);
    // A plain letter key adds nothing to the field's queue, since typed letters arrive as
    // SDL_TEXTINPUT. Four events are pushed, but three are expected.
    key.key.keysym.sym = SDLK_a;
    key.key.repeat = 0;
    Push(key);
    int presses = 0;
    for (int f = 0; f < 12; ++f) {
        Frame(0.2 + f / 60.0);
        // The first frame drains all the pushed events; the other eleven give a wrongly started
        // swipe time to show its press.
        if (f == 0) {
            const std::vector<ti::TextEvent>& events = ti::Events();
            // An ASSERT, because the indexing below needs three entries.
            ASSERT_EQ(events.size(), 3u);
            EXPECT_EQ(events[0].kind, Kind::Text);
            EXPECT_EQ(events[0].utf8, "Zoë");
            EXPECT_EQ(events[1].kind, Kind::Composition);
            EXPECT_EQ(events[1].utf8, "にほ");
            EXPECT_EQ(events[2].kind, Kind::Key);
            EXPECT_EQ(events[2].key, engine::EditKey::Backspace);
        }
        for (const auto& e : engine::input::Events()) presses += e.action == engine::input::PointerAction::Press;
    }
    EXPECT_EQ(presses, 0) << "a letter typed into a field is not a swipe";
    EXPECT_TRUE(ti::Events().empty()) << "each frame starts with an empty queue";

    ti::SetFocusHeld(&canvas, false);
    Frame(1);
    EXPECT_FALSE(SDL_IsTextInputActive());
}

} // namespace
