/*
 * Resets the shared game state, drops slots that point into an unloading scene and rebuilds the
 * server links. The first two run the field-list macros through a small per-field macro, so a
 * field added to a list is covered without a change here. The links are assigned by hand.
 */
#include "core/Modules.h"

#include "core/SaveLoadData.h"
#include "engine/audio/Audio.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#define MODULES_RESET_FIELD(type, name, initial) name = initial;

void Modules::Reset() {
    MODULES_RUN_FIELDS(MODULES_RESET_FIELD)
    MODULES_RUN_KEPT_FIELDS(MODULES_RESET_FIELD)
    MODULES_PROGRESS_FIELDS(MODULES_RESET_FIELD)
    MODULES_ONLINE_FIELDS(MODULES_RESET_FIELD)
    MODULES_SLOT_FIELDS(MODULES_RESET_FIELD)
    SaveLoadData::khoaBiMat.clear();
}

// Fields in MODULES_RUN_KEPT_FIELDS are left out on purpose: they keep their values from run to
// run, and only Reset restores them.
void Modules::ResetRunFields() { MODULES_RUN_FIELDS(MODULES_RESET_FIELD) }

#undef MODULES_RESET_FIELD

namespace {

// Slots of other kinds refer to content (templates, clips, pictures), which outlives scenes,
// or clear themselves when their object goes (the main page's swipe thresholds).
template <typename T>
void ClearIfUnloaded(const engine::Scene&, T&) {}
// Overload resolution prefers this to the template above for an ObjectSlot. The slot's object is
// dereferenced, so it must still be alive when this runs.
void ClearIfUnloaded(const engine::Scene& scene, ObjectSlot& slot) {
    if (slot && !scene.IsKeptAcrossScenes(*slot)) slot = nullptr;
}
// Removes only the sources whose object goes with the scene; the rest stay in the list in their
// order.
void ClearIfUnloaded(const engine::Scene& scene, AudioSourceList& sources) {
    std::erase_if(sources, [&](const engine::AudioSource* s) { return !scene.IsKeptAcrossScenes(s->gameObject()); });
}

} // namespace

// Call it before the scene destroys its objects, since the overloads ask the scene about each one.
void Modules::ClearUnloadedSlots(const engine::Scene& scene) {
#define MODULES_CLEAR_SLOT(type, name, initial) ClearIfUnloaded(scene, name);
    MODULES_SLOT_FIELDS(MODULES_CLEAR_SLOT)
#undef MODULES_CLEAR_SLOT
}

// A new endpoint field needs its own line here, or it keeps its initial address. linkGeocode is
// not touched, as it uses neither server.
void Modules::SetServiceAddresses(std::string_view scoreService, std::string_view linkServer) {
    linkPost = ScoreServiceLink(service_paths::kPostScore, scoreService);
    linkGet = ScoreServiceLink(service_paths::kGetScore, scoreService);
    linkGetCountry = ScoreServiceLink(service_paths::kGetScoreCountry, scoreService);
    linkGetDataMultiplayer = ScoreServiceLink(service_paths::kGetDataMultiplayer, scoreService);
    linkGetMissions = ScoreServiceLink(service_paths::kGetMissions, scoreService);
    linkGetChallenge = ScoreServiceLink(service_paths::kGetChallenge, scoreService);
    linkUploadVideo = ScoreServiceLink(service_paths::kUploadVideo, scoreService);
    linkPostRunRecord = ScoreServiceLink(service_paths::kPostRunRecord, scoreService);
    linkChange = LinkServerLink(service_paths::kChangeLink, linkServer);
    linkIconGame = LinkServerLink(service_paths::kIconGame, linkServer);
}
