#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform in a parent/child tree,
// and the components that give it behaviour. The scene owns every object; others hold plain
// pointers, valid until the object is destroyed at the end of the frame that asked for it.
//
// Axes: x across the lanes (right), y up, z forward (depth); the hero looks towards +z.
// Rotations are quaternions; Euler angles are in degrees and applied z, then x, then y.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Scene;
struct ObjectTemplate;

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Scene& scene() const { return *scene_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    static constexpr std::string_view kUntagged = "Untagged";
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    // ---- activity ----
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }
    // The template this object was made from, if any (for making more copies of it).
    const ObjectTemplate* sourceTemplate() const { return template_; }

    // ---- hierarchy ----
    GameObject* parent() const { return parent_; }
    // The top of the hierarchy this object is in (itself when it has no parent).
    GameObject& Root() {
        GameObject* top = this;
        while (top->parent_) top = top->parent_;
        return *top;
    }
    const std::vector<GameObject*>& children() const { return children_; }
    // Rigidbodies and colliders on this object and below it: a subtree without any has
    // nothing to tell the physics when it moves.
    int physicsBelow() const { return physicsBelow_; }
    // Re-parents; with keepWorld the object stays where it is in the world.
    void SetParent(GameObject* parent, bool keepWorld = true);
    // A direct child by name, or a path of names separated by "/" ("Body/Head").
    GameObject* Find(std::string_view path) const;
    // The first descendant with this name, depth first, children in order.
    GameObject* FindDescendant(std::string_view name) const;
    int siblingIndex() const;

    // ---- transform ----
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p) { BeforeMove(); localPosition_ = p; MarkMoved(); }
    void SetLocalRotation(const glm::quat& r) { BeforeMove(); localRotation_ = r; MarkMoved(); }
    void SetLocalScale(const glm::vec3& s) { BeforeMove(); localScale_ = s; MarkMoved(); }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;
    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }

    glm::mat4 localMatrix() const;  // the kept one when the object has not moved since it was kept
    const glm::mat4& localToWorld() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 forward() const { return TransformDirection({0, 0, 1}); }
    glm::vec3 up() const { return TransformDirection({0, 1, 0}); }
    glm::vec3 right() const { return TransformDirection({1, 0, 0}); }
    // Bumped whenever this object or an ancestor moves: lets caches (physics, render) skip
    // unchanged objects.
    std::uint64_t transformVersion() const;
    // The same, counting only this object and its ancestors below `ancestor` (which must be one
    // of them): whether it moved within that ancestor's space.
    std::uint64_t transformVersionBelow(const GameObject& ancestor) const;

    // ---- components ----
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    // Adds a component after letting `setup` fill its fields, before its Awake runs.
    template <typename T, typename Setup>
    T* AddComponentConfigured(Setup&& setup);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Removes a component at the end of the frame.
    void DestroyComponent(Component* component);

private:
    friend class Scene;
    explicit GameObject(Scene& scene, std::string name);
    Component* Attach(std::unique_ptr<Component> component, std::uint32_t phaseMask);
    void UpdateActiveInHierarchy(bool parentActive);
    void MarkMoved();
    // Lets the scene keep the pose before a physics step moves the object (see
    // Scene::ShowBetweenSteps); a flag test when it is not asked for.
    void BeforeMove() {
        if (recordingSteps_) NoteStepMove();
    }
    void NoteStepMove();
    static inline bool recordingSteps_ = false;
    void NoteChanged();  // tells the scene this object moved or changed layer since the last step
    void CountPhysicsAbove(int change);  // adds to physicsBelow_ here and in every ancestor
    template <typename T>
    static std::uint32_t PhaseMaskOf();

    Scene* scene_;
    std::string name_;
    std::string tag_{kUntagged};
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool buried_ = false;  // in the scene's graveyard: freed at the end of the frame
    bool noted_ = false;  // already in the scene's list of changed objects
    bool stepNoted_ = false;  // already in the scene's list of this physics step's moves
    const ObjectTemplate* template_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    int physicsBelow_ = 0;

    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    mutable glm::mat4 worldMatrix_{1};
    mutable std::uint64_t worldVersion_ = 0;  // transform version the cached matrix was built at
    std::uint64_t ownVersion_ = 1;            // bumped on each local change
    // The local matrix as of ownVersion_: children of a moving parent rebuild only the product.
    mutable glm::mat4 localMatrix_{1};
    mutable std::uint64_t localVersion_ = 0;
    // The product's sums but for their last term (the parent's translation times the local
    // matrix's bottom row), as of the parent's first three columns kept beside them: a parent
    // that only slid changes just that term.
    mutable glm::mat4 axesProduct_{0};
    mutable glm::vec4 parentAxes_[3]{};
    mutable bool axesProductKept_ = false;
};

// Which per-frame entry points a component class overrides.
enum PhaseBits : std::uint32_t { kPhaseUpdate = 1, kPhaseFixedUpdate = 2, kPhaseLateUpdate = 4 };

template <typename T>
std::uint32_t GameObject::PhaseMaskOf() {
    std::uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kPhaseUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kPhaseFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kPhaseLateUpdate;
    return mask;
}

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...), PhaseMaskOf<T>()));
}

template <typename T, typename Setup>
T* GameObject::AddComponentConfigured(Setup&& setup) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>();
    component->object_ = this;
    setup(*component);
    return static_cast<T*>(Attach(std::move(component), PhaseMaskOf<T>()));
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (GameObject* child : children_)
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* found = o->GetComponent<T>()) return found;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    auto visit = [&](auto&& self, const GameObject& o) -> void {
        if (!includeInactive && !o.activeInHierarchy_) return;
        for (const auto& c : o.components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyed_) found.push_back(t);
        for (GameObject* child : o.children_) self(self, *child);
    };
    visit(visit, *this);
    return found;
}

// The object a content path names, starting at `from`: names go down to a child, ".." goes up
// to the parent ("../Insteads/Coins", "Lights"). nullptr when a step finds nothing.
GameObject* FindByPath(GameObject& from, std::string_view path);

} // namespace engine
