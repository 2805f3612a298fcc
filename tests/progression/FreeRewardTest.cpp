// The free key and free boards: nothing before the cooldown, a video after it, paid only when
// the video is watched to the end, and a clock set back that restarts the wait and takes
// nothing away.
#include "PagesFixture.h"
#include "core/LocalTexts.h"
#include "engine/ads/AdsScript.h"
#include "engine/base/DateTime.h"
#include "progression/CooldownReward.h"
#include "services/ADSController.h"

namespace pagestest {
namespace {

class FreeRewardTest : public PagesTest {
protected:
    FreeRewardTest() {
        engine::SetFixedStart(engine::LocalDateTime{2026, 6, 1, 12, 0, 0});
        for (const char* name : {"MessageGetKeys", "MessageGetSkis"}) {
            engine::GameObject* made = scene.Instantiate(*Content().screens.Find(name), mainPage->parent());
            (std::string(name) == "MessageGetKeys" ? keys : boards) = made;
        }
        ADSController::Instance().Reset();
        RegisterAdsController();
        Modules::SaveNewDateTime("GetKey");
        Modules::SaveNewDateTime("GetSkis");
    }
    ~FreeRewardTest() override {
        engine::ads::UseProvider(nullptr);
        ADSController::Instance().Reset();
        engine::SetFixedStart(std::nullopt);
    }
    void UseAds(const char* script) {
        std::string error;
        engine::ads::UseProvider(std::make_unique<engine::ads::ScriptedAds>(*engine::ads::ParseAdsScript(script, error)));
    }
    void Open(engine::GameObject* dialog) {
        dialog->SetActive(true);
        slots::CallOn(dialog, "ShowMessageBox");
        Seconds(0.4);
    }
    engine::GameObject* keys = nullptr;
    engine::GameObject* boards = nullptr;
};

TEST_F(FreeRewardTest, TheFreeKeyWaitsForItsCooldownAndPaysOnlyForAWatchedVideo) {
    UseAds("load=0.5;watch=3;rewarded=closed,watched");
    Modules::totalKey = 4;
    Seconds(13.6);  // 14 s after the last reward, with the dialog's opening
    Open(keys);
    EXPECT_EQ(Text(keys, "Status"), languages::LocalText("menuPleaseWait"));
    Tap(keys, "ButtonViewAds");
    Seconds(4);
    EXPECT_EQ(ADSController::Instance().rewardState, AdsState::None) << "no video was asked for";
    EXPECT_EQ(Text(keys, "Status"), languages::LocalText("menuClickView"));  // 15 s and more

    Tap(keys, "ButtonViewAds");  // this video is closed early
    Seconds(4);
    EXPECT_EQ(Modules::totalKey, 4);
    EXPECT_EQ(Text(keys, "Status"), languages::LocalText("menuPleaseWait")) << "the cooldown restarted anyway";
    Seconds(15);
    Tap(keys, "ButtonViewAds");  // watched to the end
    Seconds(2);
    EXPECT_EQ(Modules::totalKey, 4) << "not before its end";
    Seconds(2);
    EXPECT_EQ(Modules::totalKey, 5);
    Restart();
    EXPECT_EQ(Modules::totalKey, 5);
}

TEST_F(FreeRewardTest, AClockSetBackRestartsTheCooldownAndKeepsTheBoards) {
    UseAds("load=0.5;watch=1");
    Modules::totalSkis = 12;
    Modules::totalKey = 7;
    Modules::SaveSkis();
    Modules::SaveKey();
    Seconds(20);
    engine::SetFixedStart(engine::LocalDateTime{2026, 5, 31, 12, 0, 0});  // a day back
    Open(boards);
    EXPECT_EQ(Modules::totalSkis, 12);
    EXPECT_EQ(Text(boards, "Status"), languages::LocalText("menuPleaseWait"));
    slots::CallOn(keys, "UpdateTime");  // the keys' dialog sees the same clock
    EXPECT_EQ(Modules::totalKey, 7);
    Seconds(16);
    EXPECT_EQ(Text(boards, "Status"), languages::LocalText("menuClickView")) << "a cooldown after the clock went back";
    Tap(boards, "ButtonViewAds");
    Seconds(3);
    EXPECT_GE(Modules::totalSkis, 13);
    EXPECT_LE(Modules::totalSkis, 14);
    Restart();
    EXPECT_GE(Modules::totalSkis, 13);
    EXPECT_EQ(Modules::totalKey, 7);
}

} // namespace
} // namespace pagestest
