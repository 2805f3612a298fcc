// The hero's motion: the four actions and their queue, lane changes, jumps with their apex
// hang, rolls, falls and landings, the bounce back after a side hit, returning to running,
// the physics body and the vertical probes.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GameHooks.h"
#include "core/LayerNames.h"
#include "core/Modules.h"
#include "engine/anim/Animation.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Scene.h"
#include "run/CameraController.h"
#include "run/CharacterClips.h"
#include "run/HeroController.h"
#include "track/BonusRoadDown.h"

namespace {

constexpr float kNoLimit = std::numeric_limits<float>::infinity();
constexpr glm::vec3 kUp{0, 1, 0};
constexpr glm::vec3 kDown{0, -1, 0};

bool Playing() { return Modules::statusGame == StatusGame::play; }
float Dt() { return engine::Time().deltaTime; }

} // namespace

// ---- the four actions ----

void HeroController::MoveLeft(bool checkMoreMove) {
    if (!Playing()) return;
    if (!doneBackHero || !doneMoveLeftRight) {
        if (checkMoreMove) addMoreMove = QueuedMove::left;
        return;
    }
    // From lane -1 the move is refused in the guide, in the bonus and in flight. Otherwise it aims
    // at lane -2, which RunMoveHero turns into a bump against the side wall.
    if (numberLaneOld < 0 && (Modules::gameGuide == "YES" || Modules::useBonus || InFlight())) return;
    GuideStep(1);
    Modules::PlayAudioClipFree(Modules::audioSwipeMove, false);
    MoveHero(true);
    PlaySideMove(true);
}

void HeroController::MoveRight(bool checkMoreMove) {
    if (!Playing()) return;
    if (!doneBackHero || !doneMoveLeftRight) {
        if (checkMoreMove) addMoreMove = QueuedMove::right;
        return;
    }
    if (numberLaneOld >= 1 && (Modules::gameGuide == "YES" || Modules::useBonus || InFlight())) return;
    GuideStep(2);
    Modules::PlayAudioClipFree(Modules::audioSwipeMove, false);
    MoveHero(false);
    PlaySideMove(false);
}

// Leaves the clip alone in a fall or an ordinary jump, though the slide itself still runs.
// doneJumpHero is false in flight too, so InFlight is asked as well to let the sidestep clip play
// there.
void HeroController::PlaySideMove(bool left) {
    if (checkFalling) return;
    if (!doneJumpHero && !InFlight()) return;
    PlayKind(SideMoveKind(typeAniRun, left));
}

void HeroController::MoveUp(bool checkMoreMove) {
    if (!Playing()) return;
    // doneMoveLeftRight is not tested: a jump may start in the middle of a lane change, because
    // RunMoveHero moves x while RunJumpHero moves y.
    if (!doneBackHero || !doneJumpHero || !CheckAniAllowJump()) {
        if (checkMoreMove) addMoreMove = QueuedMove::up;
        return;
    }
    GuideStep(3);
    Modules::PlayAudioClipFree(Modules::audioSwipeUp, false);
    JumpHero();
    PlayKind(JumpKind(typeAniRun, Modules::usePower));
    statusHero = StatusHero::jump;
}

void HeroController::MoveDown(bool checkMoreMove) {
    if (!Playing()) return;
    // doneJumpHero is not tested, so a roll is allowed in mid-air and ends the jump.
    if (!doneBackHero || isDown || !CheckAniAllowDown()) {
        if (checkMoreMove) addMoreMove = QueuedMove::down;
        return;
    }
    Roll();
}

// Replays the queued swipe once a blocking action has ended. Passing true queues it again if it is
// still refused; MoveHero, JumpHero and Roll empty the slot when an action starts.
void HeroController::AutoControlLast() {
    if (!Playing()) return;
    const QueuedMove queued = addMoreMove;
    // A queued move out of an outer lane is dropped, not kept for later.
    if ((queued == QueuedMove::left && numberLaneOld == -1) || (queued == QueuedMove::right && numberLaneOld == 1)) {
        addMoreMove = QueuedMove::none;
        return;
    }
    switch (queued) {
        case QueuedMove::left: MoveLeft(true); break;
        case QueuedMove::right: MoveRight(true); break;
        case QueuedMove::up: MoveUp(true); break;
        case QueuedMove::down: MoveDown(true); break;
        case QueuedMove::none: break;
    }
}

