#pragma once
// The game state: one process-wide store of every total, run counter, power-up flag, level,
// speed, setting, saved track position, opponent list, race name, endpoint and shared
// scene-object slot, plus the operations many components share. Components read and write
// the fields directly by name (Modules::totalCoin); each value lives here and nowhere else.
//
// The fields are listed, with their initial values, in the four ModulesFields*.h headers, so
// that Reset and ResetRunFields can never miss one. Main thread only: nothing here is locked.
#include <glm/vec3.hpp>

#include <string>
#include <string_view>

#include "core/ModulesFieldsOnline.h"
#include "core/ModulesFieldsProgress.h"
#include "core/ModulesFieldsRun.h"
#include "core/ModulesFieldsSlots.h"
#include "core/ModulesTypes.h"
#include "core/StatusGame.h"
#include "engine/base/DateTime.h"

struct Modules {
#define MODULES_DECLARE_FIELD(type, name, initial) static inline type name = initial;
    MODULES_RUN_FIELDS(MODULES_DECLARE_FIELD)
    MODULES_RUN_KEPT_FIELDS(MODULES_DECLARE_FIELD)
    MODULES_PROGRESS_FIELDS(MODULES_DECLARE_FIELD)
    MODULES_ONLINE_FIELDS(MODULES_DECLARE_FIELD)
    MODULES_SLOT_FIELDS(MODULES_DECLARE_FIELD)
#undef MODULES_DECLARE_FIELD

    // ---- the state itself ----
    // Every field back to its initial value, slots emptied, cipher key cleared (tests).
    static void Reset();
    // The run fields back to their initial values; ResetGame calls it before each run.
    static void ResetRunFields();
    // Empties every slot that refers to an object of the scene about to unload (one not kept
    // across scenes), so nothing holds a destroyed object.
    static void ClearUnloadedSlots(const engine::Scene& scene);
    // Rebuilds the endpoint fields for other server addresses ("http://host:port").
    static void SetServiceAddresses(std::string_view scoreService, std::string_view linkServer);

    // ---- saved data (SaveData.cpp, LoadDataSave.cpp) ----
    // Start-up load of every saved key into the fields; sets the cipher key from the device
    // identifier first. Needs `store`.
    static void LoadDataSave();
    // One operation per saved key, each writing its field at once (value, twin, flush).
    static void SaveScore();
    static void SaveCoin();
    static void SaveKey();
    static void SaveSkis();
    static void SaveHeadStart();
    static void SaveScoreBooster();
    static void SaveBodyHero();
    static void SaveSkisHero();
    static void SaveLevelRocket();
    static void SaveLevelPower();
    static void SaveLevelMagnet();
    static void SaveLevelXPoint();
    static void SaveLevelCable();
    static void SaveLevelSkis();
    static void SaveListHeroUnlock();
    static void SaveListSkisUnlock();
    static void SaveBonusFacebook();
    static void SaveCheckLanguage();
    static void SaveRateGame();
    static void SaveCheckInviteFB();
    static void SaveIndexTypeTerrain();
    static void SaveIndexRunTerrain();
    static void SavePointRunTerrain();
    static void SavePointHeroTerrain();
    static void SaveCodeRunTerrain();
    static void SaveGameGuide();
    static void SaveKeyBindings();
    static void SaveDataMissions();
    static void SaveDataChallenge();
    static void SaveDataMissionsOld();
    static void SaveDataChallengeOld();
    // The race names keep only characters the save cipher can store (see CipherSafeText),
    // so the field is trimmed to what will be read back before it is saved.
    static void SaveNetworkNamePlay();
    static void SaveNetworkNameRoom();
    static void SaveBonusWinFirst();
    // The race results not yet delivered to the score service (winNow, loseNow, failNow):
    // kept until a store exchange delivers them, so a quit does not lose them.
    static void SaveRaceCountsNow();
    // The eight setting keys, committed together.
    static void SaveSettingValue();
    // Keys, hoverboards, head starts and score boosters, committed together: pickups raise
    // them during a run without saving, so the end of a run calls this to keep them.
    static void SavePickedUpTotals();
    // The current local date and time as six plain integers under firstSave + "Year" ...
    static void SaveNewDateTime(std::string_view firstSave);
    // The date and time saved under firstSave; parts never saved read as now.
    static engine::LocalDateTime LoadOldDateTime(std::string_view firstSave);
    // Shifts the main page's swipe thresholds by the sensitivity setting.
    static void UpdateValueSensitivity();
    // Gives the renderer the share of particles the effects setting lets effects emit: all,
    // a half at medium, a quarter at the lowest. Called whenever reducedEffect changes.
    static void UpdateReducedEffect();
    // Hazards, rewards and lane lines in their colour-blind-safe colours while safeColours is 1.
    static void UpdateSafeColours();
    // Gives the window the run's keys saved in keyBindings (the defaults when it holds none).
    static void UpdateKeyBindings();

    // ---- shared helpers (Helpers.cpp) ----
    // Decimal text to int without validation: each character adds (code - '0') to ten times
    // the result, so "-5" gives -25 and "" gives 0. Wraps on overflow.
    static int IntParseFast(std::string_view value);
    // Whole seconds to fixed physics steps, rounded up (50 for 1 s at 0.02 s a step).
    static int SecondsToTimePerFrame(int seconds);

    // ---- helpers on scene objects (SceneHelpers.cpp) ----
    // The first descendant named `name`, depth first, children in order; obj itself is not
    // compared. nullptr when none matches.
    static engine::GameObject* GetChildGameObject(engine::GameObject* obj, std::string_view name);
    // Puts parent (and, with includeChildren, every descendant) on the named layer.
    static void SetLayer(engine::GameObject* parent, std::string_view layerName, bool includeChildren);
    // Attaches a copy of an item template, named nameItem, to the bone its ItemAddHero record
    // for codeBody names, at the record's local placement (and scale, with autoScale).
    // nullptr when the template has no record for the body or the character lacks the bone.
    static engine::GameObject* SetModelUseItem(engine::GameObject* tran, std::string_view codeBody,
                                               TemplateSlot itemAdd, std::string_view nameItem, bool autoScale);
    // Destroys the descendant named nameItem, if any.
    static void RemoveModelUseItem(engine::GameObject* tran, std::string_view nameItem);
    // Deactivates the descendant named nameItem and returns it; nullptr when there is none.
    static engine::GameObject* HideModelUseItem(engine::GameObject* tran, std::string_view nameItem);

    // ---- sound (SoundHelpers.cpp) ----
    // Plays an effect on the first idle source of audioSource, when effects are on; nothing
    // plays when every source is busy. Coin sounds follow the pitch chain: 0.75 at the start,
    // 0.04 higher for each coin within 0.5 s of the last, at most 0.95; a coin sound within
    // 0.1 s of the last one is dropped.
    static void PlayAudioClipFree(ClipSlot audio, bool typeCoin);
    // Loops music on tran's own source (added when missing) at the music volume.
    static void PlayAudioClipLoop(ClipSlot audio, engine::GameObject* tran);
};
