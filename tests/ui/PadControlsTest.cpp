// The menus without a pointer: a gamepad opens the settings, moves the focus down their
// rows (scrolling them), changes a setting, rebinds the jump in the controls panel and backs
// out; the new key is kept across a restart and jumps in the next run. In a run, Y presses
// the item buttons.
#include <gtest/gtest.h>

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "engine/input/Controls.h"
#include "engine/widgets/FocusNavigation.h"
#include "tests/ui/PageMainGameFixture.h"
#include "ui/ControlsPanel.h"

namespace {

class PadControlsTest : public pagetest::PageTest {
protected:
    // Plays one script line now (anchored to the current state) and lets it act.
    void Now(const std::string& line, int frames = 3) {
        UseScript(std::string(StatusGameName(Modules::statusGame)) + "+0 " + line);
        RunFrames(frames);
    }
    static std::string Focused() {
        const engine::Selectable* widget = engine::FocusedWidget();
        return widget ? widget->gameObject().name() : "none";
    }
    // Presses `line` until the focus is on `name`; false if it never gets there.
    bool MoveTo(const std::string& name, const std::string& line = "pad down") {
        for (int i = 0; i < 30 && Focused() != name; ++i) Now(line);
        return Focused() == name;
    }
};

TEST_F(PadControlsTest, APadChangesASettingAndRebindsAKeyThatOutlivesARestart) {
    Open();
    engine::GameObject* settings = Modules::mesSetting;
    ASSERT_NE(settings, nullptr);
    Now("pad start", 40);  // the back key on the menu opens the settings
    ASSERT_TRUE(Shown(settings));

    // Down the rows: the first press shows the ring at the top, the next ones go down.
    ASSERT_TRUE(MoveTo("ButtonCurvedWorld")) << Focused();
    const int curved = Modules::curvedWorld;
    Now("pad a");
    EXPECT_NE(Modules::curvedWorld, curved);

    ASSERT_TRUE(MoveTo("ButtonControls")) << "the last row is reached, scrolled into view: " << Focused();
    Now("pad a");
    engine::GameObject* panel = settings->FindDescendant("Controls");
    ASSERT_TRUE(Shown(panel));
    ASSERT_TRUE(MoveTo("ButtonKeyJump")) << "the panel's buttons, not the settings' under it: " << Focused();
    Now("pad a");
    EXPECT_EQ(panel->GetComponent<ControlsPanel>()->listening(), engine::input::Action::Jump);
    EXPECT_EQ(TextOf(panel->FindDescendant("ValueKeyJump")), languages::LocalText("menuPressAKey"));
    Now("key J");
    EXPECT_EQ(engine::input::Bindings().KeyOf(engine::input::Action::Jump), "J");
    EXPECT_EQ(TextOf(panel->FindDescendant("ValueKeyJump")), "J");

    Now("pad b");  // the back key closes the panel first, then the settings
    EXPECT_FALSE(Shown(panel));
    EXPECT_TRUE(Shown(settings));
    Now("pad b", 60);
    EXPECT_FALSE(Shown(settings));

    // A restart reads the keys back from the save.
    engine::input::ResetControls();
    Modules::Reset();
    Modules::store = store.get();
    Modules::LoadDataSave();
    EXPECT_EQ(engine::input::Bindings().KeyOf(engine::input::Action::Jump), "J");

    // The next run: A plays from the menu, and J jumps (a swipe up), Up no longer does.
    Now("pad a");
    ASSERT_TRUE(RunUntil(StatusGame::play, 10));
    RunFrames(2);
    ASSERT_EQ(engine::input::CurrentMode(), engine::input::Mode::Run);
    // J first: with no track under him the hero falls within a few dozen frames and the run ends.
    for (const auto& [key, jumps] : {std::pair{"J", true}, std::pair{"Up", false}}) {
        UseScript("play+0 key " + std::string(key));
        bool pressed = false;
        glm::vec2 from{0}, to{0};
        for (int i = 0; i < 10; ++i) {
            RunFrames(1);
            for (const auto& e : engine::input::Events()) {
                if (e.action == engine::input::PointerAction::Press) pressed = true, from = e.position;
                if (e.action == engine::input::PointerAction::Release) to = e.position;
            }
        }
        EXPECT_EQ(pressed, jumps) << key;
        if (jumps) {
            EXPECT_GT(to.y, from.y + 50) << "not a swipe up";
        }
    }
}

TEST_F(PadControlsTest, YInARunPressesTheItemButtonsOneAfterAnother) {
    Open();
    Modules::gameGuide = "NO";
    Modules::totalHeadStart = 0;
    Modules::totalScoreBooster = 2;
    Now("pad y");
    EXPECT_EQ(Modules::totalScoreBooster, 2) << "in the menus Y does nothing";
    Now("pad a");
    ASSERT_TRUE(RunUntil(StatusGame::play, 10));
    RunFrames(2);
    // Quickly: with no track under him the hero soon falls and the run ends.
    Now("pad y", 1);
    EXPECT_EQ(Modules::totalScoreBooster, 1);
    EXPECT_EQ(Modules::xPointPlayer, 2);
    Now("pad y", 1);
    EXPECT_EQ(Modules::totalScoreBooster, 0);
}

TEST_F(PadControlsTest, TheResetBringsBackTheDefaultKeysAndSavesThem) {
    Open();
    Modules::keyBindings = "A;D;W;S;Q;P";
    Modules::UpdateKeyBindings();
    Now("pad start", 40);
    auto* panel = Modules::mesSetting->FindDescendant("Controls")->GetComponent<ControlsPanel>();
    panel->Open();
    RunFrames(1);
    panel->ButtonControlsReset();
    EXPECT_EQ(engine::input::Bindings().keys, engine::input::KeyBindings::Defaults().keys);
    EXPECT_EQ(SaveLoadData::LoadData("SaveKeyBindings", true), engine::input::KeyBindings::Defaults().Encode());
    EXPECT_EQ(TextOf(panel->gameObject().FindDescendant("ValueKeyHoverboard")), "Space");
}

} // namespace
