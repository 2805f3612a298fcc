/*
 * Keeps the tree of scene objects and works out world transforms on demand. A move stamps its
 * object with a new number from one global clock; localToWorld compares the highest stamp between
 * the object and its root with that of the cached matrix, so descendants cost nothing until they
 * are read. Activity goes the other way: it is pushed down the tree at once, and the Scene is told
 * of each change. The Scene also holds the list of roots and hears of new components, tags and
 * changed objects.
 */
#include "engine/scene/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>
#include <cstring>

#include "engine/scene/Physics.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Shared by all objects and only ever raised, so stamps of different objects can be compared and
// the latest move has the highest.
std::uint64_t gTransformClock = 1;

// z, then x, then y (roll, pitch, yaw), in degrees.
glm::quat QuatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

float WrapDegrees(float d) {
    // fmod keeps the sign, so -390 becomes -30 here and 330 below.
    d = std::fmod(d, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
    // Inverse of QuatFromEuler: R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(q);
    float x, y, z;
    // Rounding can push the sine just past 1, where asin would give NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    x = std::asin(sinX);
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Close to x = 90 or -90 degrees, y and z turn about the same axis and only their
        // combination can be recovered. It all goes into y: angles of 90, 50, 20 come back as 90,
        // 30, 0, the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

} // namespace

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}
GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !destroyed_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        scene_->ActiveChanged(*this, now);
    }
    // Runs even when this object did not change, and passes the field instead of now, so a switch
    // made during ActiveChanged reaches the children too. Parents are reported before their
    // children.
    for (GameObject* child : children_) child->UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a loop
    // World values have to be taken while the old parent is still in place; afterwards they would
    // be measured under the new one.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    auto& oldSiblings = parent_ ? parent_->children_ : scene_->roots_;
    oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), this), oldSiblings.end());
    // physicsBelow_ covers this object and its whole subtree, so the old ancestors lose that count
    // and the new ones gain it. The two calls must stand on either side of the change of parent_.
    if (parent_) parent_->CountPhysicsAbove(-physicsBelow_);
    parent_ = parent;
    if (parent_) parent_->CountPhysicsAbove(physicsBelow_);
    (parent_ ? parent_->children_ : scene_->roots_).push_back(this);
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1);
        BeforeMove();
        // Divided axis by axis: a world scale of 6 under a parent of scale 2 becomes a local 3.
        localScale_ = worldScale / parentScale;
    }
    // Needed even when the local values stay the same. The fresh stamp is higher than any in the
    // new chain, so the matrix cached under the old parent cannot pass as current.
    MarkMoved();
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        // Only direct children are compared at each step, and the first live match is followed
        // without turning back: if two children are called Arm, "Arm/Hand" looks in the first
        // alone.
        for (GameObject* child : at->children_)
            if (child->name_ == part && !child->destroyed_) { next = child; break; }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this object and gives nullptr, unlike FindByPath, which returns
    // its starting object.
    return const_cast<GameObject*>(at == this ? nullptr : at);
}

