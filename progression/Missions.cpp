/*
 * Carries the active mission and challenge through a run. The reset functions parse the saved
 * record into fields of Modules, the collect functions count against those fields, and the update
 * functions write the progress into the banners. An empty active record means there is nothing to
 * count, and completing one empties it, so its reward is paid once. A reset has to come before
 * collecting, because the collect functions trust the parsed fields and do not read the record
 * again.
 */
#include "progression/Missions.h"

#include <fmt/format.h>

#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Widgets.h"
#include "progression/BonusRewards.h"
#include "progression/MissionCatalogue.h"
#include "progression/MissionRecords.h"

namespace {

// Colours of the challenge banner's letters: taken, and still to take.
constexpr std::string_view kTakenLetter = "#F5A800";  // yellow that reads on the light banner
constexpr std::string_view kLetterToTake = "#002846";

// `record` is the Modules field itself, so it is logged before it is cleared, and cleared before
// `save` runs.
void DropUnreadable(std::string& record, void (*save)(), std::string_view what) {
    engine::log::Warn("{}: the active record '{}' does not read; it is dropped", what, record);
    record.clear();
    save();
}

} // namespace

void ResetMissions() {
    if (Modules::dataMissionsUse.empty()) return;
    const std::optional<MissionRecord> record = ReadMissionRecord(Modules::dataMissionsUse, Modules::listMissions.size());
    // After a drop the run's fields keep their earlier values; CollectMissionItem tests the
    // record, now empty, and so does not count on them.
    if (!record) return DropUnreadable(Modules::dataMissionsUse, Modules::SaveDataMissions, "mission");
    Modules::indexItemMissions = record->itemIndex;
    Modules::totalItemMissions = record->itemCount;
    Modules::indexBonusMissions = record->bonusKind;
    Modules::totalBonusMissions = record->bonusAmount;
    Modules::runItemMissions = 0;
}

void ResetChallenge() {
    if (Modules::dataChallengeUse.empty()) return;
    const std::optional<ChallengeRecord> record = ReadChallengeRecord(Modules::dataChallengeUse);
    if (!record) return DropUnreadable(Modules::dataChallengeUse, Modules::SaveDataChallenge, "challenge");
    Modules::listTextRequire = record->letters;
    // The letter rows follow the word, so they are made anew whenever the record is read.
    SetLetterRows(record->letters);
    Modules::listTextColect.clear();
    Modules::indexBonusChallenge = record->bonusKind;
    // The amount is drawn again at each reset. A range of "5,5" skips the draw and gives 5.
    Modules::totalBonusChallenge = record->amountMax > record->amountMin
                                       ? engine::GameRandom().Range(record->amountMin, record->amountMax)
                                       : record->amountMin;
}

void UpdateValueMissions() {
    // A negative index becomes a very large one in the cast and fails the size check below, which
    // leaves the icon as it was.
    const std::size_t index = static_cast<std::size_t>(Modules::indexItemMissions);
    if (engine::Image* icon = slots::ChildImage(Modules::panelMissions, "IconMissions"); icon && index < Modules::listMissions.size())
        icon->sprite = Modules::listMissions[index].icon;
    if (engine::Label* count = slots::ChildLabel(Modules::panelMissions, "TextMissions"))
        count->text = fmt::format("{}/{}", Modules::runItemMissions, Modules::totalItemMissions);
}

void UpdateValueChallenge() {
    engine::Label* letters = slots::ChildLabel(Modules::panelChallenge, "TextChallenge");
    if (!letters) return;
    std::string text;
    for (std::size_t i = 0; i < Modules::listTextRequire.size(); ++i) {
        if (i > 0) text += ' ';
        // Letters are taken in order, so the number taken is enough to colour them: with two of
        // five taken, positions 0 and 1 are yellow.
        const std::string_view colour = i < Modules::listTextColect.size() ? kTakenLetter : kLetterToTake;
        text += fmt::format("<color={}>{}</color>", colour, Modules::listTextRequire[i]);
    }
    letters->text = text;
}

void CollectMissionItem() {
    if (Modules::dataMissionsUse.empty()) return;
    // With a total of 3, the first two items show the banner and the third goes on to the
    // completion below.
    Modules::runItemMissions += 1;
    if (Modules::runItemMissions < Modules::totalItemMissions) {
        UpdateValueMissions();
        slots::SetShown(Modules::panelMissions, true);
        return;
    }
    // With the flag off and the record kept as the old one, OfferController refuses the same text
    // if it is offered again. The copy has to be made before the active record is cleared.
    Modules::newMissions = false;
    Modules::dataMissionsOld = Modules::dataMissionsUse;
    Modules::SaveDataMissionsOld();
    Modules::dataMissionsUse.clear();
    Modules::SaveDataMissions();
    slots::SetShown(Modules::panelMissions, false);
    BonusMissionsChallenge(Modules::indexBonusMissions, Modules::totalBonusMissions);
}

void CollectLetter(const std::string& letter, int index) {
    // The number of letters taken is the next position due: after two letters only index 2 counts,
    // so a repeated or skipped letter changes nothing.
    if (Modules::dataChallengeUse.empty() || index != static_cast<int>(Modules::listTextColect.size())) return;
    Modules::listTextColect.push_back(letter);
    if (Modules::listTextColect.size() < Modules::listTextRequire.size()) {
        UpdateValueChallenge();
        slots::SetShown(Modules::panelChallenge, true);  // the letter's item hides it again shortly
        return;
    }
    Modules::newChallenge = false;
    Modules::dataChallengeOld = Modules::dataChallengeUse;
    Modules::SaveDataChallengeOld();
    Modules::dataChallengeUse.clear();
    Modules::SaveDataChallenge();
    slots::SetShown(Modules::panelChallenge, false);
    // The bonus fields were filled by ResetChallenge and do not depend on the record cleared
    // above.
    BonusMissionsChallenge(Modules::indexBonusChallenge, Modules::totalBonusChallenge);
}
