/*
 * Fills the static Modules fields that the rest of the game reads, in two steps. LoadDataGame does
 * its work in Awake: it counts the launch in the key-value store, loads the saved data, replaces
 * the reminder and publishes the resource object. ListResourcesGame takes picture names and a
 * label path in Configure, finds the label's object in Awake, and in Start copies the resources
 * over, with the sounds matched by slot name.
 */
#include "flow/LoadDataGame.h"

#include <algorithm>

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "services/CallNotifications.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/device/Device.h"
#include "engine/scene/GameObject.h"
#include "progression/MissionCatalogue.h"
#include "engine/scene/Params.h"
#include "engine/store/KeyValueStore.h"
#include "engine/widgets/Widgets.h"

namespace {

// The game state's sound slots, by the names the sound slot table uses.
struct ClipField {
    std::string_view name;
    // Points at a static member of Modules, so a write through it sets the game state directly.
    ClipSlot* field;
};
// The names are compared exactly with the slot table, so odd spellings such as "audioBackgrond"
// must stay the same in both.
const ClipField kClipFields[] = {
    {"audioBackgrond", &Modules::audioBackgrond},     {"audioRoadBonus", &Modules::audioRoadBonus},
    {"audioButton", &Modules::audioButton},           {"audioTapPlay", &Modules::audioTapPlay},
    {"audioOpenBox", &Modules::audioOpenBox},         {"audioSwipeMove", &Modules::audioSwipeMove},
    {"audioSwipeUp", &Modules::audioSwipeUp},         {"audioSwipeDown", &Modules::audioSwipeDown},
    {"audioUpSkis", &Modules::audioUpSkis},           {"audioCollider", &Modules::audioCollider},
    {"audioSurprise", &Modules::audioSurprise},       {"audioShowMessage", &Modules::audioShowMessage},
    {"audioRocket", &Modules::audioRocket},           {"audioCable", &Modules::audioCable},
    {"audioTrapoline", &Modules::audioTrapoline},     {"audioBrokenGlass", &Modules::audioBrokenGlass},
    {"audioParReborn", &Modules::audioParReborn},     {"audioParColSkis", &Modules::audioParColSkis},
    {"audioBonusText", &Modules::audioBonusText},     {"audioEatBonusBox", &Modules::audioEatBonusBox},
    {"audioPoStart", &Modules::audioPoStart},         {"audioPoNear", &Modules::audioPoNear},
    {"audioPoFar", &Modules::audioPoFar},
};

// Looks up each slot of the "gameState" group in kClipFields and stores the sound found for it.
// Without that group nothing changes, and a field the table does not name keeps its value.
void HandOverSounds() {
    const auto& groups = engine::Sounds().slotGroups();
    const auto table = groups.find("gameState");
    if (table == groups.end()) return;
    for (const auto& [slot, sound] : table->second) {
        const auto field = std::find_if(std::begin(kClipFields), std::end(kClipFields),
                                        [&](const ClipField& f) { return f.name == slot; });
        if (field == std::end(kClipFields)) {
            engine::log::Error("sounds: slots.json names \"{}\", which is no sound slot of the game state", slot);
            continue;
        }
        *field->field = engine::Sounds().Find(sound);
    }
}

} // namespace

void LoadDataGame::Awake() {
    engine::device::SetNeverSleep(false);
    engine::Time().timeScale = 1.0f;
    if (engine::KeyValueStore* store = Modules::store) {
        // A count outside 0..1000 (edited outside the game) counts as no launch yet.
        const int before = std::clamp(store->GetInt("SaveTotalUseGame", 0), 0, kMaxLaunches);
        // A stored 0 stamps both timers and saves 1, so the next start reads 1 and leaves them
        // running.
        if (before == 0) {
            Modules::SaveNewDateTime("GetSkis");
            Modules::SaveNewDateTime("GetKey");
        }
        // Held at the cap: 999 becomes 1000, and 1000 stays 1000.
        Modules::totalUseGame = std::min(before + 1, kMaxLaunches);
        store->SetInt("SaveTotalUseGame", Modules::totalUseGame);
        store->Flush();
    }
    Modules::LoadDataSave();
    // The reminder is replaced at every start, in the language just loaded.
    CallNotifications::FromTuning().Start();
    Modules::listResources = listResources ? listResources : &gameObject();
}

void ListResourcesGame::Configure(engine::Params& params) {
    params.ReadOptional("listIconItem", listIconItem);
    params.ReadOptional("listIconBonus", listIconBonus);
    params.ReadOptional("iconHeadStart", iconHeadStart);
    params.ReadOptional("iconScoreBooster", iconScoreBooster);
    params.ReadOptional("iconAvatarNull", iconAvatarNull);
    params.ReadOptional("textWaitAMoment", waitPath_);
}

void ListResourcesGame::Awake() {
    if (!waitPath_.empty()) textWaitAMoment = FindByPath(gameObject(), waitPath_);
}

void ListResourcesGame::Start() {
    Modules::listIconItem = listIconItem;
    Modules::listIconBonus = listIconBonus;
    // An error text is logged and the hand-over goes on, so a failed catalogue does not cost the
    // scene its icons or sounds.
    if (const std::string error = LoadMissionCatalogue(); !error.empty()) engine::log::Error("{}", error);
    Modules::iconHeadStart = iconHeadStart;
    Modules::iconScoreBooster = iconScoreBooster;
    Modules::iconAvatarNull = iconAvatarNull;
    Modules::audioSource = gameObject().GetComponentsInChildren<engine::AudioSource>(true);
    HandOverSounds();
    // With no object, or one without a Label, the text is left alone.
    if (auto* label = textWaitAMoment ? textWaitAMoment->GetComponent<engine::Label>() : nullptr) {
        label->font = languages::LocalFont('B');
        label->text = languages::LocalText("menuWaitMoment");
    }
}
