#pragma once
// The saved values that are plain game-state fields: one row per key, with its default and
// the field it is read into at start-up (LoadDataSave) and written from by its save
// operation (SaveCoin, SaveSettingValue, ...). The keys with forms of their own (best score,
// unlock lists, track positions, day, race names, win record, language) are read by
// LoadDataSave and written by their own save operations.
#include <string>
#include <string_view>

#include "core/Modules.h"

namespace save_keys {

struct SavedInt {
    std::string_view key;
    std::string_view fallback;  // the default, as a saved text
    int* field;
    bool readAtStart = true;  // false: written only ("SaveSkyEffect")
};

struct SavedText {
    std::string_view key;
    std::string_view fallback;
    std::string* field;
    bool freeText = false;  // may hold any character: saved as SaveLoadData::EscapedText
};

// In the order LoadDataSave reads them.
inline const SavedInt kInts[] = {
    {"SaveCoin", "0", &Modules::totalCoin},
    {"SaveKey", "0", &Modules::totalKey},
    {"SaveSkis", "5", &Modules::totalSkis},
    {"SaveHeadStart", "3", &Modules::totalHeadStart},
    {"SaveScoreBooster", "0", &Modules::totalScoreBooster},
    {"SaveLevelRocket", "0", &Modules::levelUpgradeRocket},
    {"SaveLevelPower", "0", &Modules::levelUpgradePower},
    {"SaveLevelMagnet", "0", &Modules::levelUpgradeMagnet},
    {"SaveLevelXPoint", "0", &Modules::levelUpgradeXPoint},
    {"SaveLevelCable", "0", &Modules::levelUpgradeCable},
    {"SaveLevelSkis", "0", &Modules::levelUpgradeSkis},
    {"SaveCheckLanguage", "1", &Modules::autoCheckLang},
    {"SaveSetVolumeBG", "1", &Modules::volumeBackground},
    {"SaveSetVolumeAT", "1", &Modules::volumeAction},
    {"SaveReducedEffect", "0", &Modules::reducedEffect},
    {"SaveSkyEffect", "0", &Modules::skyEffect, false},
    {"SaveSensitivity", "60", &Modules::valueSensitivity},
    {"SaveCountryEnemy", "1", &Modules::countryEnemy},
    {"SaveAllowLocation", "0", &Modules::allowLocation},
    {"SaveCurvedWorld", "1", &Modules::curvedWorld},
    {"SaveReducedMotion", "-1", &Modules::reducedMotion},
    {"SaveSafeColours", "0", &Modules::safeColours},
    {"SaveReminders", "1", &Modules::remindersOn},
    {"SaveAdsEnabled", "1", &Modules::adsEnabled},
    {"SaveRateGame", "0", &Modules::clickRate},
    {"SaveCheckInviteFB", "5000", &Modules::coinMaxInvite},
    {"SaveIndexTypeTerrain", "0", &Modules::indexTypeTerrain},
    {"SaveIndexRunTerrain", "0", &Modules::indexRunTerrain},
};

inline const SavedText kTexts[] = {
    {"SaveBodyHero", "001", &Modules::codeHeroUse},
    {"SaveSkisHero", "001", &Modules::codeSkisUse},
    {"SaveBonusFacebook", "No", &Modules::bonusFacebook},
    {"SaveCodeRunTerrain", "", &Modules::listCodeTerrain},
    {"SaveGameGuide", "YES", &Modules::gameGuide},
    {"SaveKeyBindings", "", &Modules::keyBindings},
    {"SaveDataMissions", "", &Modules::dataMissionsUse, true},
    {"SaveDataChallenge", "", &Modules::dataChallengeUse, true},
    {"SaveDataMissionsOld", "", &Modules::dataMissionsOld, true},
    {"SaveDataChallengeOld", "", &Modules::dataChallengeOld, true},
};

// The row of a field of the tables; a field without one is a programming error.
const SavedInt& RowOf(const int& field);
const SavedText& RowOf(const std::string& field);

} // namespace save_keys