// ---- lane change ----

void HeroController::MoveHero(bool moveLeft) {
    if (handleJumpSkisWall != WallRide::none) {
        numberLaneNew = numberLaneOld;
        if ((moveLeft && handleJumpSkisWall == WallRide::wallLeft) || (!moveLeft && handleJumpSkisWall == WallRide::wallRight))
            return;
    }
    ResetDown(false, false);
    speedMove = numSpeedAct * speedMoveLeftRight;
    ResetCameraFollow();
    SetLanePoint(gameObject().position());
    doneMoveLeftRight = false;
    // numberLaneOld keeps the last lane reached until SetDoneMoveLeftRight, so a bounce can still
    // cancel the change.
    numberLaneNew = numberLaneOld + (moveLeft ? -1 : 1);
    sightCheckMove = numberLaneNew < numberLaneOld ? -1 : 1;
    stopMoveLeftRight = false;
    mesStartMove = true;
    addMoreMove = QueuedMove::none;
}

void HeroController::RunMoveHero() {
    const StatusGame status = Modules::statusGame;
    if (status == StatusGame::flyScene || status == StatusGame::bonusEffect) mesStartMove = false;
    if (!mesStartMove || stopMoveLeftRight) return;
    const glm::vec3 p = gameObject().position();
    const glm::vec3 target(static_cast<float>(numberLaneNew) * moveLeftRight, p.y, 0);
    const glm::vec3 moved = MoveTowards({p.x, p.y, 0}, target, speedMove * Dt());
    SetPosition(moved);
    // A move out of an outer lane always ends at the side wall. High in a jump the hero may
    // pass over the wall's top without touching it: past its outer face it bumps all the same.
    if (std::abs(numberLaneNew) > 1 && std::abs(moved.x) >= sideWallOuterX) {
        // Returning here keeps SetDoneMoveLeftRight from recording lane -2 or 2 as reached.
        SideBump();
        return;
    }
    // The sign lets one test serve both directions and catch an overshoot. Going left to x = -2
    // with sightCheckMove -1, x = -1.5 gives (-2 + 1.5) * -1 = 0.5 and the slide goes on; x = -2
    // gives 0 and ends it.
    if ((target.x - moved.x) * static_cast<float>(sightCheckMove) <= 0) SetDoneMoveLeftRight();
}

// Ends the slide in a fixed order: the lane and the return point are recorded, then the ground is
// probed, and the queued swipe runs last because it reads numberLaneOld and doneMoveLeftRight.
void HeroController::SetDoneMoveLeftRight() {
    handleJumpSkisWall = WallRide::none;
    RemoveSpeedSlow();
    mesStartMove = false;
    doneMoveLeftRight = true;
    SetPosition({static_cast<float>(numberLaneNew) * moveLeftRight, gameObject().position().y, 0});
    numberLaneOld = numberLaneNew;
    oldPointBefore = gameObject().position();
    SetFallingAfterAction(true, true);
    AutoControlLast();
}

// ---- jump ----

