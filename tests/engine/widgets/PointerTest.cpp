// Pressing widgets: buttons click only when pressed and released over them while usable, the
// widget drawn on top takes the press, hidden and faded pages take nothing, sliders follow the
// finger in steps, toggles flip.
#include <memory>

#include "engine/anim/Animator.h"
#include "tests/support/LogCapture.h"
#include "tests/engine/widgets/WidgetFixture.h"

namespace {

using widgettest::PointerAction;
using widgettest::WidgetTest;

class PointerTest : public WidgetTest {};

// Runs each case twice on the same button, first with its events spread over frames and then all
// in one frame, so the result cannot depend on how input is grouped.
TEST_F(PointerTest, ButtonClicksOnlyOnAPressAndReleaseOverIt) {
    const glm::vec2 inside{240, 400}, alsoInside{300, 420}, outside{240, 600};
    struct Case {
        const char* name;
        std::vector<std::pair<PointerAction, glm::vec2>> events;
        bool interactable;
        int clicks;
    };
    const Case cases[] = {
        {"press and release inside", {{PointerAction::Press, inside}, {PointerAction::Release, alsoInside}}, true, 1},
        {"press inside, release outside", {{PointerAction::Press, inside}, {PointerAction::Release, outside}}, true, 0},
        {"out and back in", {{PointerAction::Press, inside}, {PointerAction::Move, outside}, {PointerAction::Move, inside},
                             {PointerAction::Release, inside}}, true, 1},
        {"press outside, release inside", {{PointerAction::Press, outside}, {PointerAction::Release, inside}}, true, 0},
        {"disabled", {{PointerAction::Press, inside}, {PointerAction::Release, inside}}, false, 0},
        {"two taps", {{PointerAction::Press, inside}, {PointerAction::Release, inside}, {PointerAction::Press, inside},
                      {PointerAction::Release, inside}}, true, 2},
    };
    for (const Case& c : cases) {
        int clicks = 0;
        // The button keeps the address of this counter, so the counter is set back to 0 between
        // the two runs and not replaced.
        engine::Button* button = AddButton(c.name, nullptr, {240, 400}, {200, 80}, &clicks);
        button->interactable = c.interactable;
        for (const auto& event : c.events) Frame({event});  // one event per frame
        EXPECT_EQ(clicks, c.clicks) << c.name;
        // All events in one frame give the same result.
        clicks = 0;
        Frame(c.events);
        EXPECT_EQ(clicks, c.clicks) << c.name << " (in one frame)";
        // The buttons of all cases share one place, so the old one is removed, and a frame run,
        // before the next is added; otherwise two would lie under the same press.
        scene.Destroy(&button->gameObject());
        Frame();
    }
}

TEST_F(PointerTest, PressedAndDisabledLooksShowOnTheWholeButton) {
    int clicks = 0;
    engine::Button* button = AddButton("Play", nullptr, {240, 400}, {200, 80}, &clicks);
    engine::GameObject* caption = AddStretched("Caption", &button->gameObject());
    caption->AddComponent<engine::Label>()->text = "PLAY";
    // Returns the bounds by value, so they stay valid after the list is gone. at(0) throws if the
    // button drew nothing.
    const auto boundsOf = [&](const engine::UiDrawList& list) { return list.WidgetsOf(button->gameObject()).at(0)->bounds; };
    // Reads the first vertex of the caption, not of the button, to show that the look reaches the
    // children.
    const auto captionColor = [&](const engine::UiDrawList& list) {
        return list.vertices().at(list.WidgetsOf(*caption).at(0)->firstVertex).color;
    };

    // Drawn before the press, as the pressed and the disabled looks are both measured against it.
    const engine::UiDrawList idle = Draw();
    Frame({{PointerAction::Press, {240, 400}}});
    const engine::UiDrawList pressed = Draw();
    EXPECT_TRUE(button->pressed());
    EXPECT_LT(boundsOf(pressed).size().x, boundsOf(idle).size().x) << "pressed buttons shrink a little";
    // With the centre unmoved, the button shrinks towards its middle and not towards a corner.
    EXPECT_NEAR(boundsOf(pressed).center().x, boundsOf(idle).center().x, 0.5f);
    EXPECT_LT(captionColor(pressed).r, captionColor(idle).r) << "and darken, label included";
    Frame({{PointerAction::Release, {240, 400}}});
    EXPECT_FALSE(button->pressed());

    // Set only after the release, so the pressed shrink does not mix with the disabled look: the
    // size must equal the idle one.
    button->interactable = false;
    const engine::UiDrawList disabled = Draw();
    EXPECT_LT(captionColor(disabled).a, 0.7f) << "disabled buttons fade";
    EXPECT_EQ(boundsOf(disabled).size(), boundsOf(idle).size());
}

TEST_F(PointerTest, TheWidgetDrawnOnTopTakesThePress) {
    int below = 0, above = 0, behindDialog = 0;
    // Below spans x 100 to 300 and Above 200 to 400, so 250 lies on both and 120 on Below alone.
    AddButton("Below", nullptr, {200, 400}, {200, 100}, &below);
    AddButton("Above", nullptr, {300, 400}, {200, 100}, &above);  // later sibling: drawn over the first
    Tap({250, 400});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    Tap({120, 400});
    EXPECT_EQ(below, 1);

    // A dialog over everything: its dimmed backdrop takes presses, so the page below gets none.
    AddButton("Menu", nullptr, {240, 700}, {200, 80}, &behindDialog);
    // Added after Menu, so the stretched backdrop is drawn over it. Ok is a child of the dialog
    // and is drawn over the backdrop in turn, which is why it still gets its tap.
    engine::GameObject* dialog = AddStretched("Dialog", nullptr);
    dialog->AddComponent<engine::Image>()->color = {0, 0, 0, 0.5f};
    int ok = 0;
    AddButton("Ok", dialog, {240, 300}, {200, 80}, &ok);
    Tap({240, 700});
    Tap({240, 300});
    EXPECT_EQ(behindDialog, 0);
    EXPECT_EQ(ok, 1);

    // Hidden as a whole by its active flag: nothing of it is drawn or hit.
    dialog->SetActive(false);
    // The same two taps as before, now with the opposite result: Menu counts its first click and
    // Ok stays at 1.
    Tap({240, 700});
    Tap({240, 300});
    EXPECT_EQ(behindDialog, 1);
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(Draw().WidgetsOf(*dialog).empty());

    // Faded out by its closing clip (opacity 0), it is not hit either.
    dialog->SetActive(true);
    // A controller with one state and one key, whose last value is opacity 0, holds the dialog
    // faded out while its active flag stays on.
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->initial = "Closed";
    controller->states.push_back({"Closed", 0, false, "", {engine::AnimatorKey{0, {}, {}, {}, 0.0f}}});
    dialog->AddComponent<engine::Animator>()->controller = controller;
    // The animator needs a frame to apply its state before the tap; until then the dialog would
    // still be opaque and take the press.
    Frame();
    Tap({240, 700});
    EXPECT_EQ(behindDialog, 2);
    EXPECT_TRUE(Draw().WidgetsOf(*dialog).empty());
}

TEST_F(PointerTest, DialogsScaleAndFadeInAndOutOnTheirTriggers) {
    int page = 0, ok = 0;
    AddButton("Play", nullptr, {240, 400}, {300, 120}, &page);
    engine::GameObject* dialog = Add("MessagePause", nullptr, {0, 0}, {240, 400}, {400, 500});
    dialog->AddComponent<engine::Image>()->sprite = "ui/panel";
    // The dialog's lower left corner is at (40, 150), so (200, 250) inside it is (240, 400) on the
    // canvas, the centre of Play. One tap position thus tells which of the two is on top.
    AddButton("Resume", dialog, {200, 250}, {200, 80}, &ok);
    auto* animator = dialog->AddComponent<engine::Animator>();
    animator->controller = engine::DialogOpenClose();
    // Gives 0 when the dialog is not drawn at all, so a faded dialog counts as narrow and does not
    // throw.
    const auto panelWidth = [&] {
        const engine::UiDrawList list = Draw();
        const auto drawn = list.WidgetsOf(*dialog);
        return drawn.empty() ? 0.0f : drawn[0]->bounds.size().x;
    };

    animator->SetTrigger("TriOpen");
    Frame();
    EXPECT_LT(animator->opacity(), 0.3f);
    EXPECT_LT(panelWidth(), 400 * 0.9f) << "it starts small";
    // The overshoot lies somewhere between the first and the last frame, so the peak is kept over
    // all 15; the width at the end is back to 400 and would not show it.
    float widest = 0;
    for (int frame = 0; frame < 15; ++frame) {
        Frame();
        widest = std::max(widest, panelWidth());
    }
    EXPECT_GT(widest, 400.5f) << "with a little overshoot";
    EXPECT_NEAR(panelWidth(), 400, 0.01f);
    EXPECT_FLOAT_EQ(animator->opacity(), 1);
    Tap({240, 400});
    EXPECT_EQ(ok, 1);

    animator->SetTrigger("TriClose");
    Frames(15);
    EXPECT_TRUE(Draw().WidgetsOf(*dialog).empty()) << "closed: faded out";
    Tap({240, 400});
    EXPECT_EQ(ok, 1);
    // Play has 1 click, from this tap alone: the earlier tap at the same point went to Resume.
    EXPECT_EQ(page, 1) << "and the page below takes the tap";
}

TEST_F(PointerTest, AHigherCanvasTakesThePressFirst) {
    int page = 0, overlay = 0;
    AddButton("Page", nullptr, {240, 400}, {300, 300}, &page);
    // The overlay has no parent and brings its own canvas, so the order between the two comes from
    // sortOrder and not from sibling order.
    engine::GameObject* top = scene.CreateObject("Overlay");
    auto* topCanvas = top->AddComponent<engine::Canvas>();
    topCanvas->sortOrder = 5;
    AddButton("Badge", top, {240, 400}, {100, 100}, &overlay);
    Tap({240, 400});
    // Badge covers x 190 to 290 and y 350 to 450, while Page covers 90 to 390 and 250 to 550, so
    // this point is on Page only.
    Tap({150, 300});  // outside the badge: the page below
    EXPECT_EQ(overlay, 1);
    EXPECT_EQ(page, 1);
    // WidgetAt works in screen pixels, so the canvas position is multiplied by the scale factor
    // first.
    EXPECT_EQ(engine::WidgetAt(scene, glm::vec2(240, 400) * canvas->scaleFactor())->name(), "Badge");
    EXPECT_EQ(engine::WidgetAt(scene, glm::vec2(10, 10) * canvas->scaleFactor()), nullptr);
}

// A page controller with a button handler scheduled by name.
class PageMenu : public engine::Component {
public:
    int played = 0;
    void ButtonPlayClick() { ++played; }
    std::span<const engine::NamedMethod> NamedMethods() const override {
        // Static, because the returned span only points at the array and would dangle if the array
        // ended with the call.
        static const engine::NamedMethod methods[] = {engine::Named<&PageMenu::ButtonPlayClick>("ButtonPlayClick")};
        return methods;
    }
};

TEST_F(PointerTest, ButtonsCallNamedMethodsOfTheirPage) {
    engine::GameObject* page = AddStretched("PageMenu", nullptr);
    auto* menu = page->AddComponent<PageMenu>();
    int clicks = 0;
    engine::Button* play = AddButton("Play", page, {240, 400}, {200, 80}, &clicks);
    // No target is named here: Play is a child of the page, and the method is found there.
    play->clickMethod = "ButtonPlayClick";
    engine::Button* remote = AddButton("Remote", nullptr, {240, 200}, {200, 80}, &clicks);
    remote->clickMethod = "ButtonPlayClick";
    // Remote is not under the page, so it has to name the object that holds the method.
    remote->clickTarget = "PageMenu";
    Tap({240, 400});
    Tap({240, 200});
    EXPECT_EQ(menu->played, 2);
    EXPECT_EQ(clicks, 2) << "the std::function and the named method both run";

    // The capture must exist before the misspelt button runs its first frame, as the message is
    // expected from that frame and not from the tap.
    testsupport::LogCapture log;
    engine::Button* misspelt = AddButton("Misspelt", page, {240, 600}, {200, 80}, &clicks);
    misspelt->clickMethod = "ButtonPlayClik";
    Frame();
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().back().find("ButtonPlayClik"), std::string::npos);
    Tap({240, 600});  // does nothing more than its std::function
    EXPECT_EQ(menu->played, 2);
}

