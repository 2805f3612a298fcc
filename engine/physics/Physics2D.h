#pragma once
// A small 2D physics world for user-interface panels that stack and slide under gravity:
// boxes only, dynamic or static. Units are the caller's (pick one unit per panel height or so:
// the solver is tuned for sizes between 0.1 and 10). Deterministic; main thread only.
#include <glm/vec2.hpp>

#include <compare>
#include <cstdint>
#include <memory>

namespace engine::physics {

// Same rules as BodyId: a removed body's handle never reaches a later body.
struct Body2DId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 marks the null handle
    bool valid() const { return generation != 0; }
    auto operator<=>(const Body2DId&) const = default;
};

struct Box2DDesc {
    glm::vec2 position{0};
    glm::vec2 halfExtents{0.5f};
    float angle = 0;       // radians, counter-clockwise
    bool dynamic = true;   // static boxes are floors and walls
    bool fixedRotation = false;
    float density = 1;
    float friction = 0.3f;
};

struct World2DState;

class PhysicsWorld2D {
public:
    explicit PhysicsWorld2D(const glm::vec2& gravity = {0, -9.81f});
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    void SetGravity(const glm::vec2& gravity);
    // One step of dt seconds; a dt that is not a positive finite number is refused.
    void Step(float dt);

    // Returns the null handle (with a warning) for a size that is not positive and finite.
    Body2DId AddBox(const Box2DDesc& desc);
    void RemoveBody(Body2DId body);
    bool Exists(Body2DId body) const;

    // Bad handles log a warning; getters then return zero.
    glm::vec2 Position(Body2DId body) const;
    float Angle(Body2DId body) const;
    void SetPosition(Body2DId body, const glm::vec2& position);
    glm::vec2 LinearVelocity(Body2DId body) const;
    void SetLinearVelocity(Body2DId body, const glm::vec2& velocity);
    // A force through the box's centre, acting during the next Step.
    void ApplyForce(Body2DId body, const glm::vec2& force);
    void SetFixedRotation(Body2DId body, bool fixed);

private:
    std::unique_ptr<World2DState> state_;
};

} // namespace engine::physics
