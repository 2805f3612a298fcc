// The head-up display of a busy run (score, multiplier, coins, pause, the score target, both
// item buttons, four power-up timers and the mission banner) leaves every widget free of the
// others and on screen, on a small and a large portrait phone and in a wide desktop window, in
// both directions of the interface; only the
// full-screen layers (the touch surface and the holders of the stacked buttons and timers)
// lie under the others, as they are made to.
#include <string>
#include <vector>

#include "core/Languages.h"
#include "tests/ui/PageMainGameFixture.h"
#include "ui/RunPanels.h"

namespace {

using pagetest::PageTest;

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f && b.min.y < a.max.y - 0.5f;
}

class HudLayout : public PageTest, public ::testing::WithParamInterface<int> {};

TEST_P(HudLayout, NoTwoHudWidgetsOverlapOnPhonesOrAWideWindow) {
    Open();
    languages::ChangeLanguage(GetParam());
    Modules::totalHeadStart = 2;
    Modules::totalScoreBooster = 2;
    page->ClickPlayGame(false);
    ASSERT_TRUE(RunUntil(StatusGame::play, 10));
    for (TypeItems item : {TypeItems::magnet, TypeItems::sneaker, TypeItems::xpoint, TypeItems::hoverboard})
        RunPanels::SetPanelShowItem(item, "icon/magnet");
    RunFrames(60);  // the timers settle in their columns
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    Modules::panelHighScoreNow->SetActive(true);  // the score target, as it shows once the friends' scores are in
    Modules::panelMissions->SetActive(true);

    const std::vector<std::string> layers = {"TouchSurface", "containEffectAddPoint", "containButtonBuy", "containMesItems"};
    struct Widget {
        std::string name;
        engine::Rect bounds;
    };
    struct Screen {
        int width, height;
    };
    for (const Screen screen : {Screen{480, 800}, Screen{720, 1280}, Screen{1280, 720}}) {
        engine::device::SetScreen({screen.width, screen.height});
        RunFrames(1);
        engine::UiDrawList list;
        engine::BuildInterface(scene, list);
        std::vector<Widget> widgets;
        const auto add = [&](engine::GameObject* o) {
            if (!o->activeInHierarchy() || list.WidgetsOf(*o).empty()) return;
            widgets.push_back({o->name(), o->GetComponent<engine::RectTransform>()->CanvasBounds()});
        };
        for (engine::GameObject* child : page->containUIPlay->children())
            if (std::find(layers.begin(), layers.end(), child->name()) == layers.end()) add(child);
        for (engine::GameObject* stacked : page->containButtonBuy->children()) add(stacked);
        for (engine::GameObject* stacked : page->containMesItems->children()) add(stacked);
        ASSERT_GE(widgets.size(), 11u) << "the busy HUD is on screen";

        const engine::Rect canvas{glm::vec2(0), page->containUIPlay->GetComponent<engine::RectTransform>()->size()};
        for (std::size_t i = 0; i < widgets.size(); ++i) {
            const engine::Rect& r = widgets[i].bounds;
            EXPECT_TRUE(r.min.x >= -0.5f && r.min.y >= -0.5f && r.max.x <= canvas.max.x + 0.5f && r.max.y <= canvas.max.y + 0.5f)
                << screen.width << "x" << screen.height << ": " << widgets[i].name << " leaves the screen: " << r.min.x << "," << r.min.y << " " << r.max.x << "," << r.max.y;
            for (std::size_t j = i + 1; j < widgets.size(); ++j)
                EXPECT_FALSE(Overlap(r, widgets[j].bounds))
                    << screen.width << "x" << screen.height << ": " << widgets[i].name << " overlaps " << widgets[j].name;
        }
    }
}

// English and Arabic, whose interface is mirrored.
INSTANTIATE_TEST_SUITE_P(Directions, HudLayout, ::testing::Values(0, 6));

} // namespace
