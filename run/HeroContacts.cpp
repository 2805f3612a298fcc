// The hero's contacts: which side of the hero a touch came from and what kind of obstacle it
// was, and the five outcomes (landing, side bump, wall ride, slow-down, crash) with what follows
// a crash: the death clip, the crack in the glass, the save-me offer.
#include <cmath>

#include "core/GameHooks.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/anim/Animation.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/ServiceCalls.h"
#include "run/ClearWay.h"
#include "run/CameraController.h"
#include "run/EnemyController.h"
#include "run/HeroController.h"
#include "run/HoverboardParts.h"
#include "track/BarrierController.h"

namespace {

// The obstacle stands in the lane the hero came from.
bool InLaneLeft(const engine::GameObject& other, const glm::vec3& oldPoint) {
    // Only x counts, and exactly 1.5 is already outside: from an old x of 0, an obstacle at 1.4 is
    // in that lane and one at 3 is not.
    return std::abs(other.position().x - oldPoint.x) < 1.5f;
}

struct CrashKind {
    StatusHero status;
    TypeAniRun clip;
    float saveMeDelay;  // seconds before the save-me offer
};

// The return after the switch covers a value outside the four cases and treats it as a hit from
// the back.
CrashKind CrashOf(TypeFalling typeDie) {
    switch (typeDie) {
        case TypeFalling::front: return {StatusHero::fallA, TypeAniRun::dieFront, 1.0f};
        case TypeFalling::back: return {StatusHero::fallA, TypeAniRun::dieBack, 1.0f};
        case TypeFalling::backScene: return {StatusHero::fallB, TypeAniRun::dieBackScene, 2.0f};
        case TypeFalling::policeCatch: return {StatusHero::fallC, TypeAniRun::dieCatch, 3.0f};
    }
    return {StatusHero::fallA, TypeAniRun::dieBack, 1.0f};
}

} // namespace

// Works in two stages: the last contact point, taken in the collider's own space, gives a side,
// then the obstacle's type may override it. Without contact points or a collider the side stays
// front. Ground is noted in checkEnterExitCol on the way, which OnCollisionExit needs to recognise
// the edge the hero leaves.
TypeCollider HeroController::ClassifyContact(const engine::Collision& collision, const BarrierInformation* barrier) {
    const engine::GameObject& other = *collision.other;
    TypeCollider side = TypeCollider::front;
    if (!collision.contacts.empty() && myCollider) {
        const glm::vec3 point = collision.contacts.back().point;
        const glm::vec3 local = myCollider->InverseTransformPoint(point);
        // While down, the limit sits higher: a local y of -0.2 counts as underneath then, but not
        // when upright.
        const float floor = isDown ? -0.1f : -0.4f;
        if (local.y < floor) {
            side = TypeCollider::bottom;
            // Far below the obstacle's top (its height is its scale): hit head-on, not landed on.
            const float top = other.localScale().y * 0.5f + other.position().y;
            // With a y scale of 4 centred at y 2 the top is 4: a touch at y 2 is below 2.5 and
            // becomes front, one at 3 stays bottom.
            if (barrier && barrier->typeBarrier != TypeBarrier::neverFall && point.y < top - 1.5f)
                side = TypeCollider::front;
        } else if (local.x < -0.05f || local.x > 0.05f) {
            // Within 0.05 of the centre line is no side touch. Outside it the sign of x picks the
            // side, unless the obstacle stands in the old lane, which makes it front.
            side = local.x < 0 ? TypeCollider::left : TypeCollider::right;
            if (InLaneLeft(other, oldPointBefore)) side = TypeCollider::front;
        } else if (other.position().z < gameObject().position().z ||
                   (barrier && barrier->typeBarrier == TypeBarrier::neverFall && InLaneLeft(other, oldPointBefore))) {
            // A central touch counts as ground when the obstacle's origin lies behind the hero, or
            // for a neverFall obstacle in the old lane; otherwise it stays a frontal hit.
            side = TypeCollider::bottom;
        }
    }

    // Reads barrier unchecked, so it may run only after the null test below. The wall flags beat
    // the measured side, left before right, and a wall is not noted as ground.
    const auto wallCheck = [&] {
        if (barrier->isWallLeft) side = TypeCollider::left;
        else if (barrier->isWallRight) side = TypeCollider::right;
        else if (side == TypeCollider::bottom) checkEnterExitCol = &other;
    };
    if (!barrier) {
        if (side == TypeCollider::bottom) checkEnterExitCol = &other;
        return side;
    }
    switch (barrier->typeBarrier) {
        // The measured side is dropped and no ground is noted, wherever the touch was.
        case TypeBarrier::slowSpeed: return TypeCollider::slower;
        case TypeBarrier::alwaysFall:
            // Forced to front first, so wallCheck can only turn it into a wall side, never into a
            // landing.
            side = TypeCollider::front;
            wallCheck();
            return side;
        case TypeBarrier::normal:
        case TypeBarrier::neverFall:
            // A measured left or right stands; only bottom and front can be turned into a wall
            // side.
            if (side == TypeCollider::bottom || side == TypeCollider::front) wallCheck();
            return side;
    }
    return side;
}

