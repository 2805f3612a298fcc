// The hero's life cycle: tuning and template values, set-up, the start of a run, the frame,
// and the clip player.
#include "run/HeroController.h"

#include "core/GameHooks.h"
#include "core/Modules.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/base/Content.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Params.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Scene.h"
#include "run/CameraController.h"
#include "run/CharacterClips.h"

namespace {

// The values a character may tune; the "hero" tuning section gives every character's defaults.
void ReadTuning(engine::Params& p, HeroController& h) {
    // A key that is absent leaves its field as it was, which lets Configure run this function
    // twice: first with the shared section, then with the character's own values on top.
    p.ReadOptional("numSpeedAni", h.numSpeedAni);
    p.ReadOptional("numSpeedAct", h.numSpeedAct);
    p.ReadOptional("moveLeftRight", h.moveLeftRight);
    p.ReadOptional("speedMoveLeftRight", h.speedMoveLeftRight);
    p.ReadOptional("speedMoveBack", h.speedMoveBack);
    p.ReadOptional("jumpNormalHeight", h.jumpNormalHeight);
    p.ReadOptional("speedJumpNormal", h.speedJumpNormal);
    p.ReadOptional("jumpPowerHeight", h.jumpPowerHeight);
    p.ReadOptional("speedJumpPower", h.speedJumpPower);
    p.ReadOptional("jumpRocketHeight", h.jumpRocketHeight);
    p.ReadOptional("speedJumpRocket", h.speedJumpRocket);
    p.ReadOptional("jumpJumperHeight", h.jumpJumperHeight);
    p.ReadOptional("speedJumpJumper", h.speedJumpJumper);
    p.ReadOptional("jumpCableHeight", h.jumpCableHeight);
    p.ReadOptional("speedJumpCable", h.speedJumpCable);
    p.ReadOptional("jumpBonusHeight", h.jumpBonusHeight);
    p.ReadOptional("speedJumpBonus", h.speedJumpBonus);
    p.ReadOptional("stumbleSlowSeconds", h.stumbleSlowSeconds);
    p.ReadOptional("sideWallOuterX", h.sideWallOuterX);
    p.ReadOptional("forceSettle", h.forceSettle);
    p.ReadOptional("forceRoll", h.forceRoll);
    p.ReadOptional("nearGroundHeight", h.nearGroundHeight);
    p.ReadOptional("powerJumpHeadroom", h.powerJumpHeadroom);
    p.ReadOptional("bounceCheckRadius", h.bounceCheckRadius);
    // Every move speed divides by these somewhere: zero or less would freeze the hero in a move.
    for (const auto& [key, value] : {std::pair{"numSpeedAct", h.numSpeedAct}, {"speedMoveLeftRight", h.speedMoveLeftRight},
                                     {"speedMoveBack", h.speedMoveBack}, {"speedJumpNormal", h.speedJumpNormal},
                                     {"moveLeftRight", h.moveLeftRight}, {"stumbleSlowSeconds", h.stumbleSlowSeconds},
                                     {"sideWallOuterX", h.sideWallOuterX}})
        if (!(value > 0)) p.Fail(key, "must be greater than 0");
}

// The balloon's flight (how high, how fast, how long at the top) and the bonus road's overview.
void ReadPowerUpTuning(engine::Params& p, HeroController& h) {
    p.ReadOptional("balloonHeight", h.balloonHeight);
    p.ReadOptional("speedBalloonFly", h.speedBalloonFly);
    p.ReadOptional("timeFlying", h.timeFlying);
    p.ReadOptional("bonusCameraPoint", h.bonusCameraPoint);
    p.ReadOptional("bonusCameraAngle", h.bonusCameraAngle);
    p.ReadOptional("bonusCameraFollow", h.bonusCameraFollow);
    // Written as a negated comparison so that NaN is refused along with zero and negative numbers.
    // The time at the top, checked next, may be zero.
    if (!(h.speedBalloonFly > 0)) p.Fail("speedBalloonFly", "must be greater than 0");
    if (h.timeFlying < 0) p.Fail("timeFlying", "must not be negative");
}

// Fills the clip table from the field name each kind carries. The loop begins at 1, so the entry
// of kind 0 is never filled here.
void ReadClipFields(engine::Params& p, HeroController& h) {
    for (int i = 1; i < kAniKindCount; ++i) {
        const AniKind& kind = AniKindOf(static_cast<TypeAniRun>(i));
        const std::string key(kind.clipField);
        auto& list = h.clips[static_cast<std::size_t>(i)];
        if (kind.list) {
            p.ReadOptional(key, list);
            continue;
        }
        std::string single;
        p.ReadOptional(key, single);
        // A single clip becomes a list of one, so CallAniNew treats both forms alike: a field
        // holding "run" gives {"run"}. An empty name leaves the list alone, and a kind whose list
        // is empty is simply not played.
        if (!single.empty()) list = {single};
    }
    p.ReadOptional("aniActionMenu", h.aniActionMenu);
    p.ReadOptional("aniOhNoMenu", h.aniOhNoMenu);
    ReadClipList(p, h.clipNames, h.clipLengths);
}

} // namespace

