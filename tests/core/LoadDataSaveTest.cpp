// The start-up load: defaults on an empty store, the checks it makes, and what it writes.
#include <gtest/gtest.h>

#include "SaveFixture.h"
#include "core/Languages.h"
#include "engine/device/MotionPreference.h"

#include <optional>

namespace {

using LoadDataSaveTest = SaveFixture;

// The values after Reset are checked first because they differ from those of an empty store: keys
// go from 10 to 0 and head starts from 0 to 3. That shows the load really assigned the fields.
TEST_F(LoadDataSaveTest, FirstLoadOnAnEmptyStoreGivesTheStoredDefaults) {
    Modules::Reset();
    EXPECT_EQ(Modules::totalKey, 10);
    EXPECT_EQ(Modules::totalHeadStart, 0);

    store().DeleteAll();
    // Reset leaves Modules without a store, so the store has to be attached again after it and
    // before the load.
    Modules::store = &store();
    Modules::LoadDataSave();

    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::totalKey, 0);
    EXPECT_EQ(Modules::totalSkis, 5);
    EXPECT_EQ(Modules::totalHeadStart, 3);
    EXPECT_EQ(Modules::totalScoreBooster, 0);
    EXPECT_EQ(Modules::totalScore, 100.0f);
    EXPECT_EQ(Modules::codeHeroUse, "001");
    EXPECT_EQ(Modules::codeSkisUse, "001");
    EXPECT_EQ(Modules::listHeroUnlock, StringList{"001"});
    EXPECT_EQ(Modules::listSkisUnlock, StringList{"001"});
    EXPECT_EQ(Modules::indexLanguage, 0);
    EXPECT_EQ(Modules::autoCheckLang, 1);
    EXPECT_EQ(Modules::valueSensitivity, 60);
    EXPECT_EQ(Modules::gameGuide, "YES");
    EXPECT_EQ(Modules::fbName, "No name");
    EXPECT_TRUE(Modules::newMissions);
    EXPECT_TRUE(Modules::newChallenge);
    EXPECT_EQ(Modules::coinMaxInvite, 5000);
    EXPECT_EQ(Modules::bonusFirst, 0);

    // What the first load writes is enciphered and verifies.
    EXPECT_EQ(SaveLoadData::LoadData("SaveOldDay", true), "7;3;2026");
    EXPECT_EQ(SaveLoadData::LoadData("SaveCheckInviteFB", true), "5000");
    // The version is read from the store directly as a number. The fallback 0 differs from 2, so a
    // missing entry cannot pass for a saved one.
    EXPECT_EQ(store().GetInt("SaveVersionCode", 0), 2);
    // The load has to flush what it wrote and not leave that to a later save.
    EXPECT_FALSE(store().HasPendingWrites());
}

// A generated name lives in memory only until it is saved; the longer size shows that something
// follows the four letters of "Play".
TEST_F(LoadDataSaveTest, RaceNamesAreGeneratedWithoutBeingSavedAndSavedNamesLoseBlanks) {
    EXPECT_TRUE(Modules::namePlayOnline.starts_with("Play"));
    EXPECT_TRUE(Modules::nameRoomOnline.starts_with("Room"));
    EXPECT_GT(Modules::namePlayOnline.size(), 4u);
    EXPECT_FALSE(store().HasKey("NetworkNamePlay"));

    // Saving drops the blank and the exclamation mark and also writes the result back to the
    // field, so "Ann Lee!" is already "AnnLee" before the restart.
    Modules::namePlayOnline = "Ann Lee!";
    Modules::SaveNetworkNamePlay();
    EXPECT_EQ(Modules::namePlayOnline, "AnnLee");
    Restart();
    EXPECT_EQ(Modules::namePlayOnline, "AnnLee");
}

