#pragma once
// Components: the game's behaviour, attached to scene objects. The scene calls the entry
// points below; a component overrides only the ones it needs (the scene notices which, so an
// empty entry point costs nothing per frame).
//
// Order of calls for one component: Awake and OnEnable when it is added to an active object,
// Start before its first Update or FixedUpdate, then every physics step FixedUpdate, every
// frame Update and LateUpdate; OnDisable and OnDestroy when it goes.
#include <glm/vec3.hpp>
#include "engine/scene/Params.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/NamedMethods.h"
#include "engine/scene/Routine.h"

namespace engine {

class GameObject;
class Scene;
struct PhysicsPartRef;

// One contact between two colliders, as seen from the receiving component's side:
// `other` is the collider of the other object.
struct ContactPoint {
    glm::vec3 point{0};   // world position
    glm::vec3 normal{0};  // world normal, pointing from the other collider towards this one
};
struct Collision {
    GameObject* self = nullptr;         // this side's collider object
    GameObject* other = nullptr;        // the other side's collider object
    GameObject* otherBody = nullptr;    // the object holding the other side's body
    std::span<const ContactPoint> contacts;
};

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *object_; }
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // ---- entry points ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(GameObject& /*other*/) {}
    virtual void OnTriggerStay(GameObject& /*other*/) {}
    virtual void OnTriggerExit(GameObject& /*other*/) {}

    // Reads the component's tuning values from an object template (content files).
    // Unknown or malformed values are reported by the template loader.
    virtual void Configure(Params& /*params*/) {}

    // ---- calls by name ----
    virtual std::span<const NamedMethod> NamedMethods() const { return {}; }
    void Invoke(std::string_view method, float delaySeconds);
    void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;
    // Runs a listed method now (used by the scheduler; also handy for buttons bound by name).
    void CallNamed(std::string_view method);

    // ---- routines ----
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // A small number for the component's class, the same for every component of that class
    // (see ComponentAs).
    std::uint32_t classIndex() const { return classIndex_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool awoken_ = false;
    bool destroyed_ = false;
    bool live_ = false;  // started, enabled, not destroyed, on an active object: in the phase lists
    std::uint32_t phaseMask_ = 0;  // which per-frame entry points the class overrides
    std::uint64_t order_ = 0;      // registration order: the phase lists call in this order
    std::uint32_t classIndex_ = 0;
};

// The class index of a component class, handed out on first sight.
std::uint32_t ClassIndexOf(const std::type_info& type);

// The component as a T, or nullptr: the answer of dynamic_cast, worked out once per component
// class and then read from a table, because lookups by type run for many objects every frame
// and a failing dynamic_cast walks the class hierarchy comparing type names. Scenes live on the
// main thread, like the table.
template <typename T>
T* ComponentAs(Component* component) {
    static std::vector<std::int8_t> answers;  // by class index: 0 not known yet, 1 a T, -1 not a T
    const std::uint32_t index = component->classIndex();
    if (index >= answers.size()) answers.resize(index + 1, 0);
    std::int8_t& answer = answers[index];
    if (answer == 0) answer = dynamic_cast<T*>(component) ? 1 : -1;
    if (answer < 0) return nullptr;
    if constexpr (std::is_base_of_v<Component, std::remove_cv_t<T>>) return static_cast<T*>(component);
    else return dynamic_cast<T*>(component);
}

} // namespace engine