// Drags across the slider and back, checking the value after each event and the list of reports at
// the end. Fill and Handle are plain children; the slider is given no pointer to either.
TEST_F(PointerTest, SliderFollowsTheFingerInSteps) {
    engine::GameObject* o = Add("Sensitivity", nullptr, {0, 0}, {240, 400}, {300, 40});  // x from 90 to 390
    o->AddComponent<engine::Image>()->sprite = "ui/pill";
    engine::GameObject* fill = AddStretched("Fill", o);
    fill->AddComponent<engine::Image>();
    engine::GameObject* handle = Add("Handle", o, {0, 0.5f}, {0, 0}, {40, 40});
    handle->AddComponent<engine::Image>()->sprite = "ui/circle";
    auto* slider = o->AddComponent<engine::Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->step = 2;
    std::vector<float> reported;
    slider->onValueChanged = [&](float v) { reported.push_back(v); };

    struct Step {
        PointerAction action;
        float x;
        float value;
    };
    // A position becomes a share of the 300 width, then a value from 0 to 10, then the nearest
    // multiple of 2: 0.32 gives 3.2, which is 1.6 steps, rounded to 2 steps, so 4.
    const Step steps[] = {
        {PointerAction::Press, 90 + 300 * 0.26f, 2},   // 2.6 snaps to 2
        {PointerAction::Move, 90 + 300 * 0.32f, 4},    // 3.2 snaps to 4
        {PointerAction::Move, 90 + 300 * 0.35f, 4},    // no change, no report
        {PointerAction::Move, 500, 10},                // past the end: the maximum
        {PointerAction::Move, -50, 0},                 // before the start: the minimum
        {PointerAction::Move, 90 + 300 * 0.61f, 6},    // the drag goes on while the finger is off the slider
        {PointerAction::Release, 90 + 300 * 0.61f, 6},
    };
    for (const Step& s : steps) {
        Frame({{s.action, {s.x, 400}}});
        EXPECT_FLOAT_EQ(slider->value, s.value) << "at x " << s.x;
    }
    // Seven events give five reports: the second 4 and the release at 6 change nothing and stay
    // silent.
    EXPECT_EQ(reported, (std::vector<float>{2, 4, 10, 0, 6}));

    // The fill reaches the value and the handle sits on it.
    canvas->Layout();
    const auto* fillRect = fill->GetComponent<engine::RectTransform>();
    EXPECT_NEAR(fillRect->CanvasBounds().max.x, 90 + 300 * 0.6f, 0.5f);
    EXPECT_NEAR(handle->GetComponent<engine::RectTransform>()->CanvasBounds().center().x, 90 + 300 * 0.6f, 0.5f);

    // Whole numbers without a step; a disabled slider does not move.
    slider->step = 0;
    // A share of 0.47 is 4.7, rounded to 5; with the step still at 2 it could not stop on an odd
    // number.
    slider->wholeNumbers = true;
    Tap({90 + 300 * 0.47f, 400});
    EXPECT_FLOAT_EQ(slider->value, 5);
    slider->interactable = false;
    Tap({90 + 300 * 0.9f, 400});
    EXPECT_FLOAT_EQ(slider->value, 5);
    // Not a number has no place in the range, so the old value must stay.
    slider->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->value, 5);
}

TEST_F(PointerTest, ToggleFlipsAndShowsItsCheckmark) {
    engine::GameObject* o = Add("Music", nullptr, {0, 0}, {240, 400}, {80, 80});
    o->AddComponent<engine::Image>()->sprite = "ui/button";
    engine::GameObject* mark = AddStretched("Checkmark", o);
    mark->AddComponent<engine::Image>()->sprite = "ui/circle";
    auto* toggle = o->AddComponent<engine::Toggle>();
    std::vector<bool> reported;
    toggle->onValueChanged = [&](bool on) { reported.push_back(on); };
    // The mark starts active; a frame lets the toggle, off by default, hide it before the first
    // check.
    Frame();
    EXPECT_FALSE(mark->activeSelf());
    Tap({240, 400});
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(mark->activeSelf());
    Tap({240, 400});
    EXPECT_FALSE(mark->activeSelf());
    // The second argument turns the report off: the mark still changes, but the list below holds
    // only the two taps.
    toggle->SetIsOn(true, false);
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
}

} // namespace
