#pragma once
// The curved world. CurvedWorld is the bend controller the shaders read: while it is active
// and enabled it puts its four values into the render settings every frame, and when it goes
// the world is drawn straight again. Its bends are in thousandths: a point d metres past the
// bias moves by bend / 1000 * d * d (horizontal bend to the side, vertical bend up; negative
// drops the horizon away).
//
// CurvedController makes the world bend slowly and at random during a run. Every physics step
// in play, each of the four values (horizontal bend, vertical bend, horizontal bias, vertical
// bias, in that order) either picks a rate (a random number in its speed range times the
// world speed; the value waits this step) or moves on by its rate; a value that passes a
// bound stops at it and picks a new rate at the next step. With the player's curved-world
// setting off the controller switches its object off, which puts the world straight.
#include <glm/vec2.hpp>

#include <cstdint>

#include "engine/base/Random.h"
#include "engine/scene/Component.h"

class CurvedWorld : public engine::Component {
public:
    glm::vec2 bend{0};  // x horizontal, y vertical; thousandths per square metre
    glm::vec2 bias{0};  // metres from the camera where each bend begins

    void Configure(engine::Params& p) override;
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void OnDisable() override;
    void Apply() const;  // puts the values into the render settings now
};

class CurvedController : public engine::Component {
public:
    float maxXBend = 0, minXBend = 0, maxXBias = 0, minXBias = 0;
    float maxYBend = 0, minYBend = 0, maxYBias = 0, minYBias = 0;
    glm::vec2 speedXBend{-0.01f, 0.01f}, speedYBend{-0.01f, 0.01f};
    glm::vec2 speedXBias{-0.01f, 0.01f}, speedYBias{-0.01f, 0.01f};
    bool mesRunXBend = false, mesRunYBend = false, mesRunXBias = false, mesRunYBias = false;
    float valueXBend = 0, valueYBend = 0, valueXBias = 0, valueYBias = 0;
    std::uint32_t seed = 7;  // its own generator: the drift never touches the game's sequence

    void Configure(engine::Params& p) override;
    void Start() override;
    void FixedUpdate() override;
    CurvedWorld* controller() const { return curved_; }

private:
    CurvedWorld* curved_ = nullptr;
    engine::Random random_;
};
