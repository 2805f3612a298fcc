#pragma once
// The playable character. During a run the hero never advances: it stays at z = 0 while the
// track slides towards it, and only moves across three lanes (x = lane × moveLeftRight), up in
// jumps and down under gravity. Four swipe actions (MoveLeft, MoveRight, MoveUp, MoveDown)
// start lane changes, jumps and rolls, with a one-slot queue for an action refused while
// another runs. Its collider's contacts are read as landings, side bumps (stumble and bounce
// back), hoverboard wall rides, slow-downs or crashes; every stumble brings the chaser a step
// closer. The same component drives the character models of the menus, where it is put into
// menu mode and ignores all run logic.
//
// The work is split by concern: HeroController.cpp (life cycle, the frame, set-up),
// HeroMovement.cpp (lanes, jumps, rolls, falls, bounces, the queue, probes), HeroContacts.cpp
// (contacts, stumbles, crashes and what follows them), HeroBoard.cpp (the hoverboard and the
// first-run guide), PowerUps.cpp (starting and ending the power-ups, the running styles they
// choose), PowerUpBonusRoad.cpp and PowerUpBalloon.cpp (their two sequences), HeroAnimation.*
// (which clip an action plays).
#include <glm/vec3.hpp>

#include <array>
#include <string>
#include <vector>

#include "core/ModulesTypes.h"
#include "core/StatusGame.h"
#include "engine/scene/Component.h"
#include "run/HeroAnimation.h"
#include "run/HeroTypes.h"
#include "track/BarrierInformation.h"

namespace engine {
class Animation;
class Collider;
class Rigidbody;
class PhysicsBridge;
} // namespace engine
class CameraController;

class HeroController : public engine::Component {
public:
    // ---- tuning: the "hero" tuning section, then the character's template ----
    float numSpeedAni = 3.0f;         // base animation speed factor
    float numSpeedAct = 2.0f;         // base action speed: every move speed and the down-push
    float moveLeftRight = 5.0f;       // lane width
    float speedMoveLeftRight = 1.0f;  // lane change speed factor
    float speedMoveBack = 1.0f;       // bounce-back speed factor
    float jumpNormalHeight = 5.0f, speedJumpNormal = 1.0f;  // above take-off
    float jumpPowerHeight = 7.0f, speedJumpPower = 1.0f;    // with the sneakers, above take-off
    float jumpRocketHeight = 20.0f, speedJumpRocket = 1.0f;  // absolute heights from here on
    float jumpJumperHeight = 20.0f, speedJumpJumper = 1.0f;
    float jumpCableHeight = 20.0f, speedJumpCable = 1.0f;
    float jumpBonusHeight = 10.0f, speedJumpBonus = 1.0f;
    float stumbleSlowSeconds = 0.5f;  // a stumble's slow-down ends after this even without input
    float sideWallOuterX = 8.5f;      // |x| of the side walls' outer faces: a move out of the track bumps there
    float forceSettle = 7.0f;         // downward push (× speedGame × numSpeedAct) to settle or fall
    float forceRoll = 20.0f;          // the roll's push: a fast drop when airborne
    float nearGroundHeight = 5.5f;    // ground within this below the probe: no fall after an action
    float powerJumpHeadroom = 3.6f;   // room above the sneakers' apex a ceiling must leave
    float bounceCheckRadius = 15.0f;  // barriers gathered around the hero for a bounce back
    engine::GameObject* pointCheckRay = nullptr;  // origin of the vertical probes
    engine::GameObject* myCollider = nullptr;     // halved (scale y and local y) while rolling
    StatusHero statusHero = StatusHero::run;

    // ---- catalogue and presentation (read by the characters page, the main page, pickups) ----
    std::string idHero = "001";
    std::string codeBody = "N01";  // body rig code for attaching item models
    float costHero = 10000;
    int noteHero = 0;
    std::string iconSale;
    std::vector<engine::GameObject*> listObjectHide;  // hidden in previews
    TemplateSlot mySkis = nullptr;                   // the hoverboard model template
    glm::vec3 pointShowHero{0};                      // where the hero stands for the intro
    std::string valueChallenge;                      // the challenge token last touched
    int indexChallenge = -1;

