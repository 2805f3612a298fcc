/*
 * Runs a state machine that writes the current state's keyed values to the object. Advance first
 * lets a waiting trigger change the state, then moves the time on and wraps it, holds the end pose
 * or goes to the next state. Start, Play and Advance change state through Enter, which poses the
 * object before it calls the onEnter methods. Those methods may call back into the animator, so
 * code after an Enter must not count on still being in the state it asked for.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorLibrary.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"

namespace engine {
namespace {

// Blends one field between the last key at or before the time and the first key after it, passing
// over keys that do not set the field. The keys must be in time order. Outside the keyed range the
// nearest key's value holds. Two keys at the same time make a jump: once it is reached, the later
// one in the list counts.
template <typename T>
std::optional<T> Sample(const std::vector<AnimatorKey>& keys, float time, std::optional<T> AnimatorKey::*field) {
    const AnimatorKey* before = nullptr;
    const AnimatorKey* after = nullptr;
    for (const AnimatorKey& k : keys) {
        if (!(k.*field)) continue;
        if (k.time <= time) before = &k;
        else if (!after) after = &k;
    }
    if (!before && !after) return std::nullopt;
    if (!before) return *(after->*field);
    if (!after || after->time <= before->time) return *(before->*field);
    const float f = (time - before->time) / (after->time - before->time);
    // Keys of 1 at time 0 and 5 at time 2 give 2 at time 0.5. Euler angles go through the same
    // sum, so a turn from 350 to 10 degrees passes 180, not 0.
    return *(before->*field) + (*(after->*field) - *(before->*field)) * f;
}

// Real frame times are not capped by the loop; a stalled frame must not skip a whole clip.
constexpr float kLongestUnscaledStep = 1.0f / 3.0f;

Component* ReceiverOf(const GameObject& object, std::string_view method) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (const auto& c : o->components())
            for (const NamedMethod& m : c->NamedMethods())
                if (m.name == method) return c.get();
    return nullptr;
}

} // namespace

const AnimatorStateData* AnimatorController::Find(std::string_view state) const {
    for (const AnimatorStateData& s : states)
        if (s.name == state) return &s;
    return nullptr;
}

void Animator::Configure(Params& p) {
    std::string name;
    p.ReadOptional("controller", name);
    if (!name.empty()) {
        controller = FindAnimatorController(name);
        if (!controller) p.Fail("controller", "names no registered animator controller");
    }
    p.ReadOptional("speed", speed);
    p.ReadOptional("unscaledTime", unscaledTime);
    std::vector<std::vector<std::string>> pairs;
    p.ReadOptional("onEnter", pairs);
    for (const auto& pair : pairs) {
        if (pair.size() != 2) {
            p.Fail("onEnter", "needs pairs of [state, method]");
            return;
        }
        // The controller is read before the pairs so that state names can be checked here; without
        // one they go unchecked.
        if (controller && !controller->Find(pair[0])) {
            p.Fail("onEnter", "names a state the controller does not have");
            return;
        }
        onEnter.push_back({pair[0], pair[1]});
    }
}

void Animator::Start() {
    for (const StateEvent& e : onEnter)
        if (!ReceiverOf(gameObject(), e.method))
            log::Error("animator on '{}': no component on it or its parents lists the method '{}'", gameObject().name(),
                       e.method);
    // A Play before Start has already set state_, and that state is kept.
    if (state_.empty() && controller && !controller->initial.empty()) Enter(controller->initial);
}

bool Animator::Play(std::string_view state) {
    if (!controller || !controller->Find(state)) return false;
    Enter(std::string(state));
    return true;
}

void Animator::SetTrigger(std::string_view trigger) {
    // Setting a waiting trigger again stores nothing new. The order of this list is the order in
    // which Advance tries the triggers.
    if (std::find(triggers_.begin(), triggers_.end(), trigger) == triggers_.end()) triggers_.emplace_back(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) {
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), trigger), triggers_.end());
}

bool Animator::HasTrigger(std::string_view trigger) const {
    return std::find(triggers_.begin(), triggers_.end(), trigger) != triggers_.end();
}

float Animator::normalizedTime() const {
    const AnimatorStateData* s = controller ? controller->Find(state_) : nullptr;
    // No known state, or one without a length, counts as played through; this also avoids dividing
    // by zero.
    if (!s || s->length <= 0) return 1;
    return time_ / s->length;
}

bool Animator::finished() const {
    const AnimatorStateData* s = controller ? controller->Find(state_) : nullptr;
    // A state of length 0 with no next state is finished at once, while one that loops or has a
    // next state is never reported finished.
    return !s || (!s->loop && s->next.empty() && time_ >= s->length);
}

void Animator::Update() {
    Advance(unscaledTime ? std::min(Time().unscaledDeltaTime, kLongestUnscaledStep) : Time().deltaTime);
}

void Animator::Advance(float seconds) {
    if (!controller) return;
    // A waiting trigger fires the first transition that leaves the current state.
    for (auto it = triggers_.begin(); it != triggers_.end(); ++it) {
        const auto transition = std::find_if(controller->transitions.begin(), controller->transitions.end(),
                                             [&](const AnimatorTransition& t) {
                                                 return t.trigger == *it && (t.from.empty() || t.from == state_);
                                             });
        if (transition != controller->transitions.end()) {
            // Erased before Enter, because a method called there may set or reset triggers and so
            // invalidate the iterator. The loop then ends, so one call fires at most one trigger.
            triggers_.erase(it);
            Enter(transition->to);
            break;
        }
    }
    // Looked up again because the state may just have changed; the new one also gets this step's
    // seconds.
    const AnimatorStateData* s = controller->Find(state_);
    if (!s) return;
    time_ += seconds * speed;
    if (s->length > 0 && time_ >= s->length) {
        if (s->loop) time_ = std::fmod(time_, s->length);
        else if (!s->next.empty()) {
            // With length 1 and time 1.2 the next state starts 0.2 seconds in. Enter has posed the
            // object already, and s may no longer be the current state, hence the return.
            Enter(s->next, time_ - s->length);
            return;
        }
    }
    Apply();
}

void Animator::Enter(const std::string& state, float time) {
    state_ = state;
    const AnimatorStateData* s = controller ? controller->Find(state_) : nullptr;
    // The cap means a long step follows at most one next link; time beyond the new state's length
    // is dropped.
    time_ = s ? std::min(time, s->length) : 0;
    Apply();
    CallStateEvents();
}

void Animator::CallStateEvents() {
    if (onEnter.empty()) return;
    // Copied first: a method may deactivate or destroy this object, or enter another state.
    const std::string entered = state_;
    // If a method enters another state, that state's events run first, nested in this call, and
    // then the rest of this list goes on.
    for (const StateEvent& e : std::vector<StateEvent>(onEnter)) {
        if (e.state != entered) continue;
        if (Component* receiver = ReceiverOf(gameObject(), e.method)) receiver->CallNamed(e.method);
    }
}

void Animator::Apply() {
    const AnimatorStateData* s = controller ? controller->Find(state_) : nullptr;
    if (!s) return;
    const float t = std::min(time_, s->length);
    GameObject& o = gameObject();
    // A field that has no keys leaves the object's value as it was, perhaps as the previous state
    // set it; opacity goes back to 1 instead.
    if (auto p = Sample(s->keys, t, &AnimatorKey::position)) o.SetLocalPosition(*p);
    if (auto r = Sample(s->keys, t, &AnimatorKey::rotation)) o.SetLocalEulerAngles(*r);
    if (auto sc = Sample(s->keys, t, &AnimatorKey::scale)) o.SetLocalScale(*sc);
    opacity_ = Sample(s->keys, t, &AnimatorKey::opacity).value_or(1.0f);
}

} // namespace engine
