// Every save operation: what it stores, and that the next start loads it back.
#include <gtest/gtest.h>

#include <functional>

#include "SaveFixture.h"
#include "engine/input/Controls.h"

namespace {

// Checks the text each save operation stores and that a restart loads it back. Most fields are
// rows of a table: a row changes its fields, saves them, gives the text the store should hold and
// checks the fields after Restart. One parameterised test runs each row on the fresh in-memory
// store that SaveFixture opens, so rows cannot affect each other. Settings, totals picked up in a
// run and saved dates spread over several keys and have tests of their own. Restart resets Modules
// before loading, so a value that differs from its default can only have come through the store.
struct RoundTrip {
    // Becomes the end of the test's name, so it has to be unique in the table and made of ASCII
    // letters and digits. The key cannot serve for this, as several rows share SaveDataChallenge.
    const char* name;
    const char* key;
    std::function<void()> change;  // sets the field to something other than its default
    // A plain function pointer is enough, because the save operations take no arguments and are
    // called without an object.
    void (*save)();
    // The exact text under the key, after any rounding, scaling or escaping, so it can differ from
    // the field. A changed text here means that existing saves would be read differently.
    const char* storedText;
    // Runs after the restart, so it has to compare with literal values and not with anything
    // Modules held before.
    std::function<void()> expectLoaded;
};

const RoundTrip kRoundTrips[] = {
    {"Score", "SaveScore", [] { Modules::totalScore = 1234.6f; }, &Modules::SaveScore, "1235",
     [] { EXPECT_EQ(Modules::totalScore, 1235.0f); }},
    {"Coin", "SaveCoin", [] { Modules::totalCoin = 4321; }, &Modules::SaveCoin, "4321",
     [] { EXPECT_EQ(Modules::totalCoin, 4321); }},
    {"Key", "SaveKey", [] { Modules::totalKey = 7; }, &Modules::SaveKey, "7", [] { EXPECT_EQ(Modules::totalKey, 7); }},
    {"SkisZeroIsNotTheDefault", "SaveSkis", [] { Modules::totalSkis = 0; }, &Modules::SaveSkis, "0",
     [] { EXPECT_EQ(Modules::totalSkis, 0); }},
    {"HeadStart", "SaveHeadStart", [] { Modules::totalHeadStart = 0; }, &Modules::SaveHeadStart, "0",
     [] { EXPECT_EQ(Modules::totalHeadStart, 0); }},
    {"ScoreBooster", "SaveScoreBooster", [] { Modules::totalScoreBooster = 6; }, &Modules::SaveScoreBooster, "6",
     [] { EXPECT_EQ(Modules::totalScoreBooster, 6); }},
    {"BodyHero", "SaveBodyHero", [] { Modules::codeHeroUse = "004"; }, &Modules::SaveBodyHero, "004",
     [] { EXPECT_EQ(Modules::codeHeroUse, "004"); }},
    {"SkisHero", "SaveSkisHero", [] { Modules::codeSkisUse = "010"; }, &Modules::SaveSkisHero, "010",
     [] { EXPECT_EQ(Modules::codeSkisUse, "010"); }},
    {"LevelRocket", "SaveLevelRocket", [] { Modules::levelUpgradeRocket = 1; }, &Modules::SaveLevelRocket, "1",
     [] { EXPECT_EQ(Modules::levelUpgradeRocket, 1); }},
    {"LevelPower", "SaveLevelPower", [] { Modules::levelUpgradePower = 2; }, &Modules::SaveLevelPower, "2",
     [] { EXPECT_EQ(Modules::levelUpgradePower, 2); }},
    {"LevelMagnet", "SaveLevelMagnet", [] { Modules::levelUpgradeMagnet = 3; }, &Modules::SaveLevelMagnet, "3",
     [] { EXPECT_EQ(Modules::levelUpgradeMagnet, 3); }},
    {"LevelXPoint", "SaveLevelXPoint", [] { Modules::levelUpgradeXPoint = 4; }, &Modules::SaveLevelXPoint, "4",
     [] { EXPECT_EQ(Modules::levelUpgradeXPoint, 4); }},
    {"LevelCable", "SaveLevelCable", [] { Modules::levelUpgradeCable = 5; }, &Modules::SaveLevelCable, "5",
     [] { EXPECT_EQ(Modules::levelUpgradeCable, 5); }},
    {"LevelSkis", "SaveLevelSkis", [] { Modules::levelUpgradeSkis = 10; }, &Modules::SaveLevelSkis, "10",
     [] { EXPECT_EQ(Modules::levelUpgradeSkis, 10); }},
    {"HeroUnlock", "SaveHeroUnlock", [] { Modules::listHeroUnlock = {"001", "003", "004"}; },
     &Modules::SaveListHeroUnlock, "001;003;004",
     [] { EXPECT_EQ(Modules::listHeroUnlock, (StringList{"001", "003", "004"})); }},
    {"SkisUnlock", "SaveSkisUnlock", [] { Modules::listSkisUnlock = {"001", "002"}; }, &Modules::SaveListSkisUnlock,
     "001;002", [] { EXPECT_EQ(Modules::listSkisUnlock, (StringList{"001", "002"})); }},
    {"BonusFacebook", "SaveBonusFacebook", [] { Modules::bonusFacebook = "Yes"; }, &Modules::SaveBonusFacebook, "Yes",
     [] { EXPECT_EQ(Modules::bonusFacebook, "Yes"); }},
    {"CheckLanguage", "SaveCheckLanguage", [] { Modules::autoCheckLang = 0; }, &Modules::SaveCheckLanguage, "0",
     [] { EXPECT_EQ(Modules::autoCheckLang, 0); }},
    {"RateGame", "SaveRateGame", [] { Modules::clickRate = 1; }, &Modules::SaveRateGame, "1",
     [] { EXPECT_EQ(Modules::clickRate, 1); }},
    {"CheckInviteFB", "SaveCheckInviteFB", [] { Modules::coinMaxInvite = 1200; }, &Modules::SaveCheckInviteFB, "1200",
     [] { EXPECT_EQ(Modules::coinMaxInvite, 1200); }},
    {"IndexTypeTerrain", "SaveIndexTypeTerrain", [] { Modules::indexTypeTerrain = 3; }, &Modules::SaveIndexTypeTerrain,
     "3", [] { EXPECT_EQ(Modules::indexTypeTerrain, 3); }},
    {"IndexRunTerrain", "SaveIndexRunTerrain", [] { Modules::indexRunTerrain = 17; }, &Modules::SaveIndexRunTerrain,
     "17", [] { EXPECT_EQ(Modules::indexRunTerrain, 17); }},
    {"PointRunTerrainNegative", "SavePointRunTerrain", [] { Modules::pointRunTerrain = -12.345f; },
     &Modules::SavePointRunTerrain, "-12345", [] { EXPECT_FLOAT_EQ(Modules::pointRunTerrain, -12.345f); }},
    {"PointHeroTerrain", "SavePointHeroTerrain", [] { Modules::pointHeroTerrain = 2.5f; },
     &Modules::SavePointHeroTerrain, "2500", [] { EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 2.5f); }},
    {"CodeRunTerrain", "SaveCodeRunTerrain", [] { Modules::listCodeTerrain = "A00;B12;C03"; },
     &Modules::SaveCodeRunTerrain, "A00;B12;C03", [] { EXPECT_EQ(Modules::listCodeTerrain, "A00;B12;C03"); }},
    {"GameGuide", "SaveGameGuide", [] { Modules::gameGuide = "NO"; }, &Modules::SaveGameGuide, "NO",
     [] { EXPECT_EQ(Modules::gameGuide, "NO"); }},
    {"KeyBindings", "SaveKeyBindings", [] { Modules::keyBindings = "A;D;W;Left_20Shift;_2C;P"; },
     &Modules::SaveKeyBindings, "A;D;W;Left_20Shift;_2C;P", [] {
         // The field keeps the escaped text, while the bindings below give the decoded key names.
         EXPECT_EQ(Modules::keyBindings, "A;D;W;Left_20Shift;_2C;P");
         // Left_20Shift is the fourth part; _20 stands for a space, character 0x20.
         EXPECT_EQ(engine::input::Bindings().KeyOf(engine::input::Action::Roll), "Left Shift");
         // _2C is a comma, character 0x2C, from the fifth part.
         EXPECT_EQ(engine::input::Bindings().KeyOf(engine::input::Action::Hoverboard), ",");
     }},
    {"DataMissions", "SaveDataMissions", [] { Modules::dataMissionsUse = "m7;2026_03_07;2;30;0;500"; },
     &Modules::SaveDataMissions, "m7;2026_03_07;2;30;0;500",
     [] { EXPECT_EQ(Modules::dataMissionsUse, "m7;2026_03_07;2;30;0;500"); }},
    {"DataChallenge", "SaveDataChallenge", [] { Modules::dataChallengeUse = "c2;x;RUN;1;2,5"; },
     &Modules::SaveDataChallenge, "c2;x;RUN;1;2,5", [] { EXPECT_EQ(Modules::dataChallengeUse, "c2;x;RUN;1;2,5"); }},
    // A word in another script is kept in the characters the cipher holds, "_" escaped too.
    {"DataChallengeInAnyScript", "SaveDataChallenge", [] { Modules::dataChallengeUse = "c3;x_y;はし;0;3,8"; },
     &Modules::SaveDataChallenge, "_u8.c3;x_5Fy;_E3_81_AF_E3_81_97;0;3,8",
     [] { EXPECT_EQ(Modules::dataChallengeUse, "c3;x_y;はし;0;3,8"); }},
    // A plain text that begins like an escaped one is escaped, so it is not read as one.
    {"DataChallengeThatLooksEscaped", "SaveDataChallenge", [] { Modules::dataChallengeUse = "_u8._41;b"; },
     &Modules::SaveDataChallenge, "_u8._5Fu8._5F41;b", [] { EXPECT_EQ(Modules::dataChallengeUse, "_u8._41;b"); }},
    {"DataMissionsOld", "SaveDataMissionsOld", [] { Modules::dataMissionsOld = "m6;a;1;10;1;3"; },
     &Modules::SaveDataMissionsOld, "m6;a;1;10;1;3", [] { EXPECT_EQ(Modules::dataMissionsOld, "m6;a;1;10;1;3"); }},
    {"DataChallengeOld", "SaveDataChallengeOld", [] { Modules::dataChallengeOld = "c1;b;JUMP;0;100,200"; },
     &Modules::SaveDataChallengeOld, "c1;b;JUMP;0;100,200",
     [] { EXPECT_EQ(Modules::dataChallengeOld, "c1;b;JUMP;0;100,200"); }},
    {"NetworkNamePlay", "NetworkNamePlay", [] { Modules::namePlayOnline = "Ann_Lee.2"; }, &Modules::SaveNetworkNamePlay,
     "Ann_Lee.2", [] { EXPECT_EQ(Modules::namePlayOnline, "Ann_Lee.2"); }},
    {"NetworkNameRoom", "NetworkNameRoom", [] { Modules::nameRoomOnline = "Room-9"; }, &Modules::SaveNetworkNameRoom,
     "Room-9", [] { EXPECT_EQ(Modules::nameRoomOnline, "Room-9"); }},
    {"BonusWinFirst", "SaveBonusWinFirst",
     [] {
         // Three fields share one key, joined in the order first, win, total as 1;2;9. The values
         // all differ, so two swapped parts would show.
         Modules::bonusFirst = 1;
         Modules::bonusWin = 2;
         Modules::totalWin = 9;
     },
     &Modules::SaveBonusWinFirst, "1;2;9",
     [] {
         EXPECT_EQ(Modules::bonusFirst, 1);
         EXPECT_EQ(Modules::bonusWin, 2);
         EXPECT_EQ(Modules::totalWin, 9);
     }},
};

// SaveFixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class SaveRoundTripTest : public SaveFixture, public ::testing::WithParamInterface<RoundTrip> {};

// Checks the stored form before the restart and the loaded field after it, so a failure tells
// whether saving or loading went wrong.
TEST_P(SaveRoundTripTest, StoresItsFormAndLoadsBack) {
    const RoundTrip& c = GetParam();
    c.change();
    c.save();
    EXPECT_EQ(store().GetString(c.key), c.storedText);
    // The raw text above says nothing about the twin; this read goes through verification and must
    // give the same text, still in its stored form.
    EXPECT_EQ(SaveLoadData::LoadData(c.key, true), c.storedText);
    // Each save has to flush by itself. Restart goes on with the same store object, so the reload
    // below would not reveal a write that was still pending.
    EXPECT_FALSE(store().HasPendingWrites());
    Restart();
    c.expectLoaded();
}

// The generator has to return a std::string, hence the conversion from the row's const char*.
INSTANTIATE_TEST_SUITE_P(EverySavedKey, SaveRoundTripTest, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

TEST_F(SaveFixture, SettingsAreSavedTogetherAndTheSkyEffectIsNotReadBack) {
    Modules::indexLanguage = 7;
    Modules::autoCheckLang = 0;
    // The language check flag has a key and a save operation of its own, so it is saved apart from
    // the settings below.
    Modules::SaveCheckLanguage();
    Modules::volumeBackground = 0;
    Modules::volumeAction = 0;
    Modules::reducedEffect = 2;
    Modules::skyEffect = 1;
    Modules::valueSensitivity = 35;
    Modules::countryEnemy = 0;
    Modules::curvedWorld = 0;
    Modules::SaveSettingValue();
    // One check after the whole group: SaveSettingValue must leave none of its keys waiting for a
    // flush.
    EXPECT_FALSE(store().HasPendingWrites());
    // The language is stored as a code and not as its index, so the load has to turn JP back into
    // 7.
    EXPECT_EQ(SaveLoadData::LoadData("SaveSetLanguage", true), "JP");
    EXPECT_EQ(SaveLoadData::LoadData("SaveSkyEffect", true), "1");

    Restart();
    // The fixture sets the device to English, so this index can only come from the saved code.
    EXPECT_EQ(Modules::indexLanguage, 7);
    EXPECT_EQ(Modules::volumeBackground, 0);
    EXPECT_EQ(Modules::volumeAction, 0);
    EXPECT_EQ(Modules::reducedEffect, 2);
    EXPECT_EQ(Modules::valueSensitivity, 35);
    EXPECT_EQ(Modules::countryEnemy, 0);
    EXPECT_EQ(Modules::curvedWorld, 0);
    // The key holds 1, as checked above, yet the field is at its initial value again. A load that
    // started to read SaveSkyEffect would fail here.
    EXPECT_EQ(Modules::skyEffect, 0);
}

TEST_F(SaveFixture, TotalsPickedUpInARunSurviveWhenSavedAtItsEnd) {
    Modules::totalKey += 3;
    Modules::totalSkis += 2;
    Modules::totalHeadStart += 1;
    Modules::totalScoreBooster += 4;
    // A single call has to cover all four totals; none of their own save operations is used here.
    Modules::SavePickedUpTotals();
    EXPECT_FALSE(store().HasPendingWrites());
    Restart();
    EXPECT_EQ(Modules::totalKey, 3);
    // The additions start from the initial values, not from zero throughout: skis begin at 5, so 5
    // + 2 = 7, and head starts at 3, so 3 + 1 = 4. Keys and score boosters begin at 0.
    EXPECT_EQ(Modules::totalSkis, 7);
    EXPECT_EQ(Modules::totalHeadStart, 4);
    EXPECT_EQ(Modules::totalScoreBooster, 4);
}

TEST_F(SaveFixture, SavedDateTimeReadsBackAndAnUnsavedOneReadsAsNow) {
    Modules::SaveNewDateTime("GetKey");
    // The date is split into one integer per part, each under the given name with the part's name
    // added, as in GetKeyYear.
    EXPECT_EQ(store().GetInt("GetKeyYear", 0), 2026);
    // The saved second is 0, so the fallback is -1: with a fallback of 0 a missing key would pass
    // unnoticed.
    EXPECT_EQ(store().GetInt("GetKeySecond", -1), 0);
    EXPECT_FALSE(store().HasPendingWrites());

    // The fixed start is 10:30:00, so the clock now reads 11:30:00. Without this step the saved
    // time and the current time would be equal, and the two checks below could not tell them
    // apart.
    engine::Time().unscaledTime = 3600;  // an hour later
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), kToday);
    // Nothing was saved under GetSkis, so the current time comes back instead of a stored one.
    EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), engine::Now());
}

} // namespace