    // ---- clips: one list per animation kind (a single clip is a list of one) ----
    engine::Animation* aniHero = nullptr;
    std::array<std::vector<std::string>, kAniKindCount> clips;
    std::string aniActionMenu, aniOhNoMenu;  // menu clips (the idle one is the idleMenu kind)
    std::vector<std::string> clipNames;      // every clip of the character and its length
    std::vector<float> clipLengths;

    // ---- run state (the hero's own; tests and the power-ups read and set it) ----
    // The nine motion flags are four small state machines that run side by side:
    //
    //   sideways  idle:       doneMoveLeftRight,  !mesStartMove
    //             moving:     !doneMoveLeftRight, mesStartMove   (MoveHero .. SetDoneMoveLeftRight)
    //             frozen:     doneMoveLeftRight,  stopMoveLeftRight (a bump or wall ride took over)
    //   upwards   grounded:   doneJumpHero,  !mesStartJump, !checkFalling
    //             rising/apex:!doneJumpHero, mesStartJump   (JumpHero .. SetFallJumpHero's fall)
    //             falling:    checkFalling                   (.. HandleOnTerrain at a landing)
    //   roll      isDown from the roll until its clip ends or ResetDown
    //   bounce    idle:       doneBackHero,  !mesStartBack
    //             bouncing:   !doneBackHero, mesStartBack    (BackHero .. SetDoneBackHero)
    //
    // A new action is refused (and queued) while a bounce or, for lane changes, a move runs.
    int onlyShowMenu = 0;        // > 0: a menu model, all run logic off
    int numberLaneOld = 0;       // the lane the hero is in or leaves
    int numberLaneNew = 0;       // the lane it moves to (not clamped: ±2 runs into a side wall)
    QueuedMove addMoreMove = QueuedMove::none;  // the action a refused swipe left queued
    bool isDown = false;         // rolling
    bool mesStartMove = false;   // a lane change is moving
    float speedMove = 1.0f;
    bool doneMoveLeftRight = true;
    bool stopMoveLeftRight = false;  // freezes the current lane change
    int sightCheckMove = 1;
    bool mesStartJump = false;   // rising or hanging at the apex
    float speedJump = 1.0f;
    bool doneJumpHero = true;
    bool checkFalling = false;   // falling: the next ground contact is a landing
    float timeLerpJump = 100.0f; // the camera's smoothing time set at take-off
    float maxHeightJump = 100.0f;
    float timeBeginJump = 0;     // the rise slows as this grows from 1.0 to 1.5
    float timeFallJumper = 2.0f, countTimeFallJumper = 0;
    float timeFallPower = 0.3f, countTimeFallPower = 0;
    float timeFallNormal = 0.2f, countTimeFallNormal = 0;
    bool overBonusRoad = false;
    bool hideMeshBonus = false;  // hidden for the bonus road's transition (the camera reads it)
    bool mesStartBack = false;   // bouncing back
    float speedBack = 1.0f;
    bool doneBackHero = true;
    int sightCheckBack = 1;
    WallRide handleJumpSkisWall = WallRide::none;  // a hoverboard wall ride and its wall's side
    glm::vec3 oldPointBefore{0}; // the lane point a bounce returns to
    TypeCollider typeCollider = TypeCollider::front;
    const engine::GameObject* checkEnterExitCol = nullptr;  // the last ground touched (identity only)
    std::vector<engine::Collider*> listCollCheck;           // barriers gathered for a bounce
    float originScaleY = 1.0f, originScaleX = 1.0f, originPointY = 0.5f;
    TypeAniRun mesAniRunNow = TypeAniRun::runNormal;  // the kind last started
    TypeAniRun typeAniRun = TypeAniRun::runNormal;    // the running style
    engine::GameObject* itemCamera = nullptr;  // what the camera follows instead of the hero
    engine::GameObject* skisNow = nullptr;     // the hoverboard model in use
    engine::GameObject* skisHide = nullptr;    // the worn board while hidden in a flight