void HeroController::JumpHero() {
    RemoveForceHero(true);
    ResetDown(false, false);
    checkFalling = false;
    const float y = gameObject().position().y;
    if (doneMoveLeftRight && doneJumpHero && doneBackHero) SetLanePoint(gameObject().position());
    if (body_) body_->SetKinematic(false);
    countTimeFallNormal = 0;
    speedJump = numSpeedAct * speedJumpNormal;
    timeLerpJump = 1.0f;
    maxHeightJump = y + jumpNormalHeight;
    // These rises aim at a fixed world height, not one added to y, and make the body kinematic so
    // that physics does not pull on it.
    const auto rise = [&](float speed, float height, float lerp) {
        speedJump = numSpeedAct * speed;
        if (body_) body_->SetKinematic(true);
        timeLerpJump = lerp;
        maxHeightJump = height;
    };
    if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
        rise(speedJumpBonus, jumpBonusHeight, 0.02f);
        Modules::startBonusRoad = false;
        ShowAndOpen(Modules::panelBGEffectBonus);
    } else if (Modules::useJumper) {
        rise(speedJumpJumper, jumpJumperHeight, 0.03f);
        countTimeFallJumper = 0;
        Modules::PlayAudioClipFree(Modules::audioTrapoline, false);
    } else if (Modules::useRocket) {
        rise(speedJumpRocket, jumpRocketHeight, 0.02f);
        Modules::PlayAudioClipFree(Modules::audioRocket, false);
    } else if (Modules::useCable) {
        rise(speedJumpCable, jumpCableHeight, 0.02f);
        Modules::PlayAudioClipFree(Modules::audioCable, false);
    } else if (Modules::usePower) {
        // Under a ceiling too low for the higher jump it stays an ordinary one.
        const auto ceiling = Physics() ? Physics()->Raycast(pointCheckRay->position(), kUp, kNoLimit) : std::nullopt;
        // With y at 0, a power height of 10 and a headroom of 2, a ceiling at 11 is not above 12
        // and the ordinary height stays. The power hang is reset below in either case, so the low
        // jump gets it too.
        if (!ceiling || ceiling->point.y > y + jumpPowerHeight + powerJumpHeadroom) {
            speedJump = numSpeedAct * speedJumpPower;
            maxHeightJump = y + jumpPowerHeight;
        }
        countTimeFallPower = 0;
    }
    // Stays false through the rise, the hang and the fall, so MoveUp refuses a second jump until a
    // landing, a roll or ResetStatus sets it again.
    doneJumpHero = false;
    if (body_) body_->SetUseGravity(false);
    mesStartJump = true;
    addMoreMove = QueuedMove::none;
    timeBeginJump = 1.0f;
    if (CameraController* camera = Camera()) camera->timeFollow = InFlight() ? timeLerpJump * y : timeLerpJump;
}

void HeroController::RunJumpHero() {
    if (Modules::statusGame == StatusGame::flyScene) {
        mesStartJump = false;
        return;
    }
    if (!mesStartJump) return;
    // The divisor grows by 0.01 a call from the 1.0 set in JumpHero, so the rise slows down: after
    // 50 calls it reaches 1.5 and the speed stays at two thirds.
    timeBeginJump = std::min(timeBeginJump + 0.01f, 1.5f);
    const glm::vec3 p = gameObject().position();
    const glm::vec3 moved = MoveTowards({p.x, p.y, 0}, {p.x, maxHeightJump, 0}, Dt() * speedJump / timeBeginJump);
    SetPosition(moved);
    // Reaching the top does not clear mesStartJump, so SetFallJumpHero is called again on later
    // steps until its waits are over.
    if (maxHeightJump - moved.y <= 0) {
        SetFallJumpHero();
        return;
    }
    const bool flightRising = (Modules::useJumper && moved.y < jumpJumperHeight) ||
                              (Modules::useRocket && moved.y < jumpRocketHeight) ||
                              (Modules::useCable && moved.y < jumpCableHeight);
    if (!flightRising) return;
    if (CameraController* camera = Camera()) {
        camera->timeFollow = timeLerpJump * moved.y;
        camera->LowerPitch(70.0f * Dt());
    }
}

void HeroController::SetFallJumpHero() {
    if (handleJumpSkisWall != WallRide::none) {
        handleJumpSkisWall = WallRide::none;
        GetCollWhenBack();
        HandleBackHero(0.5f);
        return;
    }
    RemoveSpeedSlow();
    // The hero hangs at the flight height while the jetpack's or the hoverbike's timer runs.
    if (Hooks().flightTimerRunning()) return;
    if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
        BonusRoadApex();
        return;
    }
    const float dt = Dt();
    // The waits run one after another: with 0.2 seconds for the power jump and 0.1 for the normal
    // one, the hero hangs for about 0.3 seconds.
    if (Modules::useJumper && countTimeFallJumper < timeFallJumper) {
        countTimeFallJumper += dt;
        return;
    }
    if (Modules::usePower && countTimeFallPower < timeFallPower) {
        countTimeFallPower += dt;
        return;
    }
    if (countTimeFallNormal < timeFallNormal) {
        countTimeFallNormal += dt;
        return;
    }
    mesStartJump = false;
    checkFalling = true;
    SetRigibodyNormal();
    SetLanePoint(gameObject().position());
    AddForceHero(forceSettle);
    if (!InFlight()) return;
    if (Modules::useJumper) RemoveJumperItem(true);
    if (Modules::useRocket) RemoveRocketItem(true);
    if (Modules::useCable) RemoveCableItem(true);
    ResetCameraFollow();
}

