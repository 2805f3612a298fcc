// The save operations: one per saved key, each writing its field in the key's stored form
// through the enciphered store, which commits value and twin together. The plain fields take
// their keys from the table in SaveKeys.h, which the start-up load reads from too.
#include <algorithm>
#include <span>
#include <string>

#include "core/Languages.h"
#include "core/Modules.h"
#include "core/SaveKeys.h"
#include "core/SaveLoadData.h"
#include "core/SavedForms.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

// Passing true for MaHoa gives the value its enciphered twin, and SaveData flushes at the end, so
// each call is a commit of its own. Where several values must change together, use Write for each
// and then a single Flush.
void Save(std::string_view key, std::string_view text) { SaveLoadData::SaveData(key, text, true); }
void Save(std::string_view key, int value) { Save(key, std::to_string(value)); }
// A field of the key table, saved (and flushed) or only written.
void Save(const int& field) { Save(save_keys::RowOf(field).key, field); }
// Pass the Modules field itself, never a local copy: the row is found by the address of the
// argument, so a copy has no row and ends in the Fatal of FindRow.
void Save(const std::string& field) {
    const save_keys::SavedText& row = save_keys::RowOf(field);
    // Free text is escaped first because WriteData drops characters outside the cipher table;
    // escaping turns them into characters it keeps.
    Save(row.key, row.freeText ? SaveLoadData::EscapedText(field) : field);
}
void Write(const int& field) { SaveLoadData::WriteData(save_keys::RowOf(field).key, std::to_string(field)); }

template <typename Row, typename Field>
const Row& FindRow(std::span<const Row> rows, const Field& field) {
    // Rows are matched by address, not by value, since many fields hold equal numbers (several
    // counters default to 0) and a comparison of values would pick the wrong key.
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.field == &field; });
    if (row == rows.end()) engine::log::Fatal("save data: a field without a row in the key table is saved");
    return *row;
}

// Silent without a store, because WriteData has already logged the missing store for each key.
void Flush() {
    if (Modules::store) Modules::store->Flush();
}

std::string_view ShortCodeOfLanguage(int indexLanguage) {
    // The lower bound matters as much as the upper one: a negative index cast to size_t would
    // become a huge subscript.
    if (indexLanguage >= 0 && indexLanguage < static_cast<int>(languages::kCount))
        return languages::listLangShort[static_cast<std::size_t>(indexLanguage)];
    engine::log::Warn("save data: language index {} is out of range, \"EN\" is saved", indexLanguage);
    return languages::listLangShort[0];
}

// The six parts of a saved date and time, in the order they are saved.
struct DatePart {
    // Appended to the caller's prefix to form the key, so a changed word would leave values
    // already saved under the old key unread.
    std::string_view word;
    int engine::LocalDateTime::*field;
};
// Saving and loading both walk this one table, which keeps their key names and fields in step.
constexpr DatePart kDateParts[] = {
    {"Year", &engine::LocalDateTime::year},     {"Month", &engine::LocalDateTime::month},
    {"Day", &engine::LocalDateTime::day},       {"Hour", &engine::LocalDateTime::hour},
    {"Minute", &engine::LocalDateTime::minute}, {"Second", &engine::LocalDateTime::second},
};

} // namespace

namespace save_keys {
const SavedInt& RowOf(const int& field) { return FindRow<SavedInt>(kInts, field); }
const SavedText& RowOf(const std::string& field) { return FindRow<SavedText>(kTexts, field); }
} // namespace save_keys

