/*
 * Runs the chaser behind the hero by replaying the hero's own path with a delay. FixedUpdate
 * records the hero's position and state and takes out the oldest record, which Update then eases
 * towards and turns into clips. Depth is handled apart from this: a change of
 * Modules::distanceEnemy starts a glide between the near and far z. ReStart must run before a run,
 * since it finds the hero and measures the offset that the replay uses.
 */
#include "run/EnemyController.h"

#include <algorithm>

#include "core/Modules.h"
#include "engine/anim/Animation.h"
#include "engine/base/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Params.h"
#include "run/CharacterClips.h"
#include "run/HeroAnimation.h"
#include "run/HeroController.h"

namespace {

// The recording and the frame update rest while paused and outside a run.
bool Resting() {
    // The states over and stop are not listed, so the chaser still moves and plays its ending clip
    // after a crash.
    const StatusGame s = Modules::statusGame;
    return engine::Time().timeScale == 0 || s == StatusGame::menu || s == StatusGame::start || s == StatusGame::pause;
}

} // namespace

void EnemyController::Configure(engine::Params& p) {
    p.ReadOptional("aniRun", aniRun);
    p.ReadOptional("aniJump", aniJump);
    p.ReadOptional("aniFall", aniFall);
    p.ReadOptional("aniStan", aniStan);
    p.ReadOptional("aniAttack", aniAttack);
    p.ReadOptional("aniIdleStart", aniIdleStart);
    ReadClipList(p, clipNames, clipLengths);
    p.ReadOptional("numEditSpeed", numEditSpeed);
    p.ReadOptional("timeDelayFollow", timeDelayFollow);
    p.ReadOptional("playAudio", playAudio);
    p.ReadOptional("speedMoveNearFar", speedMoveNearFar);
    p.ReadOptional("pointZNear", pointZNear);
    p.ReadOptional("pointZFar", pointZFar);
    p.ReadOptional("pointX", pointX);
    if (timeDelayFollow < 1) p.Fail("timeDelayFollow", "must be at least one step");
}

void EnemyController::Awake() { aniEnemy = &AnimationWithClips(gameObject(), clipNames, clipLengths); }

void EnemyController::Start() {
    CallAniNew(aniIdleStart, StatusHero::idle, true, 1.0f, 0, -1);
}

void EnemyController::CallAniNew(const std::string& clip, StatusHero shown, bool loop, float speedMore,
                                 float speedAdd, float maxSpeed) {
    // The shown state changes only if the clip could be started.
    if (StartClip(aniEnemy, clip, ClipSpeed(numEditSpeed, speedMore, speedAdd, maxSpeed), loop)) mesRunAniNow = shown;
}

// Returns how many seconds the clip will take, so a clip of 2 seconds at speed 2 gives 1. A
// missing clip or a speed of 0 gives 0, which also avoids dividing by zero.
float EnemyController::CallAniMenu(const std::string& clip, float speedAni) {
    engine::AnimationState* state = aniEnemy && !clip.empty() ? aniEnemy->State(clip) : nullptr;
    if (!state || speedAni == 0) return 0;
    state->speed = speedAni;
    aniEnemy->Play(clip);
    return state->length() / speedAni;
}