// Ends the jump and classifies the touch, then applies one outcome. The early returns matter in
// order: the menu ignores touches, other states only note the object, and a flight stops just
// before the outcome.
void HeroController::OnCollisionEnter(const engine::Collision& collision) {
    if (onlyShowMenu > 0) return;
    const StatusGame status = Modules::statusGame;
    if (status != StatusGame::play && status != StatusGame::flyScene) {
        checkEnterExitCol = collision.other;
        return;
    }
    doneJumpHero = true;
    // The run clip comes back when the current clip ends.
    if (status != StatusGame::flyScene && handleJumpSkisWall == WallRide::none) mesAniRunNow = TypeAniRun::none;
    const auto* barrier = collision.other->GetComponent<BarrierInformation>();
    typeCollider = ClassifyContact(collision, barrier);
    // Classification has already run, so ground touched in flight is still noted, but nothing
    // lands, bumps or crashes.
    if (InFlight()) return;

    switch (typeCollider) {
        case TypeCollider::bottom:
            // Set when a fall begins, as in OnCollisionExit; without it, touching the next piece
            // of ground is no landing.
            if (!checkFalling) return;
            if (status == StatusGame::flyScene) {
                // The kind is still readable here because the reset above skips flyScene.
                if (mesAniRunNow == TypeAniRun::balloonDriver) BalloonLanding(*collision.other);
                return;
            }
            HandleOnTerrain();
            if (!isDown) SetReturnRunBasic(false);
            AutoControlLast();
            return;
        case TypeCollider::left:
        case TypeCollider::right:
            // A side touch while doneBackHero is false is no second bump: the board absorbs it, or
            // the run ends with the backScene crash.
            if (!doneBackHero) {
                if (Modules::useSkis) RebornSkis();
                else ColliderWithBarrier(TypeFalling::backScene);
            } else if (handleJumpSkisWall != WallRide::none) {
                // A ride already under way ignores further side touches, so it is neither
                // restarted nor broken by a bump.
                return;
            } else if (barrier && barrier->supportSkis && Modules::useSkis) {
                StartWallRide(typeCollider == TypeCollider::left);
            } else {
                SideBump();
            }
            return;
        case TypeCollider::front:
            // The board is asked first and takes the hit in place of the crash.
            if (Modules::useSkis) {
                RebornSkis();
            } else if (barrier) {
                Modules::PlayAudioClipFree(Modules::audioCollider, false);
                ColliderWithBarrier(barrier->typeFalling);
            }
            return;
        case TypeCollider::slower: ColliderObjectSlowSpeed(); return;
        case TypeCollider::top: return;
    }
}

void HeroController::OnCollisionExit(const engine::Collision& collision) {
    if (onlyShowMenu > 0 || Modules::statusGame != StatusGame::play) return;
    // Running off the edge of the last ground touched.
    if (collision.other != checkEnterExitCol || !doneMoveLeftRight || !doneJumpHero || !doneBackHero) return;
    // A flight holds the hero up itself: brushing past something on the way up is no edge to
    // fall from, and a fall here would leave the flight on for ever.
    if (InFlight()) return;
    // The body is reset and pushed with forceSettle even for a small step; the fall below starts
    // only when the hero is not down and no ground is near.
    SetRigibodyNormal();
    AddForceHero(forceSettle);
    if (isDown || CheckNearGround(nearGroundHeight)) return;
    // Lets the next bottom touch count as a landing in OnCollisionEnter.
    checkFalling = true;
    SetAniFalling();
    ResetCameraFollow();
}

// Setting handleJumpSkisWall makes OnCollisionEnter skip more side touches and keep the current
// kind during the ride.
void HeroController::StartWallRide(bool left) {
    JumpHero();
    handleJumpSkisWall = left ? WallRide::wallLeft : WallRide::wallRight;
    const bool magnet = Modules::useMagnet;
    if (left) PlayKind(magnet ? TypeAniRun::wallLeftSkisMagnet : TypeAniRun::wallLeftSkis);
    else PlayKind(magnet ? TypeAniRun::wallRightSkisMagnet : TypeAniRun::wallRightSkis);
    if (auto* sparks = skisNow ? skisNow->GetComponent<PlaySparksSkis>() : nullptr) sparks->PlayParticle(left);
    // Marks the side move as finished; OnCollisionExit ignores leaving the ground while it is
    // false.
    doneMoveLeftRight = true;
    stopMoveLeftRight = true;
}

// Each stumble brings the chaser one step closer: from 2 to 1 the hero is slowed, from 1 to 0 he
// is caught, unless a board is in use, which is spent and puts the distance back to 2.
void HeroController::ColliderObjectSlowSpeed() {
    if (Modules::statusGame != StatusGame::play || Modules::gameGuide == "YES") return;
    Modules::distanceEnemy -= 1;
    if (Modules::distanceEnemy <= 0) {
        if (Modules::useSkis) {
            EndHoverboard();
            Modules::distanceEnemy = 2;
            statusHero = StatusHero::run;
        } else {
            ColliderWithBarrier(TypeFalling::policeCatch);
        }
    } else if (!InFlight()) {
        Modules::speedAddMoreUse = Modules::speedSlowCollider;
        // The next action restores the speed, and so does the stumble's own short slow-down:
        // a stumble with no input after it never freezes the run.
        Invoke("RemoveSpeedSlow", stumbleSlowSeconds);
        Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
    }
    Modules::PlayAudioClipFree(Modules::audioCollider, false);
}

