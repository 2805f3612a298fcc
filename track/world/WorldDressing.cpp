/*
 * Small components that animate the scenery: fog that closes in as the hero climbs, fence lights
 * on a random timer, and objects that turn. Fog and sky write to the shared render settings, while
 * the others change their own object or its renderer.
 */
#include "track/world/WorldDressing.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "core/Modules.h"
#include "engine/base/Time.h"
#include "engine/device/Device.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"

namespace {

// The turn is multiplied on the right, so it goes about the object's own z axis, whichever way the
// object faces.
void TurnAboutZ(engine::GameObject& object, float degrees) {
    object.SetLocalRotation(object.localRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}

} // namespace

void ChangeHeightFog::Configure(engine::Params& p) {
    p.ReadOptional("maxHeight", maxHeight);
    p.ReadOptional("fogOrigin", fogOrigin);
    p.ReadOptional("fogMinValue", fogMinValue);
    engine::render::ReadColor(p, "colorOrigin", colorOrigin);
    if (!(maxHeight > 0)) p.Fail("maxHeight", "is not above 0");
}

void ChangeHeightFog::FixedUpdate() {
    const engine::GameObject* hero = Modules::mainCharacter;
    if (!hero || Modules::statusGame != StatusGame::flyScene) return;
    // With maxHeight 20, fogOrigin.x 40 and fogMinValue.x 15, a height of 10 gives a fogStart of
    // 20. At 15 the formula gives 10, so the minimum of 15 holds.
    const float t = hero->position().y / maxHeight;
    engine::render::RenderSettings& s = engine::render::Settings();
    s.fogStart = std::max(fogOrigin.x * (1 - t), fogMinValue.x);
    s.fogEnd = std::max(fogOrigin.y * (1 - t), fogMinValue.y);
    s.backdropColor.a = std::max(1 - t, 0.0f);
}

// FixedUpdate stops writing when the flight ends and leaves its last values in the settings, so
// this call is what undoes them.
void ChangeHeightFog::ResetValue() {
    engine::render::RenderSettings& s = engine::render::Settings();
    s.fogStart = fogOrigin.x;
    s.fogEnd = fogOrigin.y;
    s.backdropColor.a = colorOrigin.a;
}

void ChangeLightFence::Configure(engine::Params& p) {
    engine::render::ReadColor(p, "lightRed", lightRed);
    engine::render::ReadColor(p, "lightGreen", lightGreen);
    // lightYellow stays as it was unless the key is present, and UpdateNewLight leaves yellow out
    // of the cycle when it is unset.
    if (p.Has("lightYellow")) {
        glm::vec4 yellow{1};
        engine::render::ReadColor(p, "lightYellow", yellow);
        lightYellow = yellow;
    }
    p.ReadOptional("timeChange", timeChange);
    int seedValue = static_cast<int>(seed);
    p.ReadOptional("seed", seedValue);
    seed = static_cast<std::uint32_t>(seedValue);
    if (!(timeChange.x >= 0 && timeChange.y >= timeChange.x)) p.Fail("timeChange", "is not a range of seconds");
}

std::span<const engine::NamedMethod> ChangeLightFence::NamedMethods() const {
    // This text must match the name passed to Invoke in Start and UpdateNewLight.
    static const engine::NamedMethod methods[] = {engine::Named<&ChangeLightFence::UpdateNewLight>("UpdateNewLight")};
    return methods;
}

void ChangeLightFence::Start() {
    random_.Seed(seed);
    drawer_ = gameObject().GetComponent<engine::render::MeshRenderer>();
    lightRedNow = true;
    lightYellowNow = false;
    Show(lightRed);
    Invoke("UpdateNewLight", random_.Range(timeChange.x, timeChange.y));
}

// Goes red, green, yellow, red, or just red, green, red without a yellow. After green both flags
// are false, and lightYellowNow then tells whether yellow has had its turn. Each call schedules
// the next one with a fresh random wait.
void ChangeLightFence::UpdateNewLight() {
    if (lightRedNow) {
        Show(lightGreen);
        lightRedNow = lightYellowNow = false;
    } else if (lightYellow && !lightYellowNow) {
        Show(*lightYellow);
        lightYellowNow = true;
    } else {
        Show(lightRed);
        lightRedNow = true;
    }
    Invoke("UpdateNewLight", random_.Range(timeChange.x, timeChange.y));
}

void ChangeLightFence::Show(const glm::vec4& colour) {
    if (drawer_) drawer_->color = colour;
}

void RotateSkyBox::Configure(engine::Params& p) { p.ReadOptional("speed", speed); }

void RotateSkyBox::Update() {
    // The angle comes from the total time and is not added up step by step, so a skipped frame
    // causes no drift. Above 1 the sky keeps its last angle.
    if (Modules::reducedEffect <= 1) engine::render::Settings().skyRotation = static_cast<float>(engine::Time().time) * speed;
}

void RotateQuads::Configure(engine::Params& p) { p.ReadOptional("speedRotate", speedRotate); }

void RotateQuads::FixedUpdate() { TurnAboutZ(gameObject(), speedRotate * engine::Time().fixedDeltaTime); }

void RotateZModels::Configure(engine::Params& p) {
    p.ReadOptional("speedRotate", speedRotate);
    p.ReadOptional("startStatus", startStatus);
    p.ReadOptional("originAngle", originAngle);
}

void RotateZModels::FixedUpdate() {
    if (startStatus) TurnAboutZ(gameObject(), speedRotate * engine::Time().fixedDeltaTime);
}

// Clearing startStatus keeps the next physics step from turning the object away from originAngle
// again.
void RotateZModels::StopRotate() {
    startStatus = false;
    gameObject().SetLocalEulerAngles(originAngle);
}

void RotateParticleSpeed::Configure(engine::Params& p) { p.ReadOptional("numChange", numChange); }

void RotateParticleSpeed::Update() {
    const engine::device::ScreenSize screen = engine::device::Screen();
    // A height of 0 would divide by zero, so the shape counts as 0 then; with numChange 6 the
    // angle becomes -126, inside the clamp.
    const int shape = screen.height > 0 ? screen.width / screen.height : 0;
    const float a = (-120 - numChange) + numChange * static_cast<float>(shape) * 1.6666666f;
    gameObject().SetEulerAngles({0, std::clamp(a, -135.0f, -110.0f), 0});
}