    // ---- the balloon and the bonus road (tuning: the "powerups" section, then the character's template) ----
    engine::GameObject* myHotAirBalloon = nullptr;  // the balloon the hero hangs from (made by its pickup)
    float balloonHeight = 100.0f;  // the height the balloon climbs to
    float speedBalloonFly = 1.0f;  // rise speed factor (× numSpeedAct)
    float timeFlying = 2.0f;       // seconds at the top before the drop
    float speedFlying = 0;         // the rise speed of this flight
    float runTimeFlying = 0;       // seconds spent at the top so far
    bool isFlying = false;         // at the top: the scenery below has been switched
    bool mesFlyBalloon = false;    // the balloon is carrying the hero
    // The camera's fixed pose over the bonus road's switch, and its smoothing time after it.
    glm::vec3 bonusCameraPoint{0, 19.5f, -5.5f}, bonusCameraAngle{25, 0, 0};
    float bonusCameraFollow = 1.0f;

    // ---- engine entry points ----
    void Configure(engine::Params& params) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    // ---- called from outside ----
    // The swipe actions; with checkMoreMove a refused action is queued.
    void MoveLeft(bool checkMoreMove);
    void MoveRight(bool checkMoreMove);
    void MoveUp(bool checkMoreMove);
    void MoveDown(bool checkMoreMove);
    // The double tap: a hoverboard from the stock.
    void UseSkis();
    // The starting running state: a run starts or a crashed run is revived.
    void ReStart();
    // ≥ 1 makes this a menu model without a physics body.
    void SetupShowMenu(int indexValue);
    glm::vec3 GetOldPoint() const { return oldPointBefore; }
    // Height of the ground under the middle lane (0 when none is found).
    float GetGroundNear() const;
    // Freeze at the end of a race.
    void SetStopGame();
    // Writes a first-run guide prompt ("playBeginMove", ...) into the guide panel.
    void ShowGuideText(std::string_view key);

    // ---- power-ups (PowerUps.cpp) ----
    // Starts an item on the hero: the power-up kinds and a bought score booster; pointXItems is
    // the item's x (the hero is put on its lane), useBuy marks an item bought during the run.
    // Other kinds are the pickups' and are ignored here.
    void RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy);
    // The ends of the power-ups; setAni also changes the running style back.
    void RemovePowerItem();
    void RemoveMagnetItem(bool setAni);
    void RemoveRocketItem(bool setAni);
    void RemoveJumperItem(bool setAni);
    void RemoveCableItem(bool setAni);
    void RemoveXPointItem();
    // A revival: the worn models go and the multiplier comes back down.
    void ResetItemUse();
    // Ends the bonus road: the hero fell off, crashed, or took a bonus box.
    void SetDownBonusRoad(BonusRoadEnd typeAni);

    // ---- motion (also used by the power-ups) ----
    void MoveHero(bool moveLeft);
    void JumpHero();
    void BackHero(float timeMore);
    void HandleBackHero(float timeMore);
    // A side hit: a stumble and a bounce back to the lane (a wall or an obstacle beside the hero).
    void SideBump();
    bool ResetDown(bool addFore, bool checkDown);
    bool SetFallingAfterAction(bool addFore, bool checkDown);
    void AddForceHero(float value);
    void RemoveForceHero(bool sleep);
    void SetRigibodyNormal();
    bool CheckNearGround(float heightCheck) const;
    void SetAniFalling();
    void HandleOnTerrain();
    void SetLaneFollowItem(float pointItems);
    void AutoControlLast();
    void SetDoneMoveLeftRight();
    void SetDoneBackHero();
    void GetCollWhenBack();
    void ResetStatus();
    void RemoveSpeedSlow();
    void ReturnRunBasic();
    void SetReturnRunBasic(bool autoReturn);

    // ---- contacts and their outcomes ----
    void ColliderWithBarrier(TypeFalling typeDie);
    void ColliderObjectSlowSpeed();
    void RebornSkis();
    void SetBackObjectFollow();
    void RemoveSkisItem(bool setAni);

    // ---- scheduled by name ----
    void CheckCeintBlock();
    void UpdateFarEnemy();
    void ShowPanelCrack();
    void ShowBoxSaveMe();
    void RemoveGuide();
    void UpdateXPoint();
    void CheckEffectBonusDone();
    void HideEffectBonusClosed();
    void DestroyBalloon();

    // ---- clips ----
    // Starts a kind with explicit numbers; nothing (the kind stays) when the clip is missing.
    void CallAniNew(TypeAniRun typeAni, bool loopAni, float speedMore, float speedAdd, float maxSpeed);
    // Starts a kind with its own numbers from the kind table.
    void PlayKind(TypeAniRun typeAni);
    // The style's running clip by the run rule.
    // A running style (a power-up ending, say) never cuts into the balloon's rise or flight:
    // the game would wait for the rise's clip to end for ever. The landing plays the style.
    void PlayRunStyle() {
        if (mesAniRunNow != TypeAniRun::balloonUp && mesAniRunNow != TypeAniRun::balloonDriver) PlayKind(typeAniRun);
    }
    // Plays a clip on a menu model; returns its playing time (0 when missing). Does not rewind.
    float CallAniMenu(const std::string& clip, float speedAni, bool loopAni);
    bool CheckAniRunBasic() const { return ::CheckAniRunBasic(mesAniRunNow); }
    bool CheckAniAllowReturnRun() const { return ::CheckAniAllowReturnRun(mesAniRunNow); }
    bool CheckAniAllowJump() const { return ::CheckAniAllowJump(mesAniRunNow, CurrentFlightFlags()); }
    bool CheckAniAllowDown() const { return ::CheckAniAllowDown(CurrentFlightFlags()); }
    bool CheckAniAllowSkis() const { return ::CheckAniAllowSkis(CurrentFlightFlags()); }

