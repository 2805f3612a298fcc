// The balloon on the hero: when its rising clip ends the balloon lifts the hero to
// balloonHeight, the scenery below changes at the top, and after timeFlying seconds there the
// hero drops onto the new track, lands with the balloon left behind on the ground, and runs.
#include "core/Modules.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Scene.h"
#include "run/CameraController.h"
#include "run/CharacterClips.h"
#include "run/HeroController.h"
#include "track/TerrainController.h"
#include "track/world/WorldDressing.h"

namespace {

ChangeHeightFog* HeightFog(engine::Scene& scene) {
    engine::GameObject* camera = scene.FindWithTag("MainCamera");
    return camera ? camera->GetComponent<ChangeHeightFog>() : nullptr;
}


} // namespace

void HeroController::FlyBalloon() {
    checkFalling = false;
    ResetCameraFollow();
    speedFlying = numSpeedAct * speedBalloonFly;
    if (body_) {
        body_->SetKinematic(true);
        body_->SetUseGravity(false);
    }
    mesFlyBalloon = true;
    if (auto* fog = HeightFog(scene())) fog->SetEnabled(true);
    runTimeFlying = 0;
}

void HeroController::RunFlyBalloon() {
    const float dt = engine::Time().deltaTime;
    const glm::vec3 p = gameObject().position();
    const glm::vec3 moved = MoveTowards({p.x, p.y, 0}, {p.x, balloonHeight, 0}, speedFlying * dt);
    SetPosition(moved);
    if (moved.y < balloonHeight) {
        if (CameraController* camera = Camera()) camera->LowerPitch(70.0f * dt);
        return;
    }
    if (!isFlying) {
        if (TerrainController* track = FindTrack(scene())) track->SetNewScene(-1);
        isFlying = true;
    }
    runTimeFlying += dt;
    if (runTimeFlying >= timeFlying) SetFallBalloon();
}

void HeroController::SetFallBalloon() {
    RemoveSpeedSlow();
    checkFalling = true;
    isFlying = mesFlyBalloon = false;
    SetRigibodyNormal();
    if (CameraController* camera = Camera()) camera->ResetDeltaPoint();
}

void HeroController::BalloonLanding(engine::GameObject& ground) {
    HandleOnTerrain();
    PlayKind(TypeAniRun::balloonDown);
    // The balloon stays behind on the ground it came down on.
    if (myHotAirBalloon) myHotAirBalloon->SetParent(&ground, true);
    Invoke("DestroyBalloon", 3.0f);
    if (auto* fog = HeightFog(scene())) {
        fog->ResetValue();
        fog->SetEnabled(false);
    }
}

void HeroController::DestroyBalloon() {
    if (myHotAirBalloon) scene().Destroy(myHotAirBalloon);
    myHotAirBalloon = nullptr;
}
