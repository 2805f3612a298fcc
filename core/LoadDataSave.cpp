// The start-up load: every saved key read back into the game state, each falling back to its
// default when it is absent or does not verify.
#include <string>

#include "core/Languages.h"
#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "core/SavedForms.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/device/Device.h"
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

int LoadInt(std::string_view key, std::string_view fallback) { return Modules::IntParseFast(LoadOr(key, fallback)); }

// The device language when it names a supported language, else the saved choice.
void ChooseLanguage() {
    Modules::autoCheckLang = LoadInt("SaveCheckLanguage", "1");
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
    const std::array<int, 3> saved = saved_forms::ThreeParts(LoadOr("SaveOldDay", kDefaultDay))
                                         .value_or(*saved_forms::ThreeParts(kDefaultDay));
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
    totalCoin = LoadInt("SaveCoin", "0");
    totalKey = LoadInt("SaveKey", "0");
    totalSkis = LoadInt("SaveSkis", "5");
    totalHeadStart = LoadInt("SaveHeadStart", "3");
    totalScoreBooster = LoadInt("SaveScoreBooster", "0");
    codeHeroUse = LoadOr("SaveBodyHero", "001");
    codeSkisUse = LoadOr("SaveSkisHero", "001");
    levelUpgradeRocket = LoadInt("SaveLevelRocket", "0");
    levelUpgradePower = LoadInt("SaveLevelPower", "0");
    levelUpgradeMagnet = LoadInt("SaveLevelMagnet", "0");
    levelUpgradeXPoint = LoadInt("SaveLevelXPoint", "0");
    levelUpgradeCable = LoadInt("SaveLevelCable", "0");
    levelUpgradeSkis = LoadInt("SaveLevelSkis", "0");
    listHeroUnlock = saved_forms::SplitList(LoadOr("SaveHeroUnlock", "001"));
    listSkisUnlock = saved_forms::SplitList(LoadOr("SaveSkisUnlock", "001"));
    bonusFacebook = LoadOr("SaveBonusFacebook", "No");

    // The settings are read before the language is chosen: choosing from the device saves
    // every setting, which must write the player's values, not the initial ones.
    volumeBackground = LoadInt("SaveSetVolumeBG", "1");
    volumeAction = LoadInt("SaveSetVolumeAT", "1");
    reducedEffect = LoadInt("SaveReducedEffect", "0");
    UpdateReducedEffect();
    valueSensitivity = LoadInt("SaveSensitivity", "60");
    countryEnemy = LoadInt("SaveCountryEnemy", "1");
    curvedWorld = LoadInt("SaveCurvedWorld", "1");
    ChooseLanguage();
    if (fbName == "Null") fbName = languages::NoNameText(indexLanguage);
    clickRate = LoadInt("SaveRateGame", "0");
    coinMaxInvite = LoadInt("SaveCheckInviteFB", "5000");

    CheckVersion();
    indexTypeTerrain = LoadInt("SaveIndexTypeTerrain", "0");
    indexRunTerrain = LoadInt("SaveIndexRunTerrain", "0");
    pointRunTerrain = saved_forms::TrackPositionFromText(LoadOr("SavePointRunTerrain", "0"));
    pointHeroTerrain = saved_forms::TrackPositionFromText(LoadOr("SavePointHeroTerrain", "0"));
    listCodeTerrain = SaveLoadData::LoadData("SaveCodeRunTerrain", true);
    gameGuide = LoadOr("SaveGameGuide", "YES");

    CheckNewDay();
    dataMissionsUse = SaveLoadData::LoadData("SaveDataMissions", true);
    dataChallengeUse = SaveLoadData::LoadData("SaveDataChallenge", true);
    dataMissionsOld = SaveLoadData::LoadData("SaveDataMissionsOld", true);
    dataChallengeOld = SaveLoadData::LoadData("SaveDataChallengeOld", true);
    namePlayOnline = LoadRaceName("NetworkNamePlay", "Play");
    nameRoomOnline = LoadRaceName("NetworkNameRoom", "Room");

    const std::array<int, 3> winRecord = saved_forms::ThreeParts(LoadOr("SaveBonusWinFirst", kDefaultWinRecord))
                                             .value_or(*saved_forms::ThreeParts(kDefaultWinRecord));
    bonusFirst = winRecord[0];
    bonusWin = winRecord[1];
    totalWin = winRecord[2];
}