// Positions are stored as whole thousandths in text, so "-12345" loads as -12.345. Two minus signs
// do not cancel out: "--500" loads as -0.5.
TEST_F(LoadDataSaveTest, SignedTrackPositionsLoadAsThousandths) {
    struct Case {
        const char* stored;
        float expected;
    };
    const Case cases[] = {{"-12345", -12.345f}, {"12345", 12.345f}, {"0", 0.0f}, {"--500", -0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SaveLoadData::SaveData("SavePointRunTerrain", c.stored, true);
        SaveLoadData::SaveData("SavePointHeroTerrain", c.stored, true);
        Restart();
        EXPECT_FLOAT_EQ(Modules::pointRunTerrain, c.expected);
        EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, c.expected);
    }
}

TEST_F(LoadDataSaveTest, VersionChangeDeletesTheFourTrackKeysOnly) {
    // Each value differs from its initial one, so a deleted key can be told from a kept one after
    // the restart.
    Modules::indexTypeTerrain = 2;
    Modules::indexRunTerrain = 14;
    Modules::pointRunTerrain = 40.5f;
    Modules::pointHeroTerrain = 3.25f;
    Modules::listCodeTerrain = "A00;B01";
    Modules::totalCoin = 77;
    // Setting a field stores nothing by itself; each field has its own save function, called here
    // through a list of pointers.
    for (auto save : {&Modules::SaveIndexTypeTerrain, &Modules::SaveIndexRunTerrain, &Modules::SavePointRunTerrain,
                      &Modules::SavePointHeroTerrain, &Modules::SaveCodeRunTerrain, &Modules::SaveCoin})
        save();

    // This restart proves that the values were saved, so the zeros further down can only come from
    // the version change.
    Restart();  // same version: all kept
    EXPECT_EQ(Modules::indexRunTerrain, 14);
    EXPECT_EQ(Modules::listCodeTerrain, "A00;B01");

    // The load writes version 2, so a stored 1 looks like data from another version.
    store().SetInt("SaveVersionCode", 1);
    Restart();
    EXPECT_EQ(Modules::indexTypeTerrain, 0);
    EXPECT_EQ(Modules::indexRunTerrain, 0);
    EXPECT_EQ(Modules::pointRunTerrain, 0.0f);
    EXPECT_EQ(Modules::listCodeTerrain, "");
    // The hero's position is not among the four deleted keys, so it survives although the run's
    // position is gone.
    EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 3.25f);
    EXPECT_EQ(Modules::totalCoin, 77);
    EXPECT_EQ(store().GetInt("SaveVersionCode", 0), 2);
    for (const std::string key :
         {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain", "SaveCodeRunTerrain"}) {
        EXPECT_FALSE(store().HasKey(key)) << key;
        // The entry under the same name with "mh" added, such as "SaveCodeRunTerrainmh", has to be
        // gone as well.
        EXPECT_FALSE(store().HasKey(key + "mh")) << key;
    }
}

TEST_F(LoadDataSaveTest, NewDayIsNoticedOnceAndRefillsTheInviteAllowance) {
    // 900 is below the full allowance of 5000, so a refill shows.
    Modules::coinMaxInvite = 900;
    Modules::SaveCheckInviteFB();
    Restart();  // same day
    EXPECT_FALSE(Modules::newMissions);
    EXPECT_FALSE(Modules::newChallenge);
    EXPECT_EQ(Modules::coinMaxInvite, 900);

    // Five minutes into the next date is enough, because the saved record holds only day, month
    // and year, without leading zeros: "8;3;2026".
    engine::SetFixedStart(engine::LocalDateTime{2026, 3, 8, 0, 5, 0});
    Restart();
    EXPECT_TRUE(Modules::newMissions);
    EXPECT_TRUE(Modules::newChallenge);
    EXPECT_EQ(Modules::coinMaxInvite, 5000);
    EXPECT_EQ(SaveLoadData::LoadData("SaveOldDay", true), "8;3;2026");
    EXPECT_EQ(SaveLoadData::LoadData("SaveCheckInviteFB", true), "5000");
}

