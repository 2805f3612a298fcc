#include "run/CameraController.h"

#include <algorithm>
#include <cmath>

#include "core/Modules.h"
#include "engine/anim/Animator.h"
#include "engine/base/Content.h"
#include "engine/base/Log.h"
#include "engine/base/Smoothing.h"
#include "engine/base/Time.h"
#include "engine/scene/Params.h"
#include "engine/scene/Scene.h"
#include "run/HeroController.h"

namespace {

// The hero sets the smoothing time from its height while it rises in a flight; at or below
// the ground that would be zero or negative and the smoothing would diverge.
constexpr float kMinTimeFollow = 0.01f;

void ReadCameraValues(engine::Params& p, CameraController& c) {
    p.ReadOptional("timeFollow", c.timeFollow);
    p.ReadOptional("originPoint", c.originPoint);
    p.ReadOptional("originAngle", c.originAngle);
    p.ReadOptional("heightBasic", c.heightBasic);
    p.ReadOptional("heightUnder", c.heightUnder);
    p.ReadOptional("numConver", c.numConver);
    p.ReadOptional("heightMaxAllow", c.heightMaxAllow);
    p.ReadOptional("maxLagX", c.maxLagX);
    p.ReadOptional("maxLagDown", c.maxLagDown);
    if (c.maxLagX < 0) p.Fail("maxLagX", "must not be negative");
    if (c.maxLagDown < 0) p.Fail("maxLagDown", "must not be negative");
    if (!(c.numConver != 0)) p.Fail("numConver", "must not be 0");
}

// The shortest signed turn from `from` to `to`, in degrees (-180, 180].
float DeltaDegrees(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

} // namespace

CameraController* FindRunCamera(engine::Scene& scene) {
    engine::GameObject* camera = scene.FindWithTag("MainCamera");
    return camera ? camera->GetComponent<CameraController>() : nullptr;
}

void CameraController::Configure(engine::Params& params) {
    const nlohmann::json& hero = engine::content::Tuning("hero");
    if (hero.contains("camera")) {
        engine::Params tuning(hero["camera"], "tuning.json: hero.camera");
        ReadCameraValues(tuning, *this);
        if (!tuning.ok()) engine::log::Error("{}", tuning.error());
    }
    ReadCameraValues(params, *this);
}

void CameraController::Awake() {
    originTimeFollow = timeFollow;
    allowFollow = true;
}

void CameraController::OnEnable() {
    CancelInvoke();
    Invoke("CheckDoneAnimation", 0.1f);
}

void CameraController::OnDisable() { CancelInvoke(); }

std::span<const engine::NamedMethod> CameraController::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&CameraController::CheckDoneAnimation>("CheckDoneAnimation"),
        engine::Named<&CameraController::StartAllowFollow>("StartAllowFollow"),
    };
    return methods;
}

void CameraController::CallStart() {
    CancelInvoke();
    deltaPoint = glm::vec3(0);
    allowFollow = true;
    ResetPointAngle();
    timeFollow = originTimeFollow;
    Invoke("CheckDoneAnimation", 0.1f);
}

void CameraController::ResetPointAngle() {
    gameObject().SetPosition(originPoint);
    gameObject().SetEulerAngles(originAngle);
}

void CameraController::SetPointAngle(const glm::vec3& newPoint, const glm::vec3& newAngle, float timeStay,
                                     float newTimeFollow) {
    timeFollow = newTimeFollow;
    allowFollow = false;
    gameObject().SetPosition(newPoint);
    gameObject().SetEulerAngles(newAngle);
    Invoke("StartAllowFollow", timeStay);
}

void CameraController::LowerPitch(float degrees) {
    glm::vec3 angles = gameObject().eulerAngles();
    // Read back, a pitch just below 0 shows as almost 360.
    if (angles.x > 180.0f) angles.x -= 360.0f;
    angles.x = std::max(0.0f, angles.x - degrees);
    gameObject().SetEulerAngles(angles);
}

void CameraController::CheckDoneAnimation() {
    auto* animator = gameObject().GetComponent<engine::Animator>();
    if (!animator || !animator->IsInState("CameraMenuRun")) {
        Invoke("CheckDoneAnimation", 0.1f);
        return;
    }
    objectFollow = Modules::mainCharacter;
    animator->SetEnabled(false);
    deltaPoint = originPoint;
    originDeltaPoint = originPoint;
    deltaAngle = originAngle;
    mesStartFollow = true;
}

glm::vec3 CameraController::OffsetNow() const {
    glm::vec3 offset = deltaPoint;
    const auto* hero = objectFollow->GetComponent<HeroController>();
    const bool underRoof = !Modules::useJumper && !Modules::useRocket && !Modules::useCable &&
                           Modules::statusGame != StatusGame::flyScene && !(hero && hero->hideMeshBonus) &&
                           !Modules::allowUseHoverbike;
    if (!underRoof) return offset;
    const float y = objectFollow->position().y;
    const float base = y < heightBasic ? heightUnder : heightBasic;
    // With reduced motion the camera keeps its height through ordinary jumps and rolls: the
    // hero moves in the picture instead of the whole world bobbing.
    const float conver = Modules::reducedMotion == 1 ? 1.0f : numConver;
    if (y < base + heightMaxAllow) offset.y = deltaPoint.y - (y - base) / conver;
    return offset;
}

void CameraController::Update() {
    if (!mesStartFollow || !objectFollow || !allowFollow) return;
    const float dt = engine::Time().deltaTime;
    const float smoothTime = std::max(timeFollow, kMinTimeFollow);
    engine::GameObject& self = gameObject();

    const glm::vec3 target = objectFollow->position() + OffsetNow();
    glm::vec3 p = self.position();
    for (int i = 0; i < 3; ++i) p[i] = engine::SmoothDamp(p[i], target[i], velocityPoint[i], smoothTime, dt);
    // Sideways the camera never trails by more than maxLagX, whatever the smoothing time: a
    // lane change moves the picture with the hero, who stays in the middle of it.
    if (std::abs(p.x - target.x) > maxLagX) {
        p.x = target.x + std::copysign(maxLagX, p.x - target.x);
        velocityPoint.x = 0;
    }
    // Nor does it stay far above a falling object, which would drop out of the bottom of the
    // picture (a long fall back from a flight): it comes down with it.
    if (p.y - target.y > maxLagDown) {
        p.y = target.y + maxLagDown;
        velocityPoint.y = std::min(velocityPoint.y, 0.0f);
    }
    self.SetPosition(p);

    // Euler angles read back in [0, 360): damp each along the short way round, so a target of
    // 0 seen from 359.9 is a tiny turn, not a full circle.
    const glm::vec3 targetAngles = objectFollow->eulerAngles() + deltaAngle;
    glm::vec3 angles = self.eulerAngles();
    for (int i = 0; i < 3; ++i) {
        const float goal = angles[i] + DeltaDegrees(angles[i], targetAngles[i]);
        angles[i] = engine::SmoothDamp(angles[i], goal, velocityRotate[i], smoothTime, dt);
    }
    self.SetEulerAngles(angles);
}