void EnemyController::ReStart(bool firstStart) {
    overGame = false;
    // Records left from the previous run would otherwise be replayed in the new one.
    stepHero.clear();
    aniHero.clear();
    myHero = Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr;
    SetNearFarPoint(true);
    // Measured after the chaser has been placed, so it holds the starting offset. With the hero at
    // x 0 and the chaser at 0.5 it is -0.5, and a recorded x of 2 later sends the chaser to 2.5.
    if (myHero) detalPoint = myHero->gameObject().position() - gameObject().position();
    if (!firstStart)
        CallAniNew(aniRun, StatusHero::run, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

void EnemyController::SetNearFarPoint(bool newPointX) {
    const glm::vec3 here = gameObject().position();
    const float y = myHero ? myHero->gameObject().position().y : here.y;
    const bool near = Modules::distanceEnemy < 2;
    const glm::vec3 point(newPointX ? pointX : here.x, y, near ? pointZNear : pointZFar);
    gameObject().SetPosition(point);
    // The follow target moves along with the chaser, or Update would pull it back towards the old
    // one.
    pointNewEnemy = point;
    if (near) ShowMesh();
    else HideMesh();
}

void EnemyController::SetMeshShown(bool shown) {
    // Switches the children and not the object itself, so hiding the figure leaves this
    // component's object active.
    for (engine::GameObject* child : gameObject().children()) child->SetActive(shown);
}

void EnemyController::ShowMesh() {
    if (!Modules::useBonus) SetMeshShown(true);
}

void EnemyController::HideMesh() { SetMeshShown(false); }

void EnemyController::FixedUpdate() {
    if (Resting() || !myHero) return;
    stepHero.push_back(myHero->gameObject().position());
    aniHero.push_back(myHero->statusHero);
    // The queue must fill before anything is replayed. With timeDelayFollow at 10, the tenth step
    // takes out the first record, a lag of nine steps; at 1 the current step is used.
    if (static_cast<int>(stepHero.size()) < timeDelayFollow) return;
    const glm::vec3 p = stepHero.front() - detalPoint;
    // The chaser keeps its own z, which only the glide and SetNearFarPoint change.
    const float z = gameObject().position().z;
    // After the run ends the chaser lines up on the hero's lane itself, without the offset.
    const float x = Modules::statusGame == StatusGame::over ? myHero->GetOldPoint().x : p.x;
    pointNewEnemy = {x, p.y, z};
    mesRunAniNow = aniHero.front();
    stepHero.pop_front();
    aniHero.pop_front();
}

void EnemyController::StartGlide() {
    // The speed is fixed for the whole glide, so a later change of speedGame affects only the next
    // one.
    speedMove = static_cast<float>(speedMoveNearFar) * Modules::speedGame;
    mesMoveNearFar = true;
    if (Modules::distanceEnemy >= 2) {
        if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoFar, false);
        pointFinalMove = pointZFar;
        sightCheckMove = -1;
        return;
    }
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoNear, false);
    pointFinalMove = pointZNear;
    // The sign is the direction of travel along z, which Update uses to tell arrival. The mesh is
    // shown before coming near, whereas on falling back it stays visible until the glide ends.
    sightCheckMove = 1;
    ShowMesh();
}

void EnemyController::PlayStateClip(StatusHero state) {
    switch (state) {
        case StatusHero::jump: CallAniNew(aniJump, state, false, 1.0f, 0, -1); break;
        case StatusHero::fall: CallAniNew(aniFall, state, false, 1.0f, 0, -1); break;
        case StatusHero::run:
            CallAniNew(aniRun, state, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
            break;
        // Other states have no clip here, and the current one goes on.
        default: break;
    }
}

void EnemyController::Update() {
    if (Resting()) return;
    const StatusGame status = Modules::statusGame;
    engine::GameObject& self = gameObject();

    if ((status == StatusGame::over || status == StatusGame::stop) && !overGame && myHero) {
        const StatusHero hero = myHero->statusHero;
        if (hero == StatusHero::fallC) CallAniNew(aniAttack, hero, false, 1.0f, 0, -1);
        else if (hero == StatusHero::fallA || hero == StatusHero::fallB) CallAniNew(aniStan, hero, false, 1.0f, 0, -1);
        // Stays false until the hero is in one of the three falls, so the check repeats each frame
        // and the ending clip is then started once.
        overGame = hero == StatusHero::fallA || hero == StatusHero::fallB || hero == StatusHero::fallC;
    }

    if (Modules::distanceEnemy != oldDistanceEnemy && Modules::distanceEnemy != 0) {
        oldDistanceEnemy = Modules::distanceEnemy;
        StartGlide();
    }

    const float dt = engine::Time().deltaTime;
    if (mesMoveNearFar) {
        glm::vec3 p = self.position();
        p = MoveTowards(p, {p.x, p.y, pointFinalMove}, speedMove * dt);
        self.SetPosition(p);
        // Gliding from z -8 to -3 with sign 1, the product is 2 at -5 and 0 at -3, where the glide
        // ends.
        if ((pointFinalMove - p.z) * static_cast<float>(sightCheckMove) <= 0) {
            mesMoveNearFar = false;
            if (oldDistanceEnemy == 2) HideMesh();
        }
    }

    glm::vec3 p = self.position();
    // The share of the gap closed this frame: 0.4 at a frame time of 0.02. The cap at 1 keeps a
    // long frame from overshooting the target.
    const float t = std::min(1.0f, 20.0f * dt);
    p.x += (pointNewEnemy.x - p.x) * t;
    p.y += (pointNewEnemy.y - p.y) * t;
    self.SetPosition(p);

    if (mesRunAniNow != mesRunAniOld && status == StatusGame::play) {
        PlayStateClip(mesRunAniNow);
        mesRunAniOld = mesRunAniNow;
    }
    // Restarts the state's clip when it has run out while the state lasts. A finished fall is left
    // as it is, and so is the ending clip once the run is over.
    if (status != StatusGame::over && mesRunAniNow != StatusHero::fall && aniEnemy && !aniEnemy->isPlaying())
        PlayStateClip(mesRunAniNow);
}

EnemyController* FindChaser(engine::Scene& scene) {
    engine::GameObject* chaser = scene.FindWithTag("Enemy");
    return chaser ? chaser->GetComponent<EnemyController>() : nullptr;
}
