#pragma once
// Components that dress the world: the fog and far city fading
// while the hero rises on a balloon, blinking fence lights, the turning sky and spinning
// decorations, and effects that keep facing the way the screen's shape asks.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>

#include "engine/base/Random.h"
#include "engine/scene/Component.h"

namespace engine::render {
class MeshRenderer;
}

// On the run camera, switched on for a balloon flight: every physics step in flight, fog
// start and end shrink with the hero's height (t = height / maxHeight: origin * (1 - t), not
// below their minimums) and the far city fades (its opacity 1 - t). Its colours stay the
// scene look's. ResetValue puts fog and city back.
class ChangeHeightFog : public engine::Component {
public:
    float maxHeight = 100;
    glm::vec2 fogOrigin{40, 160};    // fog start and end
    glm::vec2 fogMinValue{5, 30};    // their lowest values
    glm::vec4 colorOrigin{1, 1, 1, 1};  // the far city's opacity (alpha) when reset

    void Configure(engine::Params& p) override;
    void FixedUpdate() override;
    void ResetValue();
};

// Fence lights cycling red, green, yellow, red... (red, green, red... without a yellow), each
// after a random time in timeChange, by tinting the object's mesh.
class ChangeLightFence : public engine::Component {
public:
    glm::vec4 lightRed{1, 0.2f, 0.15f, 1};
    glm::vec4 lightGreen{0.25f, 1, 0.35f, 1};
    std::optional<glm::vec4> lightYellow;
    glm::vec2 timeChange{0.5f, 1.5f};
    bool lightRedNow = true;
    bool lightYellowNow = false;
    std::uint32_t seed = 11;

    void Configure(engine::Params& p) override;
    void Start() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;
    void UpdateNewLight();

private:
    void Show(const glm::vec4& colour);
    engine::render::MeshRenderer* drawer_ = nullptr;
    engine::Random random_;
};

// Turns the sky: its rotation = time since start * speed degrees, while effects are on
// (effects level at most 1); at the lowest level it keeps its last rotation.
class RotateSkyBox : public engine::Component {
public:
    float speed = 1;
    void Configure(engine::Params& p) override;
    void Update() override;
};

// Turns its object about its own z axis by speedRotate degrees a second, every physics step.
class RotateQuads : public engine::Component {
public:
    float speedRotate = 100;
    void Configure(engine::Params& p) override;
    void FixedUpdate() override;
};

// The same turning, only between StartRotate and StopRotate (a list entry of the characters
// page while it is selected); StopRotate puts the object back at originAngle.
class RotateZModels : public engine::Component {
public:
    float speedRotate = 100;
    bool startStatus = false;
    glm::vec3 originAngle{0};  // Euler degrees
    void Configure(engine::Params& p) override;
    void FixedUpdate() override;
    void StartRotate() { startStatus = true; }
    void StopRotate();
};

// Keeps an effect heading as the screen's shape asks: (0, a, 0) with
// a = (-120 - numChange) + numChange * (width / height, whole) * 1.6666666, within -135..-110.
class RotateParticleSpeed : public engine::Component {
public:
    float numChange = 15;
    void Configure(engine::Params& p) override;
    void Update() override;
};
