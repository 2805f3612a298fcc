/*
 * Keeps one state per clip name and moves the playing ones on in time and blend weight. playing_
 * points into states_, which works because a std::map does not move its entries when others are
 * added. A state's playing flag and its place in playing_ must agree whenever Advance is not
 * running, so code that starts or stops a clip has to update both. Play switches at once, while
 * CrossFade sets rates that Advance turns into weights.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Time.h"

namespace engine {

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    AnimationState state;
    state.loop = clip->loop;
    state.clip = std::move(clip);
    const std::string name = state.clip->name;
    AnimationState& kept = states_[name];
    // The new state starts out not playing, so its pointer must leave the list; otherwise a
    // CrossFade to it could list it twice and move it on twice a frame.
    std::erase(playing_, &kept);
    kept = std::move(state);
}

void Animation::StartPlaying(AnimationState& state) {
    if (!state.playing) playing_.push_back(&state);
    state.playing = true;
}

bool Animation::HasClip(std::string_view name) const { return states_.find(name) != states_.end(); }

AnimationState* Animation::State(std::string_view name) {
    const auto it = states_.find(name);
    return it == states_.end() ? nullptr : &it->second;
}

const AnimationState* Animation::State(std::string_view name) const {
    const auto it = states_.find(name);
    return it == states_.end() ? nullptr : &it->second;
}

bool Animation::Play(std::string_view name) {
    AnimationState* target = State(name);
    if (!target) return false;
    for (auto& [_, s] : states_) {
        s.playing = false;
        s.weight = 0;
        s.fadeRate = 0;
    }
    playing_.clear();
    StartPlaying(*target);
    target->time = 0;
    target->weight = 1;
    current_ = std::string(name);
    return true;
}

bool Animation::CrossFade(std::string_view name, float seconds) {
    AnimationState* target = State(name);
    if (!target) return false;
    if (seconds <= 0) return Play(name);
    for (auto& [key, s] : states_)
        if (&s != target) s.fadeRate = -1.0f / seconds;
    // A clip that is still fading out starts again from 0 but keeps its present weight, so the
    // blend does not jump.
    if (!target->playing || current_ != name) target->time = 0;
    StartPlaying(*target);
    // Over 0.3 seconds the rate is about 3.33 a second, so a target that began at 0 weighs 0.5
    // after 0.15 seconds.
    target->fadeRate = 1.0f / seconds;
    current_ = std::string(name);
    return true;
}

void Animation::Stop() {
    for (auto& [_, s] : states_) {
        s.playing = false;
        s.weight = 0;
    }
    playing_.clear();
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = State(name);
    return s && s->playing;
}

bool Animation::isPlaying() const { return !playing_.empty(); }

float Animation::ClipLength(std::string_view name) const {
    const AnimationState* s = State(name);
    return s ? s->length() : 0;
}

void Animation::Update() { Advance(Time().deltaTime); }

void Animation::Advance(float seconds) {
    // Each state moves on by itself: the order they are taken in changes nothing.
    for (AnimationState* state : playing_) {
        AnimationState& s = *state;
        s.time += seconds * s.speed;
        s.weight = std::clamp(s.weight + s.fadeRate * seconds, 0.0f, 1.0f);
        if (s.fadeRate < 0 && s.weight <= 0) {
            s.playing = false;
            continue;
        }
        const float length = s.length();
        // A clip without a length neither wraps nor ends by itself.
        if (length <= 0) continue;
        // With length 2, a time of 2.2 becomes 0.2. Under a negative speed a looping clip stops at
        // 0 rather than wrapping to its end.
        if (s.loop) s.time = std::fmod(std::max(0.0f, s.time), length);
        else if (s.time >= length) {
            s.time = length;
            s.playing = false;  // a clip that plays once ends at its length
        }
    }
    // Left until after the loop, since erasing inside it would invalidate the iteration.
    std::erase_if(playing_, [](const AnimationState* s) { return !s->playing; });
}

} // namespace engine