private:
    // Steps of the frame (HeroMovement.cpp).
    void RunMoveHero();
    void RunJumpHero();
    void SetFallJumpHero();
    void RunBackHero();
    void Roll();
    void CheckLeaveWorld();
    // The side-move clip of a lane change, unless falling or in an ordinary jump.
    void PlaySideMove(bool left);
    // Contact reading (HeroContacts.cpp).
    TypeCollider ClassifyContact(const engine::Collision& collision, const BarrierInformation* barrier);
    void StartWallRide(bool left);
    // Closes the hoverboard's timer panels, which ends the board.
    void EndHoverboard();
    void SetAniRemoveSkis();
    // Power-up steps (PowerUps.cpp, PowerUpBonusRoad.cpp, PowerUpBalloon.cpp).
    void RemoveProgress(TypeItems kind);  // closes the kind's timer panels with their ending
    void CreateEffectItemFly(float speedMore);
    void RemoveEffectItemFly();
    void HideWornBoard();
    void SetAniAddMagnet();
    void SetAniRemoveMagnet();
    void SetAniAddRocket();
    void SetAniAddCable();
    void SetAniAddJumper();
    void SetAniAddBalloon();
    void SetAniAddBonus();
    void SetAniRemoveJumperRocketCable();
    void SetAniAfterFall();
    void PlayStyleIfChanged(TypeAniRun before);
    // The bonus road at the top of its rise: hidden switch to the bonus track, then the drop.
    void BonusRoadApex();
    void ShowHeroMesh(bool shown);
    // The balloon: its flight when balloonUp ends, every frame of it, the drop and the landing.
    void FlyBalloon();
    void RunFlyBalloon();
    void SetFallBalloon();
    void BalloonLanding(engine::GameObject& ground);
    // The first-run guide's step for an action (HeroBoard.cpp).
    void GuideStep(int action);

    // Helpers.
    void SetPosition(glm::vec3 p);  // z is always 0
    void SetLanePoint(glm::vec3 p);  // oldPointBefore = (numberLaneOld × lane width, p.y, 0)
    CameraController* Camera();
    void ResetCameraFollow();
    engine::PhysicsBridge* Physics() const;

    engine::Rigidbody* body_ = nullptr;
    CameraController* camera_ = nullptr;
    std::string colliderPath_ = "Collider", rayPath_ = "PointCheckRay";
    std::vector<std::string> hidePaths_;
    std::vector<engine::GameObject*> hiddenForBonus_;  // children hidden for the bonus road's switch
    std::string skisTemplate_;
};

// The hero of the run (the HeroController of mainCharacter), or nullptr.
HeroController* MainHero();

// Shows a dialog or panel and fires its opening trigger "TriOpen"; nothing for none.
void ShowAndOpen(engine::GameObject* box);

// A flight is on: a trampoline jump, the jetpack or the hoverbike.
bool InFlight();