// ---- roll ----

void HeroController::Roll() {
    GuideStep(4);
    Modules::PlayAudioClipFree(Modules::audioSwipeDown, false);
    // Gravity and a downward push cut a running jump short; mesStartJump is cleared below so that
    // RunJumpHero does not lift the hero again.
    SetRigibodyNormal();
    AddForceHero(forceRoll);
    PlayKind(DownKind(typeAniRun));
    if (myCollider) {
        const glm::vec3 scale = myCollider->localScale();
        const glm::vec3 point = myCollider->localPosition();
        // Both values come from the stored originals, so a second roll does not halve them twice.
        // A scale of 2 at height 1 becomes 1 at 0.5, and ResetDown restores both exactly.
        myCollider->SetLocalScale({scale.x, originScaleY * 0.5f, scale.z});
        myCollider->SetLocalPosition({point.x, originPointY * 0.5f, point.z});
    }
    isDown = true;
    mesStartJump = false;
    doneJumpHero = true;
    addMoreMove = QueuedMove::none;
    if (handleJumpSkisWall != WallRide::none) {
        GetCollWhenBack();
        HandleBackHero(1.0f);
    }
}

// Ends a roll and returns true only if that started a fall, which tells SetReturnRunBasic to leave
// the fall clip running. isDown is cleared before the probe because SetFallingAfterAction starts
// no fall while it is set.
bool HeroController::ResetDown(bool addFore, bool checkDown) {
    if (!isDown) return false;
    handleJumpSkisWall = WallRide::none;
    RemoveSpeedSlow();
    isDown = false;
    if (myCollider) {
        const glm::vec3 scale = myCollider->localScale();
        const glm::vec3 point = myCollider->localPosition();
        myCollider->SetLocalScale({scale.x, originScaleY, scale.z});
        myCollider->SetLocalPosition({point.x, originPointY, point.z});
    }
    return SetFallingAfterAction(addFore, checkDown);
}

// ---- falling and landing ----

bool HeroController::SetFallingAfterAction(bool addFore, bool checkDown) {
    const StatusGame status = Modules::statusGame;
    if (status == StatusGame::flyScene || status == StatusGame::bonusEffect || InFlight() || !doneJumpHero) return false;
    SetRigibodyNormal();
    if (addFore) AddForceHero(forceSettle);
    if (checkDown && !CheckNearGround(nearGroundHeight) && !isDown) {
        checkFalling = true;
        SetAniFalling();
        return true;
    }
    return false;
}

// Answers true when there is nothing to measure with or nothing below, so a missed ray starts no
// fall. A BonusRoadDown piece that is not dropping counts as ground at any distance; heightCheck
// applies to other hits.
bool HeroController::CheckNearGround(float heightCheck) const {
    engine::PhysicsBridge* physics = Physics();
    if (!physics || !pointCheckRay) return true;
    const glm::vec3 origin = pointCheckRay->position();
    const auto hit = physics->Raycast(origin, kDown, kNoLimit);
    if (!hit) return true;
    // A trap piece that is dropping away is no ground, however close.
    if (const auto* trap = hit->collider->GetComponent<BonusRoadDown>()) return !trap->GetStatusTrap();
    return std::abs(hit->point.y - origin.y) <= heightCheck;
}

void HeroController::SetAniFalling() {
    PlayKind(FallKind(typeAniRun));
    statusHero = StatusHero::fall;
}

void HeroController::HandleOnTerrain() {
    SetLanePoint(gameObject().position());
    mesStartJump = false;
    doneJumpHero = true;
    checkFalling = false;
    ResetCameraFollow();
    statusHero = StatusHero::run;
}

// Picks a lane by rounding x: 1.4 becomes 1 and gives the middle, 1.6 becomes 2 and gives the
// right lane, -1.5 rounds away from zero to -2 and gives the left. The return point moves along,
// so a later bounce does not lead back to the old lane.
void HeroController::SetLaneFollowItem(float pointItems) {
    const long n = std::lround(pointItems);
    const int lane = n <= -2 ? -1 : (n >= 2 ? 1 : 0);
    numberLaneOld = numberLaneNew = lane;
    SetPosition({static_cast<float>(lane) * moveLeftRight, gameObject().position().y, 0});
    oldPointBefore = gameObject().position();
}

