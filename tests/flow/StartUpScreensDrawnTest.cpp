// The screens before the game scene, as a launch shows them: every widget of the privacy
// notice, the loading screen and the withdrawal screen is drawn on the screen with its text,
// the buttons are big touch targets that do not overlap, and a tap in a button's middle
// lands on that button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/StartUpFixture.h"
#include "engine/widgets/Widgets.h"
#include "flow/ConsentScreens.h"

namespace {

struct ScreenCase {
    const char* scene;
    std::vector<const char*> texts;    // objects drawn as text (a button's is its "Text" child)
    std::vector<const char*> buttons;  // objects with a Button
};

class StartUpScreensDrawn : public startuptest::StartUpTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // Launches and goes to the case's screen.
    void Reach(std::string_view screen) {
        if (screen == "Consent") {
            Launch();
            RunFrames(2);
        } else {
            store->SetInt("IsOpened", 1);
            Launch();
            ASSERT_TRUE(RunUntilScene("Loading"));
            RunFrames(30);
            if (screen == "Withdrawn") {
                ASSERT_TRUE(RunUntilScene("MainGame"));
                scene().CreateObject("WithdrawButton")->AddComponent<WithdrawCanceled>()->WithdrawPrivacy();
                ASSERT_TRUE(RunUntilScene("Withdrawn", 1));
                RunFrames(2);
            }
        }
        ASSERT_EQ(scene_flow::ActiveScene(), screen);
    }
    const engine::DrawnWidget* Drawn(const engine::UiDrawList& list, const engine::GameObject* object,
                                     engine::DrawnWidget::Kind kind) {
        for (const engine::DrawnWidget& w : list.widgets())
            if (w.object == object && w.kind == kind) return &w;
        return nullptr;
    }
};

TEST_P(StartUpScreensDrawn, EveryWidgetIsOnScreenAndEveryButtonIsABigSeparateTarget) {
    const ScreenCase& c = GetParam();
    Reach(c.scene);
    engine::GameObject* screen = scene().FindRoot(c.scene);
    ASSERT_NE(screen, nullptr);
    engine::UiDrawList list;
    engine::BuildInterface(scene(), list);
    const engine::Rect whole{{0, 0}, {480, 800}};

    ASSERT_NE(Drawn(list, screen->Find("Background"), engine::DrawnWidget::Kind::Image), nullptr)
        << c.scene << " leaves the screen bare";
    for (const char* path : c.texts) {
        engine::GameObject* object = screen->Find(path);
        ASSERT_NE(object, nullptr) << c.scene << " has no " << path;
        const engine::DrawnWidget* text = Drawn(list, object, engine::DrawnWidget::Kind::Text);
        ASSERT_NE(text, nullptr) << c.scene << ": " << path << " is not drawn";
        EXPECT_FALSE(text->text.empty()) << c.scene << ": " << path << " shows no text";
        EXPECT_GT(text->vertexCount, 0u) << c.scene << ": " << path << " draws no glyphs";
        EXPECT_EQ(text->bounds.Intersect(whole), text->bounds) << c.scene << ": " << path << " leaves the screen";
    }

    std::vector<engine::Rect> targets;
    for (const char* path : c.buttons) {
        engine::GameObject* object = screen->Find(path);
        ASSERT_NE(object, nullptr) << c.scene << " has no " << path;
        ASSERT_NE(object->GetComponent<engine::Button>(), nullptr) << path;
        const engine::Rect rect = object->GetComponent<engine::RectTransform>()->CanvasBounds();
        EXPECT_GE(rect.size().x, 64) << path;
        EXPECT_GE(rect.size().y, 64) << path;
        EXPECT_EQ(rect.Intersect(whole), rect) << c.scene << ": " << path << " leaves the screen";
        for (const engine::Rect& other : targets) {
            const engine::Rect overlap = rect.Intersect(other);
            EXPECT_TRUE(overlap.size().x <= 0 || overlap.size().y <= 0) << c.scene << ": " << path << " overlaps another button";
        }
        targets.push_back(rect);
        // A tap in its middle lands on the button (or its caption), not on what is under it.
        const engine::GameObject* hit = engine::WidgetAt(scene(), rect.center());
        EXPECT_TRUE(hit == object || (hit && hit->parent() == object)) << c.scene << ": a tap on " << path << " misses it";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, StartUpScreensDrawn,
    ::testing::Values(ScreenCase{"Consent",
                                 {"Panel/Title", "Panel/Notice", "Panel/PolicyButton/Text", "AcceptButton/Text",
                                  "RefuseButton/Text"},
                                 {"Panel/PolicyButton", "AcceptButton", "RefuseButton"}},
                      ScreenCase{"Loading", {"Title", "LoadingText"}, {}},
                      ScreenCase{"Withdrawn",
                                 {"Panel/Title", "Panel/Notice", "Panel/PolicyButton/Text", "ReviewButton/Text",
                                  "QuitButton/Text"},
                                 {"Panel/PolicyButton", "ReviewButton", "QuitButton"}}),
    [](const auto& info) { return std::string(info.param.scene); });

class LoadingScreen : public StartUpScreensDrawn {};

// The loading screen shows the game's name and its bar filling as the pool is built.
TEST_F(LoadingScreen, TheBarFillsUnderTheGamesName) {
    store->SetInt("IsOpened", 1);
    Launch();
    ASSERT_TRUE(RunUntilScene("Loading"));
    engine::GameObject* screen = scene().FindRoot("Loading");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Find("Title")->GetComponent<engine::Label>()->text, "Skyline\nSprint");
    const auto width = [&] {
        engine::UiDrawList list;
        engine::BuildInterface(scene(), list);
        const engine::DrawnWidget* bar = Drawn(list, screen->Find("Bar"), engine::DrawnWidget::Kind::Image);
        return bar ? bar->bounds.size().x : 0.0f;
    };
    RunFrames(2);
    EXPECT_EQ(width(), 0) << "the bar starts empty";
    ASSERT_TRUE(RunUntil([&] { return width() > 0; }, 2)) << "the bar never fills";
    const float early = width();
    RunFrames(4);
    const float later = width();
    EXPECT_GT(later, early) << "the bar does not grow";
    EXPECT_LE(later, screen->Find("BarBack")->GetComponent<engine::RectTransform>()->CanvasBounds().size().x);
}

} // namespace