// A record that is too short is dropped as a whole: "1;2" does not load as 1 and 2 with the rest
// at 0, but leaves all three fields at 0.
TEST_F(LoadDataSaveTest, RecordsWithTooFewPartsLoadTheirDefaults) {
    SaveLoadData::SaveData("SaveOldDay", "7;3", true);  // today, but the year is missing
    SaveLoadData::SaveData("SaveBonusWinFirst", "1;2", true);
    Restart();
    EXPECT_TRUE(Modules::newMissions);
    EXPECT_EQ(Modules::bonusFirst, 0);
    EXPECT_EQ(Modules::bonusWin, 0);
    EXPECT_EQ(Modules::totalWin, 0);
}

struct LanguageCase {
    // Also becomes the name of the generated test, so it must be unique and made of letters,
    // digits and underscores only.
    const char* what;
    engine::SystemLanguage device;
    const char* savedCheck;  // "SaveCheckLanguage", nullptr = never saved
    const char* savedCode;   // "SaveSetLanguage", nullptr = never saved
    int expectedIndex;
    int expectedCheck;
    const char* expectedSavedCode;  // nullptr = still not saved
};

class LanguageChoiceTest : public SaveFixture, public ::testing::WithParamInterface<LanguageCase> {};

// Order matters here. Reset empties the cipher key and detaches the store, so both are set again
// before the saved values are written; those have to be enciphered with the key that the load will
// use to read them.
TEST_P(LanguageChoiceTest, PicksTheLanguage) {
    const LanguageCase& c = GetParam();
    store().DeleteAll();
    Modules::Reset();
    Modules::store = &store();
    SaveLoadData::SetKeyFromIdentifier(engine::device::Identifier(store()));
    if (c.savedCheck) SaveLoadData::SaveData("SaveCheckLanguage", c.savedCheck, true);
    if (c.savedCode) SaveLoadData::SaveData("SaveSetLanguage", c.savedCode, true);
    engine::device::SetLanguage(c.device);

    Modules::LoadDataSave();

    EXPECT_EQ(Modules::indexLanguage, c.expectedIndex);
    EXPECT_EQ(Modules::autoCheckLang, c.expectedCheck);
    const std::string saved = SaveLoadData::LoadData("SaveSetLanguage", true);
    // A key that was never saved reads as an empty text, which is what nullptr in the table stands
    // for.
    EXPECT_EQ(saved, c.expectedSavedCode ? c.expectedSavedCode : "");
}

// A check that was never saved counts as 1, so the device is tried. Greek matches nothing, so the
// saved "DE" stands and the check stays 1. With the check at "0" a Russian device is ignored and
// "FR" wins; with "1" Russian wins and "RU" is saved over it. The unknown code "XX" gives index 0
// but stays in the store unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageChoiceTest,
    ::testing::Values(
        LanguageCase{"SpanishFirstStart", engine::SystemLanguage::Spanish, nullptr, nullptr, 4, 0, "ES"},
        LanguageCase{"CatalanFirstStart", engine::SystemLanguage::Catalan, nullptr, nullptr, 4, 0, "ES"},
        LanguageCase{"ChineseTraditional", engine::SystemLanguage::ChineseTraditional, nullptr, nullptr, 9, 0, "CN"},
        LanguageCase{"EnglishKeepsTryingTheDevice", engine::SystemLanguage::English, nullptr, nullptr, 0, 1, nullptr},
        LanguageCase{"GreekIsNotOffered", engine::SystemLanguage::Greek, nullptr, "DE", 3, 1, "DE"},
        LanguageCase{"ChoiceWinsOnceTheDeviceMatched", engine::SystemLanguage::Russian, "0", "FR", 2, 0, "FR"},
        LanguageCase{"DeviceWinsWhileStillTrying", engine::SystemLanguage::Russian, "1", "FR", 1, 0, "RU"},
        LanguageCase{"UnknownSavedCodeGivesEnglish", engine::SystemLanguage::Unknown, "0", "XX", 0, 0, "XX"}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.what); });

