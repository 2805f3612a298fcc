// The focus the keyboard and gamepads move over the widgets: reading order and wrapping,
// moves by direction, only the top-most dialog's widgets, the ring hidden by the pointer,
// a list read whole and a focused row scrolled into view, a slider moved by Left / Right, and
// the ring's shape.
#include "engine/input/Input.h"
#include "engine/widgets/FocusNavigation.h"
#include "engine/widgets/LayoutDirection.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Sprites.h"
#include "tests/engine/widgets/WidgetFixture.h"

namespace {

using engine::input::Navigation;
using widgettest::PointerAction;

class FocusTest : public widgettest::WidgetTest {
protected:
    // Five buttons: three in a row at the top, one in the middle, one lower right.
    //   A   B   C
    //       D
    //           E
    FocusTest() {
        for (const auto& [name, at] : std::initializer_list<std::pair<const char*, glm::vec2>>{
                 {"A", {80, 600}}, {"B", {240, 605}}, {"C", {400, 598}}, {"D", {240, 400}}, {"E", {400, 300}}})
            AddButton(name, nullptr, at, {120, 60}, &clicks[name[0] - 'A']);
        Frame();
    }
    ~FocusTest() override { engine::SetLayoutDirectionSource(nullptr); }

    // One frame in which the keys or pad gave these moves; the focused widget's name after it.
    std::string Press(std::initializer_list<Navigation> moves) {
        const auto before = loop.hooks().beforeFrame;
        loop.hooks().beforeFrame = [&, before] {
            before();
            for (const Navigation move : moves) engine::input::PushNavigation(move);
        };
        Frame();
        loop.hooks().beforeFrame = before;
        const engine::Selectable* focused = engine::FocusedWidget();
        return focused ? focused->gameObject().name() : "none";
    }
    // The names the focus visits over `count` presses of one move.
    std::string Walk(Navigation move, int count) {
        std::string visited;
        for (int i = 0; i < count; ++i) visited += Press({move});
        return visited;
    }

