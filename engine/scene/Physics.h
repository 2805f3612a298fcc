#pragma once
// Physics as scene components. A Rigidbody makes its object one body of the physics world;
// every Collider on the object or below it is a part of that body (the nearest Rigidbody
// above a collider owns it), so a whole track segment with its barriers and coins slides as
// one body. A collider with no Rigidbody above it gets a static body of its own.
//
// The PhysicsBridge runs each step: objects moved since the last step are pushed to the
// world (kinematic bodies are placed, colliders that moved on their body are re-placed),
// the world steps, dynamic bodies' poses are written back, and the contact and trigger
// events go to the components of the objects involved.
#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;
class Scene;
class Collider;

// Its settings go through setters, so a change after the body exists reaches the world.
class Rigidbody : public Component {
public:
    void Configure(Params& p) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool isKinematic() const { return isKinematic_; }
    bool useGravity() const { return useGravity_; }
    void SetKinematic(bool kinematic);
    void SetUseGravity(bool use);
    void SetFreezeRotation(bool freeze);
    void SetMass(float mass);
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    void AddVelocityChange(const glm::vec3& dv);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    physics::BodyId body() const { return body_; }

private:
    friend class PhysicsBridge;
    friend class Collider;
    physics::PhysicsWorld* world() const;
    physics::BodyId body_;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool freezeRotation_ = false;
    float mass_ = 1;
};

// Shape settings go through setters too, so a change re-places the part.
class Collider : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    // The collider's box in the world.
    physics::Aabb bounds() const;
    physics::PartId part() const { return part_; }
    // The object whose body holds this collider.
    GameObject* bodyObject() const { return bodyObject_; }

protected:
    // The shape in the collider object's own units (before its world scale).
    virtual physics::Shape LocalShape() const = 0;
    void ReadCommon(Params& p);
    void ShapeChanged();

private:
    friend class PhysicsBridge;
    friend class Rigidbody;
    physics::PhysicsWorld* world() const;
    void Attach();
    void Detach();
    void Place();  // puts the part where the object now is on its body
    physics::PartId part_;
    physics::BodyId ownBody_;  // when no Rigidbody holds the collider
    GameObject* bodyObject_ = nullptr;
    bool isTrigger_ = false;
    glm::vec3 center_{0};
};

class BoxCollider : public Collider {
public:
    void Configure(Params& p) override;
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size);

protected:
    physics::Shape LocalShape() const override;

private:
    glm::vec3 size_{1};
};

class SphereCollider : public Collider {
public:
    void Configure(Params& p) override;
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    physics::Shape LocalShape() const override;

private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    void Configure(Params& p) override;
    float radius() const { return radius_; }
    float height() const { return height_; }  // tip to tip, along the object's y axis
    void SetRadius(float radius);
    void SetHeight(float height);

protected:
    physics::Shape LocalShape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
};

// A hit of a ray cast, in scene terms.
struct RaycastHit {
    GameObject* collider = nullptr;  // the object of the collider that was hit
    GameObject* body = nullptr;      // the object holding its body
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
};

// A Rigidbody or a Collider: what GameObject::physicsBelow() counts.
bool IsPhysicsComponent(Component* c);

class PhysicsBridge {
public:
    explicit PhysicsBridge(Scene& scene);
    ~PhysicsBridge();
    physics::PhysicsWorld& world() { return world_; }

    // One physics step: push moved objects, simulate, write back, deliver contacts.
    void Step(float dt);

    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      std::uint32_t layerMask = physics::kAllLayers, bool hitTriggers = false) const;
    // Objects of the colliders touching the sphere, in a fixed order.
    std::vector<GameObject*> OverlapSphere(const glm::vec3& center, float radius,
                                           std::uint32_t layerMask = physics::kAllLayers) const;

private:
    friend class Rigidbody;
    friend class Collider;
    void PushChanges();
    void PushSubtree(GameObject& object, bool isRoot);
    void WriteBack();
    void Deliver();

    Scene& scene_;
    physics::PhysicsWorld world_;
    std::vector<Rigidbody*> dynamicBodies_;
    std::vector<physics::PartId> removedParts_;  // since the last step: their events are stale
};

// Lets templates name "Rigidbody", "BoxCollider", "SphereCollider" and "CapsuleCollider".
void RegisterPhysicsComponents();

} // namespace engine