// ---- bounce back ----

void HeroController::BackHero(float timeMore) {
    RemoveForceHero(true);
    speedBack = numSpeedAct * speedMoveBack * timeMore;
    numberLaneNew = numberLaneOld;
    sightCheckBack = oldPointBefore.x < gameObject().position().x ? -1 : 1;
    doneBackHero = false;
    if (body_) {
        body_->SetKinematic(false);
        body_->SetUseGravity(false);
    }
    mesStartBack = true;
    mesStartMove = false;
}

void HeroController::SideBump() {
    ColliderObjectSlowSpeed();
    // The barriers are gathered before the bounce starts, because RunBackHero tests the hero
    // against this list and does not search again.
    GetCollWhenBack();
    HandleBackHero(1.0f);
}

// A bounce already running keeps its own speed. stopMoveLeftRight stays set until the next
// MoveHero.
void HeroController::HandleBackHero(float timeMore) {
    if (!doneBackHero) return;
    BackHero(timeMore);
    doneMoveLeftRight = true;
    stopMoveLeftRight = true;
}

void HeroController::GetCollWhenBack() {
    listCollCheck.clear();
    engine::PhysicsBridge* physics = Physics();
    if (!physics) return;
    const std::uint32_t barriers = engine::LayerMask({layer_names::kBarrier});
    for (engine::GameObject* object : physics->OverlapSphere(gameObject().position(), bounceCheckRadius, barriers))
        if (auto* collider = object->GetComponent<engine::Collider>()) listCollCheck.push_back(collider);
}

void HeroController::RunBackHero() {
    if (Modules::statusGame == StatusGame::flyScene) {
        mesStartBack = false;
        return;
    }
    if (!mesStartBack) return;
    const glm::vec3 p = gameObject().position();
    for (engine::Collider* collider : listCollCheck) {
        if (!collider->IsActiveAndEnabled()) continue;
        const engine::physics::Aabb box = collider->bounds();
        const bool inside = glm::all(glm::greaterThanEqual(p, box.min)) && glm::all(glm::lessThanEqual(p, box.max));
        if (!inside) continue;
        // With a board RebornSkis replaces the crash and the bounce goes on below; without one the
        // crash ends the bounce here.
        if (Modules::useSkis) {
            RebornSkis();
            break;
        }
        ColliderWithBarrier(TypeFalling::backScene);
        mesStartBack = false;
        return;
    }
    const glm::vec3 target(oldPointBefore.x, p.y, 0);
    const glm::vec3 moved = MoveTowards({p.x, p.y, 0}, target, speedBack * Dt());
    SetPosition(moved);
    if ((target.x - moved.x) * static_cast<float>(sightCheckBack) <= 0) SetDoneBackHero();
}

// The flags and the barrier list are cleared before the early return, so a bounce that ends in
// flight still frees the next swipe. The snap, gravity and push are left out there, as they would
// disturb the flight.
void HeroController::SetDoneBackHero() {
    RemoveSpeedSlow();
    mesStartBack = false;
    doneBackHero = true;
    handleJumpSkisWall = WallRide::none;
    listCollCheck.clear();
    const StatusGame status = Modules::statusGame;
    if (status == StatusGame::flyScene || status == StatusGame::bonusEffect || InFlight()) return;
    SetPosition({oldPointBefore.x, gameObject().position().y, 0});
    SetRigibodyNormal();
    if (status == StatusGame::play && typeAniRun == TypeAniRun::runNormal)
        PlayKind(engine::GameRandom().Range(0, 2) == 0 ? TypeAniRun::seeSideLeft : TypeAniRun::seeSideRight);
    AddForceHero(forceSettle);
}

// Drops any slide, jump or bounce and frees the next swipe. The lane numbers and the queued move
// are left as they are.
void HeroController::ResetStatus() {
    mesStartMove = mesStartJump = mesStartBack = false;
    doneMoveLeftRight = doneJumpHero = doneBackHero = true;
}

// Lifts a slowdown but keeps a boost: 0.6 becomes 1, while 1.3 stays.
void HeroController::RemoveSpeedSlow() {
    if (Modules::speedAddMoreUse < 1.0f) Modules::speedAddMoreUse = 1.0f;
}

// ---- returning to running ----