// The box is made active before its trigger is set, so the animator receives it on an active
// object. A box without an Animator is just shown.
void ShowAndOpen(engine::GameObject* box) {
    if (!box) return;
    box->SetActive(true);
    if (auto* animator = box->GetComponent<engine::Animator>()) animator->SetTrigger("TriOpen");
}

// Looked up afresh on each call, so the result follows a change of mainCharacter. It is also null
// when that object carries no HeroController, so callers must test it.
HeroController* MainHero() {
    return Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr;
}

// Values come in layers and the later one wins: the field's initialiser, the shared sections, then
// the character's own params. If the lane width is 5 in the class, 4 in the section and not given
// by the character, it ends as 4.
void HeroController::Configure(engine::Params& params) {
    engine::Params tuning(engine::content::Tuning("hero"), "tuning.json: hero");
    ReadTuning(tuning, *this);
    // The shared sections are read through local Params objects, so their errors must be logged
    // here or be lost. Errors in the character's own values stay in params for the caller.
    if (!tuning.ok()) engine::log::Error("{}", tuning.error());

    engine::Params powerUps(engine::content::Tuning("powerups"), "tuning.json: powerups");
    ReadPowerUpTuning(powerUps, *this);
    if (!powerUps.ok()) engine::log::Error("{}", powerUps.error());

    // The range checks run again on the merged values, so a bad shared number that the character
    // doesn't override fails the character's params as well.
    ReadTuning(params, *this);
    ReadPowerUpTuning(params, *this);
    params.ReadOptional("idHero", idHero);
    params.ReadOptional("codeBody", codeBody);
    params.ReadOptional("costHero", costHero);
    params.ReadOptional("noteHero", noteHero);
    params.ReadOptional("iconSale", iconSale);
    params.ReadOptional("pointShowHero", pointShowHero);
    params.ReadOptional("valueChallenge", valueChallenge);
    // Only the paths are stored here; Awake turns them into objects.
    params.ReadOptional("myCollider", colliderPath_);
    params.ReadOptional("pointCheckRay", rayPath_);
    params.ReadOptional("listObjectHide", hidePaths_);
    ReadClipFields(params, *this);
}

// Resolves the stored paths and gathers the components the rest of the class uses. An object
// pointer that is already set is kept.
void HeroController::Awake() {
    engine::GameObject& self = gameObject();
    if (!myCollider) myCollider = self.Find(colliderPath_);
    if (!pointCheckRay) pointCheckRay = self.Find(rayPath_);
    if (!myCollider) engine::log::Warn("hero '{}': no collider object '{}'", self.name(), colliderPath_);
    // Without a probe object the hero itself is the origin, so pointCheckRay is never null after
    // this. A missing collider only gives a warning, so myCollider still has to be tested.
    if (!pointCheckRay) pointCheckRay = &self;
    for (const std::string& path : hidePaths_)
        if (engine::GameObject* hidden = self.Find(path)) listObjectHide.push_back(hidden);
    body_ = self.GetComponent<engine::Rigidbody>();
    aniHero = &AnimationWithClips(self, clipNames, clipLengths);
}

// Records the collider's upright scale and height. This has to happen before the first roll, which
// halves them, or the halved values would count as the originals.
void HeroController::Start() {
    if (myCollider) {
        originScaleY = myCollider->localScale().y;
        originScaleX = myCollider->localScale().x;
        originPointY = myCollider->localPosition().y;
    }
    if (!body_) return;
    // The hero slides over the track, never carried or turned by it.
    body_->SetFreezeRotation(true);
    if (engine::PhysicsBridge* physics = Physics()) physics->world().SetFriction(body_->body(), 0);
}

