#pragma once
// The run camera, on the scene's main camera object (tag "MainCamera") next to the animator
// that moves it in the menu and through the play transition. Once that animator reaches
// "CameraMenuRun" the controller switches it off and follows an object, normally the hero:
// each frame it smooth-damps towards the object's position plus an offset and its angles plus
// an angle offset. The smoothing time timeFollow is the knob the rest of the run turns: the
// hero makes the camera lag in jumps and flights and snap in a crash, the bonus road parks it.
// Under a roof the camera rises less than the hero, so it stays below the ceiling.
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

class CameraController : public engine::Component {
public:
    // ---- tuning: the "camera" entry of the "hero" tuning section, then the object's own ----
    float timeFollow = 0.25f;
    glm::vec3 originPoint{0};  // the camera's reset position, and the run offset
    glm::vec3 originAngle{0};  // its reset Euler angles, and the run angle offset (degrees)
    float heightBasic = -1.0f;
    float heightUnder = -20.7f;  // base height while the followed object is below heightBasic
    float numConver = 2.5f;      // the camera rises by 1 - 1/numConver of the hero's rise
    float heightMaxAllow = 15.0f;
    float maxLagX = 0.4f;        // the farthest the camera trails the followed object sideways
    float maxLagDown = 2.5f;     // the farthest it stays above its place while the object falls

    // ---- state ----
    float originTimeFollow = 0.25f;
    glm::vec3 originDeltaPoint{0};
    glm::vec3 deltaPoint{0};
    glm::vec3 deltaAngle{0};
    bool mesStartFollow = false;  // the animator reached "CameraMenuRun"; never cleared
    glm::vec3 velocityPoint{0}, velocityRotate{0};
    engine::GameObject* objectFollow = nullptr;
    bool allowFollow = true;

    void Configure(engine::Params& params) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    // A new run from the menu: offsets, pose and smoothing time back, polling restarted.
    void CallStart();
    void ResetTimeFollow() { timeFollow = originTimeFollow; }
    void ResetDeltaPoint() { deltaPoint = originDeltaPoint; }
    void UpdateDeltaPoint(const glm::vec3& addMore) { deltaPoint += addMore; }
    void SetObjectFollow(engine::GameObject* object) { objectFollow = object; }
    void ResetPointAngle();
    // Parks the camera at a fixed pose for timeStay seconds (the bonus road's overview).
    void SetPointAngle(const glm::vec3& newPoint, const glm::vec3& newAngle, float timeStay, float newTimeFollow);
    // Lowers the camera's pitch by `degrees`, not below 0 (the hero, rising in a flight).
    void LowerPitch(float degrees);

    // Scheduled by name.
    void StartAllowFollow() { allowFollow = true; }
    void CheckDoneAnimation();

private:
    // The offset for this frame: deltaPoint, lowered under a roof.
    glm::vec3 OffsetNow() const;
};

// The run camera of the scene (the first object tagged "MainCamera" that carries one), or nullptr.
CameraController* FindRunCamera(engine::Scene& scene);

// Critically damped smoothing (no overshoot) of one value towards a target; `velocity` is
// kept between calls. A larger smoothTime approaches more slowly.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
