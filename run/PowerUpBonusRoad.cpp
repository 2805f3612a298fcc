// The bonus road on the hero: the rise, the hidden switch to the bonus track at the top, the
// drop onto it, and the way back (a crash, a fall or a bonus box), which lifts the hero out
// and drops it onto a new normal track. A crash here never ends the run.
#include "core/GameHooks.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "run/CameraController.h"
#include "run/EnemyController.h"
#include "run/HeroController.h"
#include "track/TerrainController.h"

namespace {

constexpr std::string_view kEffectShown = "BGEffectBonusRoadShow";

// The screen effect covers the screen (an effect without an animator counts as covering).
bool EffectBonusShown() {
    engine::GameObject* effect = Modules::panelBGEffectBonus;
    const auto* animator = effect ? effect->GetComponent<engine::Animator>() : nullptr;
    return !animator || animator->IsInState(kEffectShown);
}


void PlayMusic(engine::Scene& scene, ClipSlot music) {
    if (engine::GameObject* camera = scene.FindWithTag("MainCamera")) Modules::PlayAudioClipLoop(music, camera);
}

} // namespace

void HeroController::BonusRoadApex() {
    if (!hideMeshBonus && EffectBonusShown()) {
        hideMeshBonus = true;
        ShowHeroMesh(false);
        numberLaneOld = numberLaneNew = 0;
        SetPosition({0, gameObject().position().y, 0});
        oldPointBefore = gameObject().position();
        if (EnemyController* chaser = FindChaser(scene())) chaser->HideMesh();
        if (TerrainController* track = FindTrack(scene())) track->SetBonusScene();
        if (CameraController* camera = Camera())
            camera->SetPointAngle(bonusCameraPoint, bonusCameraAngle, Modules::timeShowChest, bonusCameraFollow);
        PlayMusic(scene(), Modules::audioRoadBonus);
        slots::FireTrigger(Modules::panelBGEffectBonus, "TriClose");
        InvokeRepeating("HideEffectBonusClosed", 0.1f, 0.1f);
    }
    if (!Modules::startBonusRoad) {
        const glm::vec3 p = gameObject().position();
        SetPosition({p.x, jumpBonusHeight, 0});
        return;
    }
    // The bonus track is laid out: the hero shows again and drops onto it.
    Modules::statusGame = StatusGame::play;
    Modules::startBonusRoad = false;
    mesStartMove = mesStartBack = hideMeshBonus = false;
    doneMoveLeftRight = doneBackHero = true;
    ShowHeroMesh(true);
    SetAniFalling();
    ResetCameraFollow();
}

void HeroController::ShowHeroMesh(bool shown) {
    // Only the children this hid come back: a board hidden for a flight stays hidden.
    if (!shown) hiddenForBonus_.clear();
    for (engine::GameObject* child : gameObject().children()) {
        if (!shown && child->activeSelf()) {
            child->SetActive(false);
            hiddenForBonus_.push_back(child);
        } else if (shown && std::find(hiddenForBonus_.begin(), hiddenForBonus_.end(), child) != hiddenForBonus_.end()) {
            child->SetActive(true);
        }
    }
    if (shown) hiddenForBonus_.clear();
}

void HeroController::HideEffectBonusClosed() {
    engine::GameObject* effect = Modules::panelBGEffectBonus;
    const auto* animator = effect ? effect->GetComponent<engine::Animator>() : nullptr;
    // Once its closing has played the effect switches off, and the track may scroll again.
    if (effect && animator && (animator->IsInState(kEffectShown) || !animator->finished())) return;
    if (effect) effect->SetActive(false);
    CancelInvoke("HideEffectBonusClosed");
}

void HeroController::SetDownBonusRoad(BonusRoadEnd typeAni) {
    if (Modules::statusGame == StatusGame::bonusEffect) return;
    overBonusRoad = true;
    Modules::statusGame = StatusGame::bonusEffect;
    if (typeAni == BonusRoadEnd::crash) CallAniNew(TypeAniRun::dieBack, false, 1.0f, 0, -1);
    else if (typeAni == BonusRoadEnd::fellOff) SetAniFalling();
    else CallAniNew(TypeAniRun::idleMenu, true, 1.0f, 0, 1.0f);
    CancelInvoke("HideEffectBonusClosed");
    ShowAndOpen(Modules::panelBGEffectBonus);
    Invoke("CheckEffectBonusDone", 0.1f);
}

void HeroController::CheckEffectBonusDone() {
    if (!EffectBonusShown()) {
        Invoke("CheckEffectBonusDone", 0.1f);
        return;
    }
    RemoveSpeedSlow();
    Modules::useBonus = false;
    Hooks().allowHoverbike(true);
    numberLaneOld = numberLaneNew = 0;
    SetPosition({0, jumpCableHeight, 0});
    oldPointBefore = gameObject().position();
    mesStartMove = mesStartJump = mesStartBack = false;
    doneMoveLeftRight = doneBackHero = true;
    doneJumpHero = false;
    checkFalling = true;
    SetAniFalling();
    SetRigibodyNormal();
    AddForceHero(forceSettle);
    if (Modules::distanceEnemy < 2) {
        if (EnemyController* chaser = FindChaser(scene())) chaser->ShowMesh();
        Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
    }
    ResetCameraFollow();
    if (TerrainController* track = FindTrack(scene())) track->SetNewScene(-1);
    Modules::runAffterDownBonus = true;
    PlayMusic(scene(), Modules::audioBackgrond);
    slots::FireTrigger(Modules::panelBGEffectBonus, "TriClose");
    InvokeRepeating("HideEffectBonusClosed", 0.1f, 0.1f);
    Modules::statusGame = StatusGame::play;
    overBonusRoad = false;
}
