/*
 * Moves and frees coroutine frames, and lets one routine await another: the awaited one is handed
 * to the current owner, and the outer one polls until it has ended.
 */
#include "engine/scene/Routine.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace engine {

void Routine::promise_type::unhandled_exception() { log::Fatal("a routine threw an exception"); }

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::await_suspend(std::coroutine_handle<promise_type> outer) {
    Component* owner = CurrentRoutineOwner();
    if (!owner) log::Fatal("a routine awaited another routine outside the scene");
    // The inner routine runs to its first wait before this returns. Even if it ends there, the
    // outer one resumes in a later frame.
    const RoutineId inner = owner->StartRoutine(std::move(*this));
    Scene* scene = &owner->scene();
    outer.promise().wait = RoutineWait{RoutineWait::Kind::Condition, 0,
                                       [scene, inner] { return !scene->IsRunning(inner); }};
}

namespace detail {
double ScaledNow() { return Time().time; }
double RealNow() { return Time().unscaledTime; }
} // namespace detail

} // namespace engine
