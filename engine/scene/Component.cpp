/*
 * Connects a component to its Scene, which keeps the timers and routines; the members here mostly
 * pass the component along with the request. CallNamed closes the circle by finding a method in
 * the class's own NamedMethods list. All this goes through object_, which GameObject::Attach sets,
 * so a component's constructor cannot use it.
 */
#include "engine/scene/Component.h"

#include <typeindex>
#include <unordered_map>

#include "engine/scene/GameObject.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

std::uint32_t ClassIndexOf(const std::type_info& type) {
    static std::unordered_map<std::type_index, std::uint32_t> indices;
    // The size is read before the insertion, so the first class gets 0, the second 1 and so on
    // without gaps, which keeps the tables in ComponentAs short.
    return indices.try_emplace(type, static_cast<std::uint32_t>(indices.size())).first->second;
}

Scene& Component::scene() const { return object_->scene(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    // Set before the scene is told, so IsActiveAndEnabled already gives the new answer during
    // EnabledChanged.
    enabled_ = enabled;
    object_->scene().EnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && !destroyed_ && object_->activeInHierarchy(); }

void Component::Invoke(std::string_view method, float delaySeconds) {
    scene().Schedule(*this, method, delaySeconds, 0);
}

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    scene().Schedule(*this, method, delaySeconds, repeatSeconds);
}

void Component::CancelInvoke() { scene().Cancel(*this, {}, true); }
void Component::CancelInvoke(std::string_view method) { scene().Cancel(*this, method, false); }
bool Component::IsInvoking() const { return scene().HasScheduled(*this, {}, true); }
bool Component::IsInvoking(std::string_view method) const { return scene().HasScheduled(*this, method, false); }

void Component::CallNamed(std::string_view method) {
    for (const NamedMethod& m : NamedMethods())
        if (m.name == method) return m.call(*this);
    // A class that does not override NamedMethods has an empty list, so every name ends here.
    log::Fatal(fmt::format("no method named '{}' on object '{}'", method, object_->name()));
}

RoutineId Component::StartRoutine(Routine routine) { return scene().Start(*this, routine.Release()); }
void Component::StopRoutine(RoutineId id) { scene().Stop(id); }
void Component::StopAllRoutines() { scene().StopRoutinesOf(*this); }

} // namespace engine
