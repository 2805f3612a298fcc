#pragma once
// The run's panel columns as 2D physics: on a container of panels (the timer panels, the item
// buttons), each child that joins is a box body standing on the container's floor (local
// y = 0) or on the panel below it, its x kept where it was put. Every physics step the world
// moves on and each panel's local y follows its body, so when a panel leaves its column the
// ones above drop into the gap.
#include <glm/vec2.hpp>

#include <memory>
#include <vector>

#include "engine/physics/Physics2D.h"
#include "engine/scene/Component.h"

class ItemPanelStack : public engine::Component {
public:
    float gravity = 2400;     // reference pixels per second², downwards
    float pushSpeed = 360;    // reference pixels per second: the start of a drop after a push

    ItemPanelStack();
    ~ItemPanelStack() override;

    void Configure(engine::Params& params) override;
    void FixedUpdate() override;

    // The stack of a container, made on first use.
    static ItemPanelStack& Of(engine::GameObject& container);
    // A child of the container takes part from its current local position; heightPixels is
    // its height in the column. Joining again replaces its body.
    void Join(engine::GameObject& panel, float heightPixels);
    // The panel's body leaves the column (its object stays where it is).
    void Leave(const engine::GameObject& panel);
    // Sends the panel down at once, instead of letting gravity start its drop.
    void Push(const engine::GameObject& panel);
    bool Has(const engine::GameObject& panel) const;

private:
    struct Member {
        engine::GameObject* object;
        engine::physics::Body2DId body;
        float halfHeight;  // world units
    };
    // Bodies of children that went (destroyed, re-parented) leave the world.
    void DropGoneMembers();
    Member* Find(const engine::GameObject& panel);

    std::unique_ptr<engine::physics::PhysicsWorld2D> world_;
    engine::physics::Body2DId floor_;
    std::vector<Member> members_;
};
