/*
 * Runs a small private physics world beside the scene and copies its results back. Join turns a
 * panel's pixel position into a body, FixedUpdate steps the world and writes each body's height to
 * its panel, and Leave or a vanished child removes the body again. Pixels are divided by
 * kPixelsPerUnit on the way in and multiplied by it on the way out; members_ ties each panel to
 * its body.
 */
#include "ui/ItemPanelStack.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"

namespace {

// Four world units to a 60-pixel row: sizes the solver handles well, and a contact skin of
// well under a pixel between stacked panels.
constexpr float kPixelsPerUnit = 15;
// Columns stand far apart in x, so a half width well under the gap keeps them from touching.
constexpr float kHalfWidth = 1.5f;

} // namespace

ItemPanelStack::ItemPanelStack() : world_(std::make_unique<engine::physics::PhysicsWorld2D>()) {
    world_->SetGravity({0, -gravity / kPixelsPerUnit});
    // The box's centre lies half a unit below zero, so its top face is exactly y = 0.
    floor_ = world_->AddBox({.position = {0, -0.5f}, .halfExtents = {1000, 0.5f}, .dynamic = false});
}

ItemPanelStack::~ItemPanelStack() = default;

void ItemPanelStack::Configure(engine::Params& params) {
    params.ReadOptional("gravity", gravity);
    params.ReadOptional("pushSpeed", pushSpeed);
    if (!(gravity > 0)) params.Fail("gravity", "must be greater than 0");
    // The constructor set the default gravity before the parameters were read, so the world has to
    // be given the new value.
    world_->SetGravity({0, -gravity / kPixelsPerUnit});
}

ItemPanelStack& ItemPanelStack::Of(engine::GameObject& container) {
    if (auto* stack = container.GetComponent<ItemPanelStack>()) return *stack;
    return *container.AddComponent<ItemPanelStack>();
}

ItemPanelStack::Member* ItemPanelStack::Find(const engine::GameObject& panel) {
    auto it = std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.object == &panel; });
    return it == members_.end() ? nullptr : &*it;
}

bool ItemPanelStack::Has(const engine::GameObject& panel) const {
    return std::any_of(members_.begin(), members_.end(), [&](const Member& m) { return m.object == &panel; });
}

void ItemPanelStack::Join(engine::GameObject& panel, float heightPixels) {
    // Without this, a panel joining twice would have two bodies in the same place pushing each
    // other apart.
    Leave(panel);
    const float halfHeight = std::max(heightPixels, 1.0f) / kPixelsPerUnit * 0.5f;
    const glm::vec3 at = panel.localPosition();
    // A body's position is its centre, while the panel's local y is its bottom edge: a 60-pixel
    // panel at y = 120 has half height 2 and its centre at 8 + 2 = 10.
    const engine::physics::Body2DId body = world_->AddBox({.position = {at.x / kPixelsPerUnit, at.y / kPixelsPerUnit + halfHeight},
                                                           .halfExtents = {kHalfWidth, halfHeight},
                                                           .fixedRotation = true,
                                                           .friction = 0});
    if (body.valid()) members_.push_back({&panel, body, halfHeight});
}

void ItemPanelStack::Leave(const engine::GameObject& panel) {
    if (Member* member = Find(panel)) {
        world_->RemoveBody(member->body);
        members_.erase(members_.begin() + (member - members_.data()));
    }
}

void ItemPanelStack::Push(const engine::GameObject& panel) {
    if (Member* member = Find(panel)) world_->SetLinearVelocity(member->body, {0, -pushSpeed / kPixelsPerUnit});
}

void ItemPanelStack::DropGoneMembers() {
    // Only pointers met among the live children are ever followed: a member whose object
    // went is recognised by its absence.
    const auto& children = gameObject().children();
    std::erase_if(members_, [&](const Member& member) {
        const bool live = std::any_of(children.begin(), children.end(), [&](const engine::GameObject* child) {
            return child == member.object && !child->IsDestroyed();
        });
        // A body left behind would go on holding up the panels above an empty place.
        if (!live) world_->RemoveBody(member.body);
        return !live;
    });
}

void ItemPanelStack::FixedUpdate() {
    DropGoneMembers();
    if (members_.empty()) return;
    world_->Step(engine::Time().fixedDeltaTime);
    for (const Member& member : members_) {
        engine::GameObject* panel = member.object;
        const glm::vec3 at = panel->localPosition();
        const float y = (world_->Position(member.body).y - member.halfHeight) * kPixelsPerUnit;
        // Panels at rest are not written to, and x and z keep whatever the panel has now.
        if (y != at.y) panel->SetLocalPosition({at.x, y, at.z});
    }
}
