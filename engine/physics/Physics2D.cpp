/*
 * Wraps one Box2D world behind slot-and-generation handles, so callers never hold a Box2D pointer.
 * AddBox checks its description, creates the body and files it in a slot; the other body calls
 * look the handle up first and do nothing, or return zero, when it is stale. Changes go straight
 * to the Box2D body, and Step is the only call that advances time.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "engine/base/Log.h"

namespace engine::physics {

// Box2D's recommended solver effort for stacks that settle within a few steps.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// The slot table beside the world. bodies and generations grow together and share an index;
// freeSlots lists the entries whose body is gone.
struct World2DState {
    explicit World2DState(const glm::vec2& gravity) : world(b2Vec2(gravity.x, gravity.y)) {}

    b2World world;
    std::vector<b2Body*> bodies;  // indexed by Body2DId::slot; null when free
    std::vector<std::uint32_t> generations;
    std::vector<std::uint32_t> freeSlots;

    // The range test must come before generations is indexed. RemoveBody raises the generation at
    // once, so an old handle fails here even while its slot is still empty.
    b2Body* Find(Body2DId id, const char* call) const {
        if (id.valid() && id.slot < bodies.size() && generations[id.slot] == id.generation) return bodies[id.slot];
        log::Warn("physics 2D: {} on unknown body {}:{}", call, id.slot, id.generation);
        return nullptr;
    }
};

namespace {

bool IsFinite(const glm::vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
b2Vec2 ToBox2D(const glm::vec2& v) { return {v.x, v.y}; }
glm::vec2 FromBox2D(const b2Vec2& v) { return {v.x, v.y}; }

} // namespace

PhysicsWorld2D::PhysicsWorld2D(const glm::vec2& gravity) : state_(std::make_unique<World2DState>(gravity)) {}
PhysicsWorld2D::~PhysicsWorld2D() = default;

void PhysicsWorld2D::SetGravity(const glm::vec2& gravity) {
    // A vector that is not finite is dropped without a warning and the previous gravity stays.
    if (IsFinite(gravity)) state_->world.SetGravity(ToBox2D(gravity));
}

void PhysicsWorld2D::Step(float dt) {
    // Written as a negated "greater than" so that NaN, which fails every comparison, is refused as
    // well.
    if (!(std::isfinite(dt) && dt > 0)) {
        log::Warn("physics 2D: step of {} s refused", dt);
        return;
    }
    state_->world.Step(dt, kVelocityIterations, kPositionIterations);
}

Body2DId PhysicsWorld2D::AddBox(const Box2DDesc& desc) {
    const bool sized = IsFinite(desc.halfExtents) && desc.halfExtents.x > 0 && desc.halfExtents.y > 0;
    // All checks come before CreateBody, so a refused box leaves the world and the slot table as
    // they were. Static boxes need a positive density too.
    if (!sized || !IsFinite(desc.position) || !std::isfinite(desc.angle) || !(desc.density > 0)) {
        log::Warn("physics 2D: box refused (size, position, angle or density not usable)");
        return {};
    }
    b2BodyDef def;
    def.type = desc.dynamic ? b2_dynamicBody : b2_staticBody;
    def.position = ToBox2D(desc.position);
    def.angle = desc.angle;
    def.fixedRotation = desc.fixedRotation;
    b2Body* body = state_->world.CreateBody(&def);
    b2PolygonShape box;
    // SetAsBox takes half sizes: halfExtents of 0.5 by 0.5 give a box of 1 by 1.
    box.SetAsBox(desc.halfExtents.x, desc.halfExtents.y);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = desc.density;
    fixture.friction = desc.friction;
    // CreateFixture clones the shape, so the local polygon may go out of scope.
    body->CreateFixture(&fixture);

    World2DState& state = *state_;
    std::uint32_t slot;
    // The slot freed last is used first. If the body with handle 2:1 was removed, the next box
    // gets 2:2.
    if (state.freeSlots.empty()) {
        slot = static_cast<std::uint32_t>(state.bodies.size());
        state.bodies.push_back(nullptr);
        // Generations start at 1 because 0 marks the null handle.
        state.generations.push_back(1);
    } else {
        slot = state.freeSlots.back();
        state.freeSlots.pop_back();
    }
    state.bodies[slot] = body;
    return {slot, state.generations[slot]};
}

void PhysicsWorld2D::RemoveBody(Body2DId id) {
    World2DState& state = *state_;
    b2Body* body = state.Find(id, "RemoveBody");
    if (!body) return;
    state.world.DestroyBody(body);  // wakes the bodies that rested on it
    state.bodies[id.slot] = nullptr;
    std::uint32_t& generation = state.generations[id.slot];
    // After 0xFFFFFFFF the count wraps to 1, skipping the null value 0.
    generation = generation + 1 == 0 ? 1 : generation + 1;
    state.freeSlots.push_back(id.slot);
}

// Makes the same test as Find but logs nothing, since asking about a removed body is a normal
// question here.
bool PhysicsWorld2D::Exists(Body2DId id) const {
    return id.valid() && id.slot < state_->bodies.size() && state_->generations[id.slot] == id.generation;
}

glm::vec2 PhysicsWorld2D::Position(Body2DId id) const {
    b2Body* body = state_->Find(id, "Position");
    return body ? FromBox2D(body->GetPosition()) : glm::vec2(0);
}

float PhysicsWorld2D::Angle(Body2DId id) const {
    b2Body* body = state_->Find(id, "Angle");
    return body ? body->GetAngle() : 0;
}

void PhysicsWorld2D::SetPosition(Body2DId id, const glm::vec2& position) {
    b2Body* body = state_->Find(id, "SetPosition");
    // The current angle is passed back in because SetTransform sets both at once.
    if (body && IsFinite(position)) body->SetTransform(ToBox2D(position), body->GetAngle());
}

glm::vec2 PhysicsWorld2D::LinearVelocity(Body2DId id) const {
    b2Body* body = state_->Find(id, "LinearVelocity");
    return body ? FromBox2D(body->GetLinearVelocity()) : glm::vec2(0);
}

void PhysicsWorld2D::SetLinearVelocity(Body2DId id, const glm::vec2& velocity) {
    b2Body* body = state_->Find(id, "SetLinearVelocity");
    if (body && IsFinite(velocity)) body->SetLinearVelocity(ToBox2D(velocity));
}

void PhysicsWorld2D::ApplyForce(Body2DId id, const glm::vec2& force) {
    b2Body* body = state_->Find(id, "ApplyForce");
    // The last argument wakes a sleeping body; without it Box2D would ignore the force.
    if (body && IsFinite(force)) body->ApplyForceToCenter(ToBox2D(force), true);
}

void PhysicsWorld2D::SetFixedRotation(Body2DId id, bool fixed) {
    // Box2D also clears the spin and recomputes the mass data here.
    if (b2Body* body = state_->Find(id, "SetFixedRotation")) body->SetFixedRotation(fixed);
}

} // namespace engine::physics
