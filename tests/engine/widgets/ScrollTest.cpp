// Scroll views: content follows the finger, keeps moving after a fling and slows down, never
// comes to rest past an edge (springing back when elastic, stopping there when clamped), and
// a drag that starts on a button in the list scrolls instead of clicking.
#include "engine/base/Time.h"
#include "tests/engine/widgets/WidgetFixture.h"

namespace {

using widgettest::PointerAction;
using widgettest::WidgetTest;

// A 400 x 400 view centred on (240, 400) over 20 rows of 100: the content can move 1600 up.
class ScrollTest : public WidgetTest {
protected:
    ScrollTest() {
        engine::GameObject* view = Add("List", nullptr, {0, 0}, {240, 400}, {400, 400});
        view->AddComponent<engine::Image>()->sprite = "ui/panel";
        scroll = view->AddComponent<engine::ScrollView>();
        engine::GameObject* content = scene.CreateObject("Content", view);
        rows = content->AddComponent<engine::RectTransform>();
        rows->anchorMin = {0, 1};
        rows->anchorMax = {1, 1};
        rows->pivot = {0.5f, 1};
        rows->sizeDelta = {0, 0};
        auto* column = content->AddComponent<engine::VerticalLayout>();
        column->fitContent = true;
        for (int i = 0; i < 20; ++i) {
            engine::GameObject* row = Add("Row" + std::to_string(i), content, {0, 1}, {0, 0}, {400, 100});
            row->AddComponent<engine::Image>()->color = i % 2 ? glm::vec4(0.9f) : glm::vec4(1);
        }
        Frame();
    }
    float Position() const { return rows->anchoredPosition.y; }

