/*
 * Small independent components that change the look of the world as it runs: fog that closes in as
 * the hero climbs, lights that switch on a random timer, a turning sky, spinning objects and an
 * angle fitted to the screen. Fog and sky write the shared Settings(), while the others change
 * their own object or its MeshRenderer. ChangeLightFence keeps itself going, as each change
 * schedules the next.
 */
#include "engine/render/world/WorldDressing.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/device/Device.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/world/WorldInputs.h"
#include "engine/scene/GameObject.h"

namespace engine::render {
namespace {

void TurnAboutZ(GameObject& object, float degrees) {
    // Multiplying on the right turns the object about its own z axis; on the left it would turn
    // about the parent's.
    object.SetLocalRotation(object.localRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}

} // namespace

void ChangeHeightFog::Configure(Params& p) {
    p.ReadOptional("maxHeight", maxHeight);
    p.ReadOptional("fogOrigin", fogOrigin);
    p.ReadOptional("fogMinValue", fogMinValue);
    ReadColor(p, "colorOrigin", colorOrigin);
    // Written as a negation so that NaN fails too; FixedUpdate divides by this value.
    if (!(maxHeight > 0)) p.Fail("maxHeight", "is not above 0");
}

void ChangeHeightFog::FixedUpdate() {
    const WorldInputs world = World();
    if (!world.hero || world.phase != WorldPhase::Fly) return;
    // With maxHeight 40 and fogOrigin.x 20, a hero at height 10 gives t = 0.25 and fogStart 15,
    // unless fogMinValue.x is larger. Above maxHeight, 1 - t is negative and the backdrop's alpha
    // stays at 0.
    const float t = world.hero->position().y / maxHeight;
    RenderSettings& s = Settings();
    s.fogStart = std::max(fogOrigin.x * (1 - t), fogMinValue.x);
    s.fogEnd = std::max(fogOrigin.y * (1 - t), fogMinValue.y);
    s.backdropColor.a = std::max(1 - t, 0.0f);
}

// Leaving Fly does not undo the fog: FixedUpdate merely stops writing, so the flight's last values
// stay until they are put back, as here.
void ChangeHeightFog::ResetValue() {
    RenderSettings& s = Settings();
    s.fogStart = fogOrigin.x;
    s.fogEnd = fogOrigin.y;
    s.backdropColor.a = colorOrigin.a;
}

void ChangeLightFence::Configure(Params& p) {
    ReadColor(p, "lightRed", lightRed);
    ReadColor(p, "lightGreen", lightGreen);
    if (p.Has("lightYellow")) {
        glm::vec4 yellow{1};
        ReadColor(p, "lightYellow", yellow);
        lightYellow = yellow;
    }
    p.ReadOptional("timeChange", timeChange);
    int seedValue = static_cast<int>(seed);
    p.ReadOptional("seed", seedValue);
    seed = static_cast<std::uint32_t>(seedValue);
    if (!(timeChange.x >= 0 && timeChange.y >= timeChange.x)) p.Fail("timeChange", "is not a range of seconds");
}

std::span<const NamedMethod> ChangeLightFence::NamedMethods() const {
    // The scheduler finds the method by this string, so it must match the one given to Invoke
    // below.
    static const NamedMethod methods[] = {Named<&ChangeLightFence::UpdateNewLight>("UpdateNewLight")};
    return methods;
}

void ChangeLightFence::Start() {
    random_.Seed(seed);
    drawer_ = gameObject().GetComponent<MeshRenderer>();
    lightRedNow = true;
    lightYellowNow = false;
    Show(lightRed);
    Invoke("UpdateNewLight", random_.Range(timeChange.x, timeChange.y));
}

void ChangeLightFence::UpdateNewLight() {
    // The cycle is red, green, yellow if there is one, then red again. lightYellowNow keeps yellow
    // from following itself; it stays true through red until the next green clears both flags.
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

void RotateSkyBox::Configure(Params& p) { p.ReadOptional("speed", speed); }

void RotateSkyBox::Update() {
    // The angle comes from the total time and is not added up, so uneven frames leave no error.
    // Above effects level 1 the sky keeps its last angle.
    if (World().effectsLevel <= 1) Settings().skyRotation = static_cast<float>(Time().time) * speed;
}

void RotateQuads::Configure(Params& p) { p.ReadOptional("speedRotate", speedRotate); }

void RotateQuads::FixedUpdate() { TurnAboutZ(gameObject(), speedRotate * Time().fixedDeltaTime); }

void RotateZModels::Configure(Params& p) {
    p.ReadOptional("speedRotate", speedRotate);
    p.ReadOptional("startStatus", startStatus);
    p.ReadOptional("originAngle", originAngle);
}

void RotateZModels::FixedUpdate() {
    if (startStatus) TurnAboutZ(gameObject(), speedRotate * Time().fixedDeltaTime);
}

void RotateZModels::StopRotate() {
    // Without this the next physics step would turn the object away from originAngle again.
    startStatus = false;
    gameObject().SetLocalEulerAngles(originAngle);
}

void RotateParticleSpeed::Configure(Params& p) { p.ReadOptional("numChange", numChange); }

void RotateParticleSpeed::Update() {
    const device::ScreenSize screen = device::Screen();
    const int shape = screen.height > 0 ? screen.width / screen.height : 0;
    const float a = (-120 - numChange) + numChange * static_cast<float>(shape) * 1.6666666f;
    gameObject().SetEulerAngles({0, std::clamp(a, -135.0f, -110.0f), 0});
}

} // namespace engine::render