// The score is rounded and clamped to the int range before it becomes text, and it passes its key
// by name because it has no row in the key table.
void Modules::SaveScore() { Save("SaveScore", saved_forms::RoundToInt(totalScore)); }
void Modules::SaveCoin() { Save(totalCoin); }
void Modules::SaveKey() { Save(totalKey); }
void Modules::SaveSkis() { Save(totalSkis); }
void Modules::SaveHeadStart() { Save(totalHeadStart); }
void Modules::SaveScoreBooster() { Save(totalScoreBooster); }
void Modules::SaveBodyHero() { Save(codeHeroUse); }
void Modules::SaveSkisHero() { Save(codeSkisUse); }
void Modules::SaveLevelRocket() { Save(levelUpgradeRocket); }
void Modules::SaveLevelPower() { Save(levelUpgradePower); }
void Modules::SaveLevelMagnet() { Save(levelUpgradeMagnet); }
void Modules::SaveLevelXPoint() { Save(levelUpgradeXPoint); }
void Modules::SaveLevelCable() { Save(levelUpgradeCable); }
void Modules::SaveLevelSkis() { Save(levelUpgradeSkis); }
// The unlock lists are joined with ";" into one text, so an item must not contain that character
// itself.
void Modules::SaveListHeroUnlock() { Save("SaveHeroUnlock", saved_forms::JoinList(listHeroUnlock)); }
void Modules::SaveListSkisUnlock() { Save("SaveSkisUnlock", saved_forms::JoinList(listSkisUnlock)); }
void Modules::SaveBonusFacebook() { Save(bonusFacebook); }
void Modules::SaveCheckLanguage() { Save(autoCheckLang); }
void Modules::SaveRateGame() { Save(clickRate); }
void Modules::SaveCheckInviteFB() { Save(coinMaxInvite); }
void Modules::SaveIndexTypeTerrain() { Save(indexTypeTerrain); }
void Modules::SaveIndexRunTerrain() { Save(indexRunTerrain); }
// Stored as whole thousandths, so 12.5 is saved as "12500" and no decimal point or locale is
// involved.
void Modules::SavePointRunTerrain() { Save("SavePointRunTerrain", saved_forms::TrackPositionText(pointRunTerrain)); }
void Modules::SavePointHeroTerrain() { Save("SavePointHeroTerrain", saved_forms::TrackPositionText(pointHeroTerrain)); }
void Modules::SaveCodeRunTerrain() { Save(listCodeTerrain); }
void Modules::SaveGameGuide() { Save(gameGuide); }
void Modules::SaveKeyBindings() { Save(keyBindings); }
void Modules::SaveDataMissions() { Save(dataMissionsUse); }
void Modules::SaveDataChallenge() { Save(dataChallengeUse); }
void Modules::SaveDataMissionsOld() { Save(dataMissionsOld); }
void Modules::SaveDataChallengeOld() { Save(dataChallengeOld); }

void Modules::SaveNetworkNamePlay() {
    // The field in memory is replaced by its filtered form too, so the running game shows the same
    // name that the next start will read back. It also spares WriteData its warning about dropped
    // characters.
    namePlayOnline = SaveLoadData::CipherSafeText(namePlayOnline);
    Save("NetworkNamePlay", namePlayOnline);
}

void Modules::SaveNetworkNameRoom() {
    nameRoomOnline = SaveLoadData::CipherSafeText(nameRoomOnline);
    Save("NetworkNameRoom", nameRoomOnline);
}

void Modules::SaveBonusWinFirst() {
    // Three numbers share one key so that they are stored and verified as a unit; their order is
    // part of the saved form.
    Save("SaveBonusWinFirst",
         std::to_string(bonusFirst) + ";" + std::to_string(bonusWin) + ";" + std::to_string(totalWin));
}

void Modules::SaveRaceCountsNow() {
    Save("SaveRaceCountsNow",
         std::to_string(winNow) + ";" + std::to_string(loseNow) + ";" + std::to_string(failNow));
}

void Modules::SaveSettingValue() {
    // The language is saved as its short code rather than its index, so the stored text does not
    // depend on the order of the language list.
    SaveLoadData::WriteData("SaveSetLanguage", ShortCodeOfLanguage(indexLanguage));
    for (const int* field : {&volumeBackground, &volumeAction, &reducedEffect, &skyEffect, &valueSensitivity,
                             &countryEnemy, &allowLocation, &curvedWorld, &reducedMotion, &safeColours, &remindersOn,
                             &adsEnabled})
        Write(*field);
    // One flush after all the writes commits the whole settings page together, instead of once per
    // value.
    Flush();
}

void Modules::SavePickedUpTotals() {
    // These counts are written as a group with a single flush; the coin total is not among them
    // and has its own SaveCoin.
    for (const int* field : {&totalKey, &totalSkis, &totalHeadStart, &totalScoreBooster}) Write(*field);
    Flush();
}

void Modules::SaveNewDateTime(std::string_view firstSave) {
    if (!store) {
        engine::log::Error("save data: no store is open, \"{}\" is not saved", firstSave);
        return;
    }
    // The clock is read once, so all six parts belong to the same moment. Reading it again for
    // each part could mix the hour before midnight with the day after it.
    const engine::LocalDateTime now = engine::Now();
    // These parts go straight to the store as ints, without twin or cipher, so LoadOldDateTime
    // must read them with GetInt and not through LoadData.
    for (const DatePart& part : kDateParts) store->SetInt(std::string(firstSave) + std::string(part.word), now.*part.field);
    store->Flush();
}

engine::LocalDateTime Modules::LoadOldDateTime(std::string_view firstSave) {
    // Starting from the present gives each part a fallback: the current value is handed to GetInt
    // along with the key, and without a store the present time is returned unchanged.
    engine::LocalDateTime date = engine::Now();
    if (!store) return date;
    for (const DatePart& part : kDateParts)
        date.*part.field = store->GetInt(std::string(firstSave) + std::string(part.word), date.*part.field);
    return date;
}