// Uses the cached pointer instead of Camera(), so destruction never starts a search for one. The
// camera is released only if it still follows this hero; another target is left in place.
void HeroController::OnDestroy() {
    if (camera_ && camera_->objectFollow == &gameObject()) camera_->SetObjectFollow(nullptr);
}

// The table that ties the names given to Invoke and InvokeRepeating to methods, so a string passed
// there must match its entry exactly. It is static because the returned span only points at it.
std::span<const engine::NamedMethod> HeroController::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&HeroController::CheckCeintBlock>("CheckCeintBlock"),
        engine::Named<&HeroController::UpdateFarEnemy>("UpdateFarEnemy"),
        engine::Named<&HeroController::RemoveSpeedSlow>("RemoveSpeedSlow"),
        engine::Named<&HeroController::ShowBoxSaveMe>("ShowBoxSaveMe"),
        engine::Named<&HeroController::RemoveGuide>("RemoveGuide"),
        engine::Named<&HeroController::UpdateXPoint>("UpdateXPoint"),
        engine::Named<&HeroController::CheckEffectBonusDone>("CheckEffectBonusDone"),
        engine::Named<&HeroController::HideEffectBonusClosed>("HideEffectBonusClosed"),
        engine::Named<&HeroController::DestroyBalloon>("DestroyBalloon"),
    };
    return methods;
}

// A value below 1 is merely stored: colliders and body removed by an earlier call are not brought
// back.
void HeroController::SetupShowMenu(int indexValue) {
    onlyShowMenu = indexValue;
    if (indexValue < 1) return;
    // A menu model stands still and is in nobody's way.
    for (engine::Collider* collider : gameObject().GetComponentsInChildren<engine::Collider>(true))
        collider->SetEnabled(false);
    if (body_) gameObject().DestroyComponent(body_);
    // The component is gone, so the pointer must be cleared; Start and Update test it before using
    // the body.
    body_ = nullptr;
}

// Brings every motion state machine back to idle in the middle lane, keeping only the hero's
// height. A menu model returns at once.
void HeroController::ReStart() {
    if (onlyShowMenu > 0) return;
    ResetCameraFollow();
    mesStartMove = mesStartJump = mesStartBack = false;
    doneMoveLeftRight = doneJumpHero = doneBackHero = true;
    ResetDown(false, false);
    numberLaneOld = numberLaneNew = 0;
    handleJumpSkisWall = WallRide::none;
    addMoreMove = QueuedMove::none;
    const glm::vec3 p = gameObject().position();
    SetPosition({0, p.y, 0});
    oldPointBefore = {0, p.y, 0};
    listCollCheck.clear();
    overBonusRoad = false;
    checkFalling = false;
    AddForceHero(forceSettle);
    statusHero = StatusHero::run;
    // Set before PlayRunStyle, which plays whatever style this field holds.
    typeAniRun = TypeAniRun::runNormal;
    PlayRunStyle();
    // Pending calls from before a revival are dropped first; otherwise each restart would add
    // another repeating CheckCeintBlock. The two calls below must therefore come after it.
    CancelInvoke();
    Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
    InvokeRepeating("CheckCeintBlock", 0.5f, 0.5f);
}

// Runs the motion steps first, then corrects z, and checks for leaving the world last, so that the
// check sees this frame's final position.
void HeroController::Update() {
    if (onlyShowMenu >= 1 || Modules::statusGame == StatusGame::stop) return;
    ReturnRunBasic();
    RunMoveHero();
    RunJumpHero();
    RunBackHero();
    if (mesFlyBalloon) RunFlyBalloon();
    // A sleeping body is left out of the simulation, so it is woken to keep gravity and contacts
    // working.
    if (body_ && body_->IsSleeping()) body_->WakeUp();
    // Contacts with the sliding track may nudge the hero along z: while the run moves it stays
    // on its line (the intro of a run walks it in from behind, so not before).
    const bool running = Modules::statusGame == StatusGame::play || Modules::statusGame == StatusGame::flyScene ||
                         Modules::statusGame == StatusGame::bonusEffect;
    if (running && gameObject().position().z != 0) {
        // Looks like a no-op, but SetPosition forces z to 0. The z velocity is cleared as well, or
        // the drift would return at the next physics step; x and y keep theirs for moves and
        // falls.
        SetPosition(gameObject().position());
        if (body_) body_->SetVelocity(body_->velocity() * glm::vec3(1, 1, 0));
    }
    CheckLeaveWorld();
}

