// The language over several starts: the device language is tried until it once names a
// language of the list, and from then on the player's own choice, made while the game runs,
// is what the next start shows.
#include <gtest/gtest.h>

#include "SaveFixture.h"
#include "core/Languages.h"
#include "core/LocalTexts.h"

namespace {

// Each test plays out several starts of one installation: StartOn fixes the device language and
// restarts, and the checks then read the state that the load left in Modules.
class LanguageStartTest : public SaveFixture {
protected:
    // The device language has to be set before Restart, because the load during the restart is
    // what reads it.
    void StartOn(engine::SystemLanguage device) {
        engine::device::SetLanguage(device);
        Restart();
    }
};

// Positions in the language list, so kFrench = 2 goes with the saved code "FR".
constexpr int kEnglish = 0, kRussian = 1, kFrench = 2, kSpanish = 4;

TEST_F(LanguageStartTest, AChoiceMadeInTheGameOutlivesTheDeviceLanguage) {
    StartOn(engine::SystemLanguage::Russian);
    EXPECT_EQ(Modules::indexLanguage, kRussian);
    EXPECT_EQ(Modules::autoCheckLang, 0);

    // ChangeLanguage saves the code at once; the next line reads it back without a separate save.
    languages::ChangeLanguage(kFrench);
    EXPECT_EQ(SaveLoadData::LoadData("SaveSetLanguage", true), "FR");
    EXPECT_EQ(Modules::autoCheckLang, 0) << "a choice in the game leaves the device check as it was";

    // The device still says Russian, so French can only come from the saved code.
    StartOn(engine::SystemLanguage::Russian);
    EXPECT_EQ(Modules::indexLanguage, kFrench);
    EXPECT_EQ(languages::LocalText("menuPlay"), "JOUER");
}

TEST_F(LanguageStartTest, OnAnEnglishDeviceTheDeviceIsTriedAgainAtEveryStart) {
    StartOn(engine::SystemLanguage::English);
    EXPECT_EQ(Modules::indexLanguage, kEnglish);
    EXPECT_EQ(Modules::autoCheckLang, 1);

    languages::ChangeLanguage(kFrench);
    StartOn(engine::SystemLanguage::English);
    EXPECT_EQ(Modules::indexLanguage, kFrench) << "English names no language of the list: the saved choice stands";
    EXPECT_EQ(Modules::autoCheckLang, 1);

    // The check was still 1 after two English starts, so Russian replaces the saved "FR" and turns
    // the check to 0.
    StartOn(engine::SystemLanguage::Russian);
    EXPECT_EQ(Modules::indexLanguage, kRussian) << "the device language, tried again, now wins";
    EXPECT_EQ(Modules::autoCheckLang, 0);
    EXPECT_EQ(SaveLoadData::LoadData("SaveSetLanguage", true), "RU");

    StartOn(engine::SystemLanguage::French);
    EXPECT_EQ(Modules::indexLanguage, kRussian) << "once the device matched, only the saved choice counts";
}

TEST_F(LanguageStartTest, APlayerWithoutANameIsCalledNoNameInTheChosenLanguage) {
    StartOn(engine::SystemLanguage::Spanish);
    EXPECT_EQ(Modules::indexLanguage, kSpanish);
    EXPECT_EQ(Modules::fbName, "Sin nombre");
    // Japanese is in the list too, so the Spanish name shows that the check was already 0.
    StartOn(engine::SystemLanguage::Japanese);
    EXPECT_EQ(Modules::fbName, "Sin nombre") << "the device is no longer tried";
}

} // namespace