    int clicks[5] = {};
};

TEST_F(FocusTest, TabGoesInReadingOrderAndWrapsRound) {
    EXPECT_EQ(Press({}), "none") << "no ring before the first move";
    EXPECT_EQ(Walk(Navigation::Next, 7), "ABCDEAB");
    EXPECT_EQ(Walk(Navigation::Previous, 3), "AED");
}

TEST_F(FocusTest, RightToLeftTheRowsReadFromTheRight) {
    engine::SetLayoutDirectionSource([] { return engine::LayoutDirection::RightToLeft; });
    Frame();
    // The canvas mirrors the screen, so A is drawn at the right and still comes first.
    EXPECT_EQ(Walk(Navigation::Next, 5), "ABCDE");
    EXPECT_EQ(Press({Navigation::Left}), "E") << "E is at the left edge now: nothing lies that way";
}

TEST_F(FocusTest, ArrowsGoToTheNearestWidgetThatWay) {
    struct Case {
        std::string from;
        Navigation move;
        std::string to;
    };
    const Case cases[] = {
        {"B", Navigation::Down, "D"}, {"D", Navigation::Up, "B"},   {"D", Navigation::Right, "E"}, {"A", Navigation::Right, "B"},
        {"C", Navigation::Left, "B"}, {"E", Navigation::Up, "C"},   {"A", Navigation::Up, "A"},    {"E", Navigation::Down, "E"},
    };
    for (const Case& c : cases) {
        while (Press({Navigation::Next}) != c.from) {}
        EXPECT_EQ(Press({c.move}), c.to) << c.from;
    }
}

TEST_F(FocusTest, ActivateTapsTheFocusedWidgetOnlyWhileTheRingShows) {
    Press({Navigation::Activate});
    EXPECT_EQ(engine::FocusedWidget(), nullptr) << "an Activate with no ring is the page's";
    Press({Navigation::Next, Navigation::Next, Navigation::Activate});
    EXPECT_EQ(clicks[1], 1);
    // The pointer hides the ring; the next move shows it where it was, without moving on.
    Tap({20, 20});
    EXPECT_EQ(engine::FocusedWidget(), nullptr);
    Press({Navigation::Activate});
    EXPECT_EQ(clicks[1], 1);
    EXPECT_EQ(Press({Navigation::Next}), "B");
    // A widget that cannot be used is passed over, and one that goes away takes the focus with it.
    scene.Find("C")->GetComponent<engine::Button>()->interactable = false;
    EXPECT_EQ(Press({Navigation::Next}), "D");
    scene.Destroy(scene.Find("D"));
    EXPECT_EQ(Press({}), "none");
    EXPECT_EQ(Press({Navigation::Next}), "A");
}

TEST_F(FocusTest, OnlyTheTopDialogsWidgetsTakeTheFocus) {
    // A dialog: a dimming backdrop button over the whole screen and two buttons on a panel.
    engine::GameObject* dialog = AddStretched("Dialog", nullptr);
    int dim = 0, yes = 0, no = 0;
    engine::GameObject* backdrop = AddStretched("Dim", dialog);
    backdrop->AddComponent<engine::Image>()->color = glm::vec4(0, 0, 0, 0.5f);
    backdrop->AddComponent<engine::Button>()->onClick = [&dim] { ++dim; };
    AddButton("No", dialog, {160, 400}, {120, 60}, &no);
    AddButton("Yes", dialog, {320, 400}, {120, 60}, &yes);
    Frame();
    EXPECT_EQ(Walk(Navigation::Next, 3), "NoYesNo");
    EXPECT_EQ(Press({Navigation::Right, Navigation::Activate}), "Yes");
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(dim, 0);
    dialog->SetActive(false);
    EXPECT_EQ(Press({Navigation::Next}), "A") << "the page's widgets come back when the dialog closes";
}

TEST_F(FocusTest, AFocusedRowOutOfSightIsScrolledIntoView) {
    for (const char* name : {"A", "B", "C", "D", "E"}) scene.Destroy(scene.Find(name));
    engine::GameObject* view = Add("List", nullptr, {0, 0}, {240, 400}, {400, 300});
    view->AddComponent<engine::Image>()->sprite = "ui/panel";
    auto* scroll = view->AddComponent<engine::ScrollView>();
    engine::GameObject* content = scene.CreateObject("Content", view);
    auto* rows = content->AddComponent<engine::RectTransform>();
    rows->anchorMin = {0, 1};
    rows->anchorMax = {1, 1};
    rows->pivot = {0.5f, 1};
    rows->sizeDelta = {0, 1000};
    int ignored = 0;
    for (int i = 0; i < 10; ++i) AddButton("Row" + std::to_string(i), content, {200, 1000 - 50 - 100.0f * i}, {300, 80}, &ignored);
    scroll->movementType = engine::ScrollView::Movement::Clamped;
    // Below the list, where its hidden rows would lie if it were not clipped: read after them.
    AddButton("Footer", nullptr, {240, 150}, {200, 60}, &ignored);
    Frame();
    EXPECT_EQ(Walk(Navigation::Next, 6), "Row0Row1Row2Row3Row4Row5");
    Frame();
    // Row 5 is now in the view: a tap at its middle reaches it.
    const engine::GameObject* row5 = scene.Find("Row5");
    const engine::UiDrawList list = Draw();
    const auto drawn = list.WidgetsOf(*row5);
    ASSERT_FALSE(drawn.empty());
    const glm::vec2 middle = drawn.front()->bounds.center() / canvas->scaleFactor();
    EXPECT_EQ(canvas->HitTest(middle), row5);
    EXPECT_EQ(Press({Navigation::Previous}), "Row4");
    EXPECT_EQ(Walk(Navigation::Next, 7), "Row5Row6Row7Row8Row9FooterRow0");
    Frame();
    EXPECT_NEAR(rows->anchoredPosition.y, 1, 0.5f) << "scrolled back just far enough to show the first row and its ring";
}

TEST_F(FocusTest, AFocusedSliderTakesLeftAndRight) {
    engine::GameObject* o = Add("Slider", nullptr, {0, 0}, {240, 150}, {300, 40});
    o->AddComponent<engine::Image>()->sprite = "ui/button";
    auto* slider = o->AddComponent<engine::Slider>();
    slider->value = 0.5f;
    Frame();
    while (Press({Navigation::Next}) != "Slider") {}
    Press({Navigation::Right, Navigation::Right});
    EXPECT_FLOAT_EQ(slider->value, 0.6f);
    Press({Navigation::Left});
    EXPECT_FLOAT_EQ(slider->value, 0.55f);
    EXPECT_EQ(Press({Navigation::Up}), "D") << "up and down still move the focus";
}

// The ring follows its widget's outline at its reach: a square button's ring has gently rounded
// corners, a rounded one's follow its corners, a disc's and a pill's are round.
TEST(FocusRing, FollowsTheShapeOfItsWidget) {
    struct Case {
        const char* what;
        glm::vec2 size;
        float cornerRadius;
        float shapeRadius;  // the corners' radius of the widget's own outline
    };
    const Case cases[] = {
        {"square", {120, 60}, 0, 0},
        {"rounded", {120, 60}, 16, 16},
        {"disc", {90, 90}, engine::Sprite::kRound, 45},
        {"pill", {200, 64}, engine::Sprite::kRound, 32},
    };
    for (const Case& c : cases) {
        engine::UiDrawList out;
        const glm::vec2 centre(300, 400);
        engine::EmitFocusRing(out, {centre - c.size * 0.5f, centre + c.size * 0.5f}, 1.0f, c.cornerRadius);
        // The outer band's outer edge: every second vertex of the first half.
        const glm::vec2 core = c.size * 0.5f - c.shapeRadius;
        const auto& vertices = out.vertices();
        ASSERT_FALSE(vertices.empty()) << c.what;
        for (std::size_t i = 0; i < vertices.size() / 2; i += 2) {
            const glm::vec2 outside = glm::max(glm::abs(vertices[i].position - centre) - core, glm::vec2(0));
            EXPECT_NEAR(glm::length(outside), c.shapeRadius + engine::kFocusRingReach, 0.01f) << c.what << " vertex " << i;
        }
    }
}

} // namespace
