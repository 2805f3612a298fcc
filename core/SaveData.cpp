// The save operations: one per saved key, each writing its field in the key's stored form
// through the enciphered store, which commits value and twin together.
#include <string>

#include "core/Languages.h"
#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "core/SavedForms.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

void Save(std::string_view key, std::string_view text) { SaveLoadData::SaveData(key, text, true); }
void Save(std::string_view key, int value) { Save(key, std::to_string(value)); }
void Write(std::string_view key, int value) { SaveLoadData::WriteData(key, std::to_string(value)); }

void Flush() {
    if (Modules::store) Modules::store->Flush();
}

std::string_view ShortCodeOfLanguage(int indexLanguage) {
    if (indexLanguage >= 0 && indexLanguage < static_cast<int>(languages::kCount))
        return languages::listLangShort[static_cast<std::size_t>(indexLanguage)];
    engine::log::Warn("save data: language index {} is out of range, \"EN\" is saved", indexLanguage);
    return languages::listLangShort[0];
}

// The six parts of a saved date and time, in the order they are saved.
struct DatePart {
    std::string_view word;
    int engine::LocalDateTime::*field;
};
constexpr DatePart kDateParts[] = {
    {"Year", &engine::LocalDateTime::year},     {"Month", &engine::LocalDateTime::month},
    {"Day", &engine::LocalDateTime::day},       {"Hour", &engine::LocalDateTime::hour},
    {"Minute", &engine::LocalDateTime::minute}, {"Second", &engine::LocalDateTime::second},
};

} // namespace

void Modules::SaveScore() { Save("SaveScore", saved_forms::RoundToInt(totalScore)); }
void Modules::SaveCoin() { Save("SaveCoin", totalCoin); }
void Modules::SaveKey() { Save("SaveKey", totalKey); }
void Modules::SaveSkis() { Save("SaveSkis", totalSkis); }
void Modules::SaveHeadStart() { Save("SaveHeadStart", totalHeadStart); }
void Modules::SaveScoreBooster() { Save("SaveScoreBooster", totalScoreBooster); }
void Modules::SaveBodyHero() { Save("SaveBodyHero", codeHeroUse); }
void Modules::SaveSkisHero() { Save("SaveSkisHero", codeSkisUse); }
void Modules::SaveLevelRocket() { Save("SaveLevelRocket", levelUpgradeRocket); }
void Modules::SaveLevelPower() { Save("SaveLevelPower", levelUpgradePower); }
void Modules::SaveLevelMagnet() { Save("SaveLevelMagnet", levelUpgradeMagnet); }
void Modules::SaveLevelXPoint() { Save("SaveLevelXPoint", levelUpgradeXPoint); }
void Modules::SaveLevelCable() { Save("SaveLevelCable", levelUpgradeCable); }
void Modules::SaveLevelSkis() { Save("SaveLevelSkis", levelUpgradeSkis); }
void Modules::SaveListHeroUnlock() { Save("SaveHeroUnlock", saved_forms::JoinList(listHeroUnlock)); }
void Modules::SaveListSkisUnlock() { Save("SaveSkisUnlock", saved_forms::JoinList(listSkisUnlock)); }
void Modules::SaveBonusFacebook() { Save("SaveBonusFacebook", bonusFacebook); }
void Modules::SaveCheckLanguage() { Save("SaveCheckLanguage", autoCheckLang); }
void Modules::SaveRateGame() { Save("SaveRateGame", clickRate); }
void Modules::SaveCheckInviteFB() { Save("SaveCheckInviteFB", coinMaxInvite); }
void Modules::SaveIndexTypeTerrain() { Save("SaveIndexTypeTerrain", indexTypeTerrain); }
void Modules::SaveIndexRunTerrain() { Save("SaveIndexRunTerrain", indexRunTerrain); }
void Modules::SavePointRunTerrain() { Save("SavePointRunTerrain", saved_forms::TrackPositionText(pointRunTerrain)); }
void Modules::SavePointHeroTerrain() { Save("SavePointHeroTerrain", saved_forms::TrackPositionText(pointHeroTerrain)); }
void Modules::SaveCodeRunTerrain() { Save("SaveCodeRunTerrain", listCodeTerrain); }
void Modules::SaveGameGuide() { Save("SaveGameGuide", gameGuide); }
void Modules::SaveDataMissions() { Save("SaveDataMissions", dataMissionsUse); }
void Modules::SaveDataChallenge() { Save("SaveDataChallenge", dataChallengeUse); }
void Modules::SaveDataMissionsOld() { Save("SaveDataMissionsOld", dataMissionsOld); }
void Modules::SaveDataChallengeOld() { Save("SaveDataChallengeOld", dataChallengeOld); }

void Modules::SaveNetworkNamePlay() {
    namePlayOnline = SaveLoadData::CipherSafeText(namePlayOnline);
    Save("NetworkNamePlay", namePlayOnline);
}

void Modules::SaveNetworkNameRoom() {
    nameRoomOnline = SaveLoadData::CipherSafeText(nameRoomOnline);
    Save("NetworkNameRoom", nameRoomOnline);
}

void Modules::SaveBonusWinFirst() {
    Save("SaveBonusWinFirst",
         std::to_string(bonusFirst) + ";" + std::to_string(bonusWin) + ";" + std::to_string(totalWin));
}

void Modules::SaveSettingValue() {
    SaveLoadData::WriteData("SaveSetLanguage", ShortCodeOfLanguage(indexLanguage));
    Write("SaveSetVolumeBG", volumeBackground);
    Write("SaveSetVolumeAT", volumeAction);
    Write("SaveReducedEffect", reducedEffect);
    Write("SaveSkyEffect", skyEffect);
    Write("SaveSensitivity", valueSensitivity);
    Write("SaveCountryEnemy", countryEnemy);
    Write("SaveCurvedWorld", curvedWorld);
    Flush();
}

void Modules::SavePickedUpTotals() {
    Write("SaveKey", totalKey);
    Write("SaveSkis", totalSkis);
    Write("SaveHeadStart", totalHeadStart);
    Write("SaveScoreBooster", totalScoreBooster);
    Flush();
}

void Modules::SaveNewDateTime(std::string_view firstSave) {
    if (!store) {
        engine::log::Error("save data: no store is open, \"{}\" is not saved", firstSave);
        return;
    }
    const engine::LocalDateTime now = engine::Now();
    for (const DatePart& part : kDateParts) store->SetInt(std::string(firstSave) + std::string(part.word), now.*part.field);
    store->Flush();
}

engine::LocalDateTime Modules::LoadOldDateTime(std::string_view firstSave) {
    engine::LocalDateTime date = engine::Now();
    if (!store) return date;
    for (const DatePart& part : kDateParts)
        date.*part.field = store->GetInt(std::string(firstSave) + std::string(part.word), date.*part.field);
    return date;
}