// Ends the run when the hero is out of bounds. On the bonus road, dropping below -5 only ends that
// road, long before the general limit of -50 is reached.
void HeroController::CheckLeaveWorld() {
    if (Modules::statusGame != StatusGame::play) return;
    const glm::vec3 p = gameObject().position();
    if (Modules::useBonus) {
        if (p.y < -5) {
            SetDownBonusRoad(BonusRoadEnd::fellOff);
            return;
        }
    }
    // The limits themselves still count as inside. With the default lane width of 5, the outer
    // lanes lie at x = ±5 and a move aimed at lane 2 heads for x = 10, which is not yet outside.
    if (p.y >= -50 && p.x <= 10 && p.x >= -10) return;
    // Falling out of the world in a race leaves the room as a crash does: it is this player's
    // loss, and the opponent, who sees the player leave, wins.
    if (Modules::startViewOnline) Hooks().cancelRoom();
    // Cleared only after the test above, which needs it to decide whether a room must be
    // cancelled.
    Modules::startViewOnline = false;
    Hooks().resetRoom();
    // With the status no longer play, the test at the top keeps the next frame from ending the run
    // again.
    Modules::statusGame = StatusGame::over;
    Hooks().handleGameOver();
}

// Picks a clip at random when the kind has several. With no clips or no animation it returns
// early, and the current clip and kind stay.
void HeroController::CallAniNew(TypeAniRun typeAni, bool loopAni, float speedMore, float speedAdd, float maxSpeed) {
    const auto& list = clips[static_cast<std::size_t>(Index(typeAni))];
    if (!aniHero || list.empty()) return;
    const std::string& clip =
        list.size() == 1 ? list.front()
                         : list[static_cast<std::size_t>(engine::GameRandom().Range(0, static_cast<int>(list.size())))];
    // The kind changes only if the clip really started, so the checks based on mesAniRunNow, such
    // as CheckAniAllowJump, describe what is playing.
    if (StartClip(aniHero, clip, ClipSpeed(numSpeedAni, speedMore, speedAdd, maxSpeed), loopAni)) mesAniRunNow = typeAni;
}

void HeroController::PlayKind(TypeAniRun typeAni) {
    const AniPlay play = AniPlayOf(typeAni);
    CallAniNew(typeAni, play.loop, play.speedMore, play.speedAdd, play.maxSpeed);
}

// Speed and loop are applied even when the clip is already running. The result is the time at that
// speed: a clip of 3 seconds at speed 1.5 returns 2.
float HeroController::CallAniMenu(const std::string& clip, float speedAni, bool loopAni) {
    engine::AnimationState* state = aniHero && !clip.empty() ? aniHero->State(clip) : nullptr;
    // Zero speed is refused here because the length is divided by it below.
    if (!state || speedAni == 0) return 0;
    state->speed = speedAni;
    state->loop = loopAni;
    // Playing restarts the clip; a menu model keeps its place in a clip it is already playing.
    if (!aniHero->IsPlaying(clip)) aniHero->Play(clip);
    return state->length() / speedAni;
}

void HeroController::SetPosition(glm::vec3 p) {
    p.z = 0;
    gameObject().SetPosition(p);
}

void HeroController::SetLanePoint(glm::vec3 p) {
    // Only the height is taken from p. The x is the centre of the old lane, such as -5 for lane -1
    // at width 5, so a bounce returns to the lane's centre even if the hero was between lanes.
    oldPointBefore = {static_cast<float>(numberLaneOld) * moveLeftRight, p.y, 0};
}

CameraController* HeroController::Camera() {
    // Found on first use and then kept; while none is found, each call searches again, and callers
    // must accept null.
    if (!camera_) camera_ = FindRunCamera(scene());
    return camera_;
}

void HeroController::ResetCameraFollow() {
    if (CameraController* camera = Camera()) camera->ResetTimeFollow();
}

// May be null, so callers test it, as Start does before setting the friction.
engine::PhysicsBridge* HeroController::Physics() const { return gameObject().scene().physics(); }