// Ends the run in one pass: it undoes the jump and the camera's target, starts the death clip,
// sets the state to over and schedules the save-me offer.
void HeroController::ColliderWithBarrier(TypeFalling typeDie) {
    // A run that has already ended neither crashes again nor re-times its save-me offer.
    if (Modules::statusGame == StatusGame::stop || Modules::statusGame == StatusGame::over) return;
    // On the bonus road a crash only ends that road: no death clip, no change to over and no offer
    // from here.
    if (Modules::useBonus) {
        SetDownBonusRoad(BonusRoadEnd::crash);
        return;
    }
    mesStartJump = false;
    doneJumpHero = true;
    SetBackObjectFollow();
    HandleBackHero(1.0f);
    // Drops pending calls such as RemoveSpeedSlow and UpdateFarEnemy. It must stay ahead of the
    // Invoke at the end, or it would cancel the save-me offer as well.
    CancelInvoke();

    const CrashKind crash = CrashOf(typeDie);
    statusHero = crash.status;
    PlayKind(crash.clip);
    if (typeDie == TypeFalling::backScene) {
        // Has to follow SetBackObjectFollow, whose ResetTimeFollow would otherwise overwrite this
        // value.
        if (CameraController* camera = Camera()) camera->timeFollow = 0.01f;
    } else if (typeDie == TypeFalling::policeCatch) {
        // Distance 0 is the caught state. The false argument keeps the chaser's current x instead
        // of pointX.
        Modules::distanceEnemy = 0;
        if (EnemyController* chaser = FindChaser(scene())) chaser->SetNearFarPoint(false);
    }
    if (Modules::panelChallenge) Modules::panelChallenge->SetActive(false);
    // Blocks a second crash through the test at the top, and is the state ShowBoxSaveMe requires
    // before it makes the offer.
    Modules::statusGame = StatusGame::over;
    Invoke("ShowBoxSaveMe", crash.saveMeDelay);
}

// The board pays for the hit: the surroundings are cleared so the run can go on, the board is
// ended and the chaser is sent back to far, which also wipes out earlier stumbles.
void HeroController::RebornSkis() {
    slots::PlayParticles(Modules::parSkisCollider);
    Modules::PlayAudioClipFree(Modules::audioParColSkis, false);
    // The barriers and the pickups around the hero go, as at a revival.
    engine::PhysicsBridge* physics = Physics();
    // The cleared range grows with the speed: a rangeReborn of 10 at speedGame 1.5 clears 15.
    if (physics && Modules::mainCharacter)
        ClearWayAround(*physics, Modules::mainCharacter->position(), Modules::rangeReborn * Modules::speedGame);
    EndHoverboard();
    Modules::distanceEnemy = 2;
    statusHero = StatusHero::run;
}

// The panel's own active flag is the guard, so a repeated call neither replays the sound nor
// resets the camera.
void HeroController::ShowPanelCrack() {
    engine::GameObject* crack = Modules::panelCrackGlass;
    if (!crack || crack->activeSelf()) return;
    crack->SetActive(true);
    Modules::PlayAudioClipFree(Modules::audioBrokenGlass, false);
    ResetCameraFollow();
}

// Runs one to three seconds after the crash, so it checks the state again: a stopped game gets
// nothing, and an online run has its room cancelled instead of an offer.
void HeroController::ShowBoxSaveMe() {
    if (Modules::statusGame == StatusGame::stop) return;
    Hooks().stopRecording();
    if (Modules::startViewOnline) {
        Hooks().cancelRoom();
        return;
    }
    if (Modules::statusGame != StatusGame::over) return;
    ShowAndOpen(Modules::mesSaveMeBox);
    Hooks().offerSaveMe();
}

// CancelInvoke also drops a save-me offer still waiting, and the stop state makes later crashes
// return at once.
void HeroController::SetStopGame() {
    SetRigibodyNormal();
    CallAniNew(TypeAniRun::idleMenu, true, 1.0f, 0, 1.0f);
    statusHero = StatusHero::fallB;
    Modules::statusGame = StatusGame::stop;
    Hooks().stopRecording();
    CancelInvoke();
}

// The camera is turned back to the hero before itemCamera is destroyed, so it is not left
// following a destroyed object. Clearing the pointer makes a second call harmless to it.
void HeroController::SetBackObjectFollow() {
    if (CameraController* camera = Camera()) {
        camera->ResetTimeFollow();
        camera->SetObjectFollow(Modules::mainCharacter);
    }
    if (itemCamera) {
        scene().Destroy(itemCamera);
        itemCamera = nullptr;
    }
}
