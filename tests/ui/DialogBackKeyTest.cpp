// The back key acts on the dialog on top only, one dialog per press.
#include <gtest/gtest.h>

#include "tests/ui/DialogFixture.h"
#include "ui/MessageSetting.h"

namespace {

class DialogBackKeyTest : public dialogtest::DialogTest {
protected:
    DialogBackKeyTest() {
        below = Place("MessageSetting");
        above = Place("MessageSetting");
        for (engine::GameObject* dialog : {below, above}) {
            dialog->GetComponent<MessageSetting>()->StartShowMessage();
            Open(dialog);
        }
        Frames(20);
    }
    engine::GameObject* below = nullptr;
    engine::GameObject* above = nullptr;
};

TEST_F(DialogBackKeyTest, EachPressClosesTheTopmostDialogOnly) {
    Back();
    Frames(20);
    EXPECT_FALSE(above->activeSelf());
    EXPECT_TRUE(below->activeSelf());
    Back();
    Frames(20);
    EXPECT_FALSE(below->activeSelf());
}

TEST_F(DialogBackKeyTest, APressWhileTheTopDialogClosesReachesNoOtherDialog) {
    Back();
    Back();  // the top one is still fading out
    Frames(20);
    EXPECT_FALSE(above->activeSelf());
    EXPECT_TRUE(below->activeSelf());
}

TEST_F(DialogBackKeyTest, TheTopIsWhatIsDrawnLastNotWhatOpenedLast) {
    // A canvas of a higher order draws on top of the earlier tree order.
    engine::GameObject* overlay = scene.CreateObject("Overlay");
    overlay->AddComponent<engine::Canvas>()->sortOrder = 5;
    below->SetParent(overlay, false);
    Frame();
    Back();
    Frames(20);
    EXPECT_FALSE(below->activeSelf());
    EXPECT_TRUE(above->activeSelf());
}

} // namespace
