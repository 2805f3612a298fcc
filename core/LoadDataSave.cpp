// The start-up load: every saved key read back into the game state, each falling back to its
// default when it is absent or does not verify.
#include <string>

#include "core/Languages.h"
#include "core/Modules.h"
#include "core/SaveKeys.h"
#include "core/SaveLoadData.h"
#include "core/SavedForms.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/device/Device.h"
#include "engine/device/MotionPreference.h"
#include "engine/store/KeyValueStore.h"

namespace {

constexpr std::string_view kDefaultDay = "1;1;2000";
constexpr std::string_view kDefaultWinRecord = "0;0;0";
// The keys of the saved track position whose format versionCode describes.
constexpr std::string_view kVersionedTrackKeys[] = {"SaveIndexTypeTerrain", "SaveIndexRunTerrain",
                                                    "SavePointRunTerrain", "SaveCodeRunTerrain"};

std::string LoadOr(std::string_view key, std::string_view fallback) {
    std::string text = SaveLoadData::LoadData(key, true);
    return text.empty() ? std::string(fallback) : text;
}

// A saved whole number: digits with an optional sign, in range. Anything else is the default,
// with a log line (the game only ever writes plain decimal numbers).
int LoadInt(std::string_view key, std::string_view fallback) {
    const std::string text = LoadOr(key, fallback);
    if (const std::optional<int> value = saved_forms::ParseInt(text)) return *value;
    engine::log::Warn("save data: \"{}\" holds '{}', not a whole number; the default {} is used", key,
                      text.substr(0, 40), fallback);
    return saved_forms::ParseInt(fallback).value_or(0);
}

// A day or a win record: three numbers joined by ";", else the default with a log line.
std::array<int, 3> LoadThreeParts(std::string_view key, std::string_view fallback) {
    const std::string text = LoadOr(key, fallback);
    if (const std::optional<std::array<int, 3>> parts = saved_forms::ThreeParts(text)) return *parts;
    engine::log::Warn("save data: \"{}\" holds '{}', not three numbers; the default {} is used", key,
                      text.substr(0, 40), fallback);
    return *saved_forms::ThreeParts(fallback);
}

// The device language when it names a supported language, else the saved choice.
void ChooseLanguage() {
    bool fromDevice = false;
    if (Modules::autoCheckLang == 1) {
        const int index = languages::IndexOfShortCode(languages::ToCountryCode(engine::device::Language()));
        if (index >= 0 && languages::listSupport[static_cast<std::size_t>(index)]) {
            Modules::indexLanguage = index;
            Modules::autoCheckLang = 0;
            Modules::SaveCheckLanguage();
            Modules::SaveSettingValue();
            fromDevice = true;
        }
    }
    if (!fromDevice) {
        const int found = languages::IndexOfShortCode(LoadOr("SaveSetLanguage", "EN"));
        const int candidate = found >= 0 ? found : 0;
        if (candidate < static_cast<int>(languages::listSupport.size()) &&
            languages::listSupport[static_cast<std::size_t>(candidate)])
            Modules::indexLanguage = candidate;
    }
    if (Modules::indexLanguage < 0) Modules::indexLanguage = 0;
}

// A new version of the track-position format makes the saved position meaningless. The new
// version and the deletions are committed together, so a position of the old format is
// never read under the new version.
void CheckVersion() {
    engine::KeyValueStore& store = *Modules::store;
    if (store.GetInt("SaveVersionCode", 0) == Modules::versionCode) return;
    store.SetInt("SaveVersionCode", Modules::versionCode);
    for (std::string_view key : kVersionedTrackKeys) SaveLoadData::EraseData(key);
    store.Flush();
}

// A calendar day other than the saved one hands out missions and challenges again and
// refills the invitation allowance.
void CheckNewDay() {
    const std::array<int, 3> saved = LoadThreeParts("SaveOldDay", kDefaultDay);
    const engine::LocalDateTime today = engine::Now();
    const bool sameDay = saved[0] == today.day && saved[1] == today.month && saved[2] == today.year;
    Modules::newMissions = !sameDay;
    Modules::newChallenge = !sameDay;
    if (sameDay) return;
    SaveLoadData::SaveData("SaveOldDay", saved_forms::DayText(today), true);
    Modules::coinMaxInvite = 5000;
    Modules::SaveCheckInviteFB();
}

// A saved race name without blanks, or a generated one kept in memory until the player saves.
std::string LoadRaceName(std::string_view key, std::string_view prefix) {
    std::string name;
    for (char c : SaveLoadData::LoadData(key, true))
        if (c != ' ') name += c;
    if (name.empty()) name = std::string(prefix) + std::to_string(engine::GameRandom().Range(0, 1000));
    return name;
}

} // namespace

void Modules::LoadDataSave() {
    if (!store) {
        engine::log::Error("save data: no store is open, the game starts from its initial values");
        return;
    }
    SaveLoadData::SetKeyFromIdentifier(engine::device::Identifier(*store));

    totalScore = static_cast<float>(LoadInt("SaveScore", std::to_string(saved_forms::RoundToInt(totalScore))));
    // Before the track keys are read: a new format deletes them.
    CheckVersion();
    // The settings are read before the language is chosen: choosing from the device saves
    // every setting, which must write the player's values, not the initial ones.
    for (const save_keys::SavedInt& row : save_keys::kInts)
        if (row.readAtStart) *row.field = LoadInt(row.key, row.fallback);
    for (const save_keys::SavedText& row : save_keys::kTexts) {
        *row.field = LoadOr(row.key, row.fallback);
        if (row.freeText) *row.field = SaveLoadData::UnescapedText(*row.field);
    }
    // Until the player chooses, motion follows the desktop (off where it says nothing).
    if (reducedMotion < 0) reducedMotion = engine::device::PrefersReducedMotion().value_or(false) ? 1 : 0;
    UpdateReducedEffect();
    UpdateSafeColours();
    UpdateKeyBindings();
    listHeroUnlock = saved_forms::SplitList(LoadOr("SaveHeroUnlock", "001"));
    listSkisUnlock = saved_forms::SplitList(LoadOr("SaveSkisUnlock", "001"));

    ChooseLanguage();
    if (fbName == "Null") fbName = languages::NoNameText(indexLanguage);
    pointRunTerrain = saved_forms::TrackPositionFromText(LoadOr("SavePointRunTerrain", "0"));
    pointHeroTerrain = saved_forms::TrackPositionFromText(LoadOr("SavePointHeroTerrain", "0"));

    CheckNewDay();
    namePlayOnline = LoadRaceName("NetworkNamePlay", "Play");
    nameRoomOnline = LoadRaceName("NetworkNameRoom", "Room");

    const std::array<int, 3> winRecord = LoadThreeParts("SaveBonusWinFirst", kDefaultWinRecord);
    bonusFirst = winRecord[0];
    bonusWin = winRecord[1];
    totalWin = winRecord[2];

    const std::array<int, 3> raceCounts = LoadThreeParts("SaveRaceCountsNow", "0;0;0");
    winNow = raceCounts[0];
    loseNow = raceCounts[1];
    failNow = raceCounts[2];
}