void HeroController::ReturnRunBasic() {
    const bool idle = !aniHero || !aniHero->isPlaying();
    const StatusGame status = Modules::statusGame;
    if (status == StatusGame::flyScene && idle) {
        if (mesAniRunNow == TypeAniRun::balloonDown) {
            // The state turns to play after this call, so AutoControlLast inside it still sees
            // flyScene and runs no queued swipe.
            SetReturnRunBasic(true);
            Modules::statusGame = StatusGame::play;
        } else if (mesAniRunNow == TypeAniRun::balloonUp) {
            PlayKind(TypeAniRun::balloonDriver);
            FlyBalloon();
        }
        return;
    }
    if (status == StatusGame::over && statusHero == StatusHero::fallB && idle) {
        ShowPanelCrack();
        return;
    }
    if (status == StatusGame::play && !CheckAniRunBasic() && idle) SetReturnRunBasic(true);
}

void HeroController::SetReturnRunBasic(bool autoReturn) {
    // If standing up from a roll started a fall, the run clip must not be played over the fall
    // clip.
    if (ResetDown(true, true) || overBonusRoad) return;
    if (autoReturn && !CheckAniAllowReturnRun()) return;
    if (mesAniRunNow == TypeAniRun::callSkis) {
        PlayRunStyle();
        RemoveSpeedSlow();
        statusHero = StatusHero::run;
        return;
    }
    PlayRunStyle();
    if ((typeAniRun == TypeAniRun::runSkis || typeAniRun == TypeAniRun::runSkisMagnet) && skisHide)
        skisHide->SetActive(true);
    statusHero = StatusHero::run;
    // Comes last so that the clip and status of a queued action replace the run set above.
    AutoControlLast();
}

// ---- physics body ----

void HeroController::RemoveForceHero(bool sleep) {
    if (!body_) return;
    body_->SetVelocity(glm::vec3(0));
    if (sleep) body_->Sleep();
}

// Clears the velocity first, so pushes replace each other and do not add up. A value of 10 at
// speedGame 1.5 and numSpeedAct 1 gives 15 downward. WakeUp is needed because a jump or bounce may
// have put the body to sleep.
void HeroController::AddForceHero(float value) {
    RemoveForceHero(false);
    if (!body_) return;
    body_->AddVelocityChange({0, -value * Modules::speedGame * numSpeedAct, 0});
    body_->WakeUp();
}

void HeroController::SetRigibodyNormal() {
    if (!body_) return;
    body_->SetKinematic(false);
    body_->SetUseGravity(true);
}

// ---- probes ----

float HeroController::GetGroundNear() const {
    engine::PhysicsBridge* physics = Physics();
    if (!physics || !pointCheckRay) return 0;
    const int terrain = engine::NameToLayer(layer_names::kTerrain);
    glm::vec3 origin(0, pointCheckRay->position().y, 0);
    for (int cast = 0; cast < 6; ++cast) {
        const auto hit = physics->Raycast(origin, kDown, kNoLimit);
        if (!hit) return 0;
        const auto* barrier = hit->collider->GetComponent<BarrierInformation>();
        if ((hit->collider->layer() == terrain && !barrier) || (barrier && barrier->neverDestroy)) return hit->point.y;
        // Starting slightly below the rejected surface keeps the next ray from hitting it again.
        origin = hit->point + glm::vec3(0, -0.1f, 0);
    }
    return 0;
}

// An open sky allows the hoverbike and an object overhead forbids it, except that a hit on layer 0
// leaves the last answer unchanged.
void HeroController::CheckCeintBlock() {
    if (!Playing() || Modules::gameGuide == "YES" || Modules::useBonus) return;
    engine::PhysicsBridge* physics = Physics();
    if (!physics || !pointCheckRay) return;
    const auto hit = physics->Raycast(pointCheckRay->position(), kUp, kNoLimit);
    if (!hit) Hooks().allowHoverbike(true);
    else if (hit->collider->layer() != 0) Hooks().allowHoverbike(false);
}

// Moves one step farther per call and stops at 2: 0, 1, 2, 2.
void HeroController::UpdateFarEnemy() { Modules::distanceEnemy = std::min(Modules::distanceEnemy + 1, 2); }

bool InFlight() { return Modules::useJumper || Modules::useRocket || Modules::useCable; }
