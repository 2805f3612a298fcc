#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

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
    return *(before->*field) + (*(after->*field) - *(before->*field)) * f;
}

} // namespace

const AnimatorStateData* AnimatorController::Find(std::string_view state) const {
    for (const AnimatorStateData& s : states)
        if (s.name == state) return &s;
    return nullptr;
}

void Animator::Start() {
    if (state_.empty() && controller && !controller->initial.empty()) Enter(controller->initial);
}

bool Animator::Play(std::string_view state) {
    if (!controller || !controller->Find(state)) return false;
    Enter(std::string(state));
    return true;
}

void Animator::SetTrigger(std::string_view trigger) {
    if (std::find(triggers_.begin(), triggers_.end(), trigger) == triggers_.end()) triggers_.emplace_back(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) {
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), trigger), triggers_.end());
}

float Animator::normalizedTime() const {
    const AnimatorStateData* s = controller ? controller->Find(state_) : nullptr;
    if (!s || s->length <= 0) return 1;
    return time_ / s->length;
}

bool Animator::finished() const {
    const AnimatorStateData* s = controller ? controller->Find(state_) : nullptr;
    return !s || (!s->loop && s->next.empty() && time_ >= s->length);
}

void Animator::Update() { Advance(Time().deltaTime); }

void Animator::Advance(float seconds) {
    if (!controller) return;
    // A waiting trigger fires the first transition that leaves the current state.
    for (auto it = triggers_.begin(); it != triggers_.end(); ++it) {
        const auto transition = std::find_if(controller->transitions.begin(), controller->transitions.end(),
                                             [&](const AnimatorTransition& t) {
                                                 return t.trigger == *it && (t.from.empty() || t.from == state_);
                                             });
        if (transition != controller->transitions.end()) {
            triggers_.erase(it);
            Enter(transition->to);
            break;
        }
    }
    const AnimatorStateData* s = controller->Find(state_);
    if (!s) return;
    time_ += seconds * speed;
    if (s->length > 0 && time_ >= s->length) {
        if (s->loop) time_ = std::fmod(time_, s->length);
        else if (!s->next.empty()) {
            Enter(s->next);
            return;
        }
    }
    Apply();
}

void Animator::Enter(const std::string& state) {
    state_ = state;
    time_ = 0;
    Apply();
}

void Animator::Apply() {
    const AnimatorStateData* s = controller ? controller->Find(state_) : nullptr;
    if (!s) return;
    const float t = std::min(time_, s->length);
    GameObject& o = gameObject();
    if (auto p = Sample(s->keys, t, &AnimatorKey::position)) o.SetLocalPosition(*p);
    if (auto r = Sample(s->keys, t, &AnimatorKey::rotation)) o.SetLocalEulerAngles(*r);
    if (auto sc = Sample(s->keys, t, &AnimatorKey::scale)) o.SetLocalScale(*sc);
    opacity_ = Sample(s->keys, t, &AnimatorKey::opacity).value_or(1.0f);
}

} // namespace engine