// A matching device language is saved during the load itself, and that save must not put initial
// values over the stored settings. A sensitivity of 35 can be told from the default of 60.
TEST_F(LoadDataSaveTest, ChoosingTheDeviceLanguageKeepsThePlayersSettings) {
    Modules::volumeBackground = 0;
    Modules::valueSensitivity = 35;
    Modules::curvedWorld = 0;
    Modules::SaveSettingValue();
    engine::device::SetLanguage(engine::SystemLanguage::Vietnamese);
    Restart();
    EXPECT_EQ(Modules::indexLanguage, 10);
    EXPECT_EQ(Modules::volumeBackground, 0);
    EXPECT_EQ(Modules::valueSensitivity, 35);
    // The store is read as well as the fields, since an overwritten entry would otherwise show
    // only at the next start.
    EXPECT_EQ(SaveLoadData::LoadData("SaveSetVolumeBG", true), "0");
    EXPECT_EQ(SaveLoadData::LoadData("SaveCurvedWorld", true), "0");
}

TEST_F(LoadDataSaveTest, DefaultNameComesFromTheLocalisationLookupOnlyWhenUnset) {
    // The lookup receives the language index, so French, index 2, gives "name-2".
    languages::SetNoNameLookup([](int index) { return std::string("name-") + std::to_string(index); });
    engine::device::SetLanguage(engine::SystemLanguage::French);
    Restart();
    EXPECT_EQ(Modules::fbName, "name-2");
    Modules::Reset();
    // The name is set after Reset and before the load, which fills it only when it is empty.
    Modules::fbName = "Kim";
    Modules::store = &store();
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::fbName, "Kim");
    // The lookup outlives the test unless it is removed, and later tests would get names such as
    // "name-0".
    languages::SetNoNameLookup(nullptr);
}

// No store is attached after Reset, so the keys stay at 10 instead of dropping to the 0 that an
// empty store gives.
TEST_F(LoadDataSaveTest, WithoutAStoreTheStateKeepsItsInitialValues) {
    Modules::Reset();
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::totalKey, 10);
    Modules::SaveCoin();  // logged, nothing written, no crash
}

// Until the player chooses, reduced motion follows the desktop; a saved choice holds.
TEST_F(LoadDataSaveTest, ReducedMotionFollowsTheDesktopUntilChosen) {
    struct Case {
        std::optional<bool> desktop;
        const char* saved;  // nullptr: never chosen
        int loaded;
    };
    // The last two cases set the saved choice against the desktop in both directions; nullopt is a
    // desktop that states no preference.
    const Case cases[] = {{std::nullopt, nullptr, 0}, {true, nullptr, 1}, {false, nullptr, 0}, {true, "0", 0}, {false, "1", 1}};
    for (const Case& c : cases) {
        store().DeleteAll();
        Modules::Reset();
        Modules::store = &store();
        Modules::LoadDataSave();  // sets the cipher's key the saved value is written with
        if (c.saved) SaveLoadData::WriteData("SaveReducedMotion", c.saved);
        else SaveLoadData::DeleteVar("SaveReducedMotion");
        // Clears the memory after the preparing load, so that the second load, the one being
        // tested, has to get its value from the store or the desktop.
        Modules::Reset();
        Modules::store = &store();
        engine::device::SetPrefersReducedMotion(c.desktop);
        Modules::LoadDataSave();
        EXPECT_EQ(Modules::reducedMotion, c.loaded) << (c.saved ? c.saved : "unset") << " / " << c.desktop.value_or(false);
    }
    // The preference is global, so it is taken back for the tests that follow.
    engine::device::SetPrefersReducedMotion(std::nullopt);
}

} // namespace