GameObject* GameObject::FindDescendant(std::string_view name) const {
    // Depth first: a match deep below an earlier child is found before a later child of that name.
    // Destroyed children are skipped with everything below them.
    for (GameObject* child : children_) {
        if (child->destroyed_) continue;
        if (child->name_ == name) return child;
        if (GameObject* found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

int GameObject::siblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void GameObject::MarkMoved() {
    ownVersion_ = ++gTransformClock;
    NoteChanged();
}

void GameObject::NoteStepMove() { scene_->NoteStepMove(*this); }

void GameObject::CountPhysicsAbove(int change) {
    // Starts at this object, so its own physics components are part of its count.
    for (GameObject* o = this; o; o = o->parent_) o->physicsBelow_ += change;
}

void GameObject::NoteChanged() {
    // noted_ keeps an object from entering the list twice. Whoever empties the list has to clear
    // the flag, or later changes go unrecorded.
    if (noted_ || !scene_->trackChanges_) return;
    noted_ = true;
    scene_->changed_.push_back(this);
}

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    // The scene needs both the old and the new tag, so this comes before the move below empties
    // tag.
    scene_->Retag(*this, tag_, tag);
    tag_ = std::move(tag);
}

void GameObject::SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    // A layer does not affect the transform, so the change is noted without a new stamp and cached
    // matrices stay valid.
    NoteChanged();
}

std::uint64_t GameObject::transformVersion() const {
    std::uint64_t v = ownVersion_;
    for (const GameObject* p = parent_; p; p = p->parent_) v = std::max(v, p->ownVersion_);
    return v;
}

std::uint64_t GameObject::transformVersionBelow(const GameObject& ancestor) const {
    std::uint64_t v = ownVersion_;
    // Stops short of ancestor, so moving ancestor or anything above it leaves the result
    // unchanged. If ancestor is not in the chain, the walk reaches the root and the result equals
    // transformVersion().
    for (const GameObject* p = parent_; p && p != &ancestor; p = p->parent_) v = std::max(v, p->ownVersion_);
    return v;
}

glm::mat4 GameObject::localMatrix() const {
    if (localVersion_ == ownVersion_) return localMatrix_;
    // Scale acts first, then rotation, then translation.
    return glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
           glm::scale(glm::mat4(1), localScale_);
}

const glm::mat4& GameObject::localToWorld() const {
    // A parent's cached matrix is as new as its transform version, so bringing the parent up
    // to date first gives this object's version without walking the ancestors again.
    const glm::mat4* parentWorld = parent_ ? &parent_->localToWorld() : nullptr;
    const std::uint64_t version = parent_ ? std::max(ownVersion_, parent_->worldVersion_) : ownVersion_;
    if (version != worldVersion_) {
        if (localVersion_ != ownVersion_) {
            localMatrix_ = localMatrix();
            localVersion_ = ownVersion_;
            axesProductKept_ = false;
        }
        if (parentWorld) {
            // parent * local, column by column, summed in the order the full product sums:
            // ((p0 l0 + p1 l1) + p2 l2) + p3 l3, so the floats are the very same.
            const glm::mat4& p = *parentWorld;
            // When the parent has only shifted, its three axes are byte for byte the same and the
            // costly part of the product can be reused. A parent moving from x = 2 to x = 5 with a
            // child at local x = 1 and plain axes then needs just 1 + 5 = 6. A new local matrix
            // clears the flag above, since the kept product contains it.
            if (!axesProductKept_ || std::memcmp(parentAxes_, &p[0], sizeof parentAxes_) != 0) {
                for (int c = 0; c < 4; ++c)
                    axesProduct_[c] = p[0] * localMatrix_[c][0] + p[1] * localMatrix_[c][1] + p[2] * localMatrix_[c][2];
                std::memcpy(parentAxes_, &p[0], sizeof parentAxes_);
                axesProductKept_ = true;
            }
            for (int c = 0; c < 4; ++c) worldMatrix_[c] = axesProduct_[c] + p[3] * localMatrix_[c][3];
        } else {
            worldMatrix_ = localMatrix_;
        }
        worldVersion_ = version;
    }
    return worldMatrix_;
}

glm::vec3 GameObject::position() const { return glm::vec3(localToWorld()[3]); }

glm::quat GameObject::rotation() const {
    glm::quat r = localRotation_;
    // Built from the quaternions and not from the world matrix, whose axes also carry scale.
    for (const GameObject* p = parent_; p; p = p->parent_) r = p->localRotation_ * r;
    return r;
}

glm::vec3 GameObject::lossyScale() const {
    glm::vec3 s = localScale_;
    // A plain product per axis; skew from a turned child under an unevenly scaled parent is not
    // represented.
    for (const GameObject* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void GameObject::SetPosition(const glm::vec3& world) {
    // The parent's inverse takes the world point into the space that localPosition_ is measured
    // in; a root's local and world positions are the same.
    SetLocalPosition(parent_ ? glm::vec3(glm::inverse(parent_->localToWorld()) * glm::vec4(world, 1)) : world);
}

void GameObject::SetRotation(const glm::quat& world) {
    // Solves world = parent * local for local, so the inverse belongs on the left.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

glm::vec3 GameObject::localEulerAngles() const { return EulerFromQuat(localRotation_); }
void GameObject::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
glm::vec3 GameObject::eulerAngles() const { return EulerFromQuat(rotation()); }
void GameObject::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

glm::vec3 GameObject::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1));
}
glm::vec3 GameObject::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1));
}
// Position and scale are left out, so a direction keeps its length.
glm::vec3 GameObject::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

Component* GameObject::Attach(std::unique_ptr<Component> component, std::uint32_t phaseMask) {
    Component* c = component.get();
    c->object_ = this;
    c->phaseMask_ = phaseMask;
    // typeid on the dereferenced pointer gives the actual derived class, not Component. These
    // fields and the ownership below are settled before Register, so the scene receives a complete
    // component.
    c->classIndex_ = ClassIndexOf(typeid(*c));
    components_.push_back(std::move(component));
    if (IsPhysicsComponent(c)) CountPhysicsAbove(1);
    scene_->Register(c);
    return c;
}

void GameObject::DestroyComponent(Component* component) {
    if (!component || component->destroyed_) return;
    // Only queued, so a component may ask for its own removal while one of its methods is still
    // running.
    scene_->componentDestroyQueue_.push_back(component);
}

GameObject* FindByPath(GameObject& from, std::string_view path) {
    GameObject* at = &from;
    while (at && !path.empty()) {
        const auto slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        // Empty steps and "." stay where they are, and ".." above a root gives nullptr and ends
        // the walk. From Body, "../Head" goes to the parent and then to its child Head.
        if (step == "..") at = at->parent();
        else if (!step.empty() && step != ".") at = at->Find(step);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

} // namespace engine