    engine::ScrollView* scroll = nullptr;
    engine::RectTransform* rows = nullptr;
};

TEST_F(ScrollTest, ContentGrowsWithItsRowsAndIsClippedToTheView) {
    EXPECT_FLOAT_EQ(rows->size().y, 2000);
    const engine::UiDrawList list = Draw();
    int drawnRows = 0;
    for (const engine::DrawnWidget& w : list.widgets())
        if (w.object->name().starts_with("Row")) {
            ++drawnRows;
            EXPECT_GE(w.bounds.min.y, 200 - 0.5f);
            EXPECT_LE(w.bounds.max.y, 600 + 0.5f);
        }
    EXPECT_EQ(drawnRows, 4) << "only the rows in the view are drawn";
}

TEST_F(ScrollTest, AFlingKeepsGoingSlowsDownAndStops) {
    // 300 px up in 10 frames: 1800 px/s at release.
    Hold({240, 300}, {240, 600}, 10);
    EXPECT_NEAR(Position(), 300, 1e-3f) << "the content follows the finger";
    EXPECT_GT(scroll->velocity.y, 1000);
    Frame({{PointerAction::Release, {240, 600}}});
    const float released = Position();
    float previous = released, previousStep = 1e9f;
    int moving = 0;
    for (int frame = 0; frame < 240; ++frame) {
        Frame();
        const float step = Position() - previous;
        EXPECT_GE(step, 0) << "frame " << frame;
        EXPECT_LE(step, previousStep + 1e-3f) << "it only slows down";
        moving += step > 0;
        previous = Position(), previousStep = step;
    }
    EXPECT_GT(Position(), released + 300) << "inertia carried it on";
    EXPECT_LE(Position(), 1600);
    EXPECT_EQ(scroll->velocity.y, 0);
    EXPECT_LT(moving, 240) << "and it came to rest";
}

TEST_F(ScrollTest, PastAnEdgeItSpringsBackWhenElasticAndStopsWhenClamped) {
    struct Case {
        engine::ScrollView::Movement movement;
        float elasticity;
        glm::vec2 from, to;
        float edge;
    };
    const Case cases[] = {
        {engine::ScrollView::Movement::Elastic, 0.1f, {240, 580}, {240, 300}, 0},        // pulled down past the top
        {engine::ScrollView::Movement::Elastic, 0.1f, {240, 220}, {240, 595}, 1600},     // flung hard past the end
        {engine::ScrollView::Movement::Clamped, 0.1f, {240, 580}, {240, 300}, 0},
        {engine::ScrollView::Movement::Clamped, 0.1f, {240, 220}, {240, 595}, 1600},
        {engine::ScrollView::Movement::Elastic, 0.0f, {240, 580}, {240, 300}, 0},        // elasticity 0: snaps back
    };
    for (const Case& c : cases) {
        scroll->movementType = c.movement;
        scroll->elasticity = c.elasticity;
        rows->anchoredPosition.y = c.edge == 0 ? 0 : 1500;
        scroll->velocity = glm::vec2(0);
        Frame();
        const bool clamped = c.movement == engine::ScrollView::Movement::Clamped;
        // While dragging past the edge the content follows less than the finger (or not at all).
        Frame({{PointerAction::Press, c.from}});
        for (int i = 1; i <= 5; ++i) {
            Frame({{PointerAction::Move, c.from + (c.to - c.from) * (i / 5.0f)}});
            if (clamped) {
                EXPECT_NEAR(std::clamp(Position(), 0.0f, 1600.0f), Position(), 1e-3f);
            }
        }
        const float overshoot = std::abs(Position() - c.edge);
        if (!clamped && c.edge == 0) {
            EXPECT_GT(overshoot, 20);
            EXPECT_LT(overshoot, 280 * 0.6f) << "the rubber band gives less than the finger moved";
        }
        Frame({{PointerAction::Release, c.to}});
        for (int frame = 0; frame < 120; ++frame) {
            Frame();
            if (clamped) {
                EXPECT_NEAR(std::clamp(Position(), 0.0f, 1600.0f), Position(), 1e-3f) << "frame " << frame;
            }
        }
        EXPECT_NEAR(Position(), c.edge, 0.5f) << "movement " << static_cast<int>(c.movement) << " elasticity " << c.elasticity;
        EXPECT_EQ(scroll->velocity, glm::vec2(0));
    }
    // With elasticity 0 the content is back at once.
    scroll->elasticity = 0;
    rows->anchoredPosition.y = -100;
    Frame();
    Frame();
    EXPECT_NEAR(Position(), 0, 0.5f);
}

TEST_F(ScrollTest, DecelerationZeroStopsOnRelease) {
    scroll->decelerationRate = 0;
    Hold({240, 300}, {240, 500}, 10);
    const float released = Position();
    Frame({{PointerAction::Release, {240, 500}}});
    Frames(30);
    EXPECT_FLOAT_EQ(Position(), released);
}

TEST_F(ScrollTest, ADragStartingOnAButtonScrollsInsteadOfClicking) {
    int clicks = 0;
    engine::GameObject* row = scene.Find("Row1");
    AddButton("Buy", row, {300, 50}, {120, 80}, &clicks);
    Frame();
    // Row 1 spans 450..550 on the screen: the button's centre is at (180 + 300, ...) in the row.
    const glm::vec2 onButton = glm::vec2(40 + 300, 600 - 100 - 50);
    Tap(onButton);
    EXPECT_EQ(clicks, 1);
    Drag(onButton, onButton + glm::vec2(0, 60), 6);
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(Position(), 50);
    // A small wobble under the drag threshold is still a tap.
    scroll->velocity = glm::vec2(0);
    rows->anchoredPosition.y = 0;
    Frame();
    Drag(onButton, onButton + glm::vec2(4, 5), 2);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ScrollTest, NormalisedPositionCoversTheWholeRange) {
    scroll->SetNormalizedPosition({0, 0});
    Frame();
    EXPECT_NEAR(Position(), 1600, 0.5f);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-4f);
    scroll->SetNormalizedPosition({0, 0.75f});
    EXPECT_NEAR(Position(), 400, 0.5f);
    // The list keeps scrolling while the game is paused (time scale 0).
    engine::Time().timeScale = 0;
    Hold({240, 300}, {240, 400}, 5);
    EXPECT_NEAR(Position(), 500, 1e-3f);
    Frame({{PointerAction::Release, {240, 400}}});
    Frames(10);
    EXPECT_GT(Position(), 510) << "and it glides on";
    engine::Time().timeScale = 1;
}

} // namespace
