/*
 * Helpers that give a character's clip player its clips, start one of them, and step a point
 * towards a goal. The clips made here carry only a name and a length, taken from the two lists
 * that ReadClipList has checked.
 */
#include "run/CharacterClips.h"

#include <glm/geometric.hpp>

#include <memory>

#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"

void ReadClipList(engine::Params& params, std::vector<std::string>& names, std::vector<float>& lengths) {
    params.ReadOptional("clipNames", names);
    params.ReadOptional("clipLengths", lengths);
    if (names.size() != lengths.size()) {
        params.Fail("clipLengths", "does not give one length per clip name");
        return;
    }
    // The negated comparison also catches NaN, which a test for length <= 0 would let through.
    for (float length : lengths)
        if (!(length > 0)) params.Fail("clipLengths", "holds a length that is not positive");
}

bool StartClip(engine::Animation* animation, const std::string& clip, float speed, bool loop) {
    engine::AnimationState* state = animation && !clip.empty() ? animation->State(clip) : nullptr;
    if (!state) return false;
    state->speed = speed;
    // Rewinding makes a clip that was stopped midway, or is still running, start again from its
    // beginning.
    state->time = 0;
    state->loop = loop;
    animation->Play(clip);
    return true;
}

glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    // The last step returns the goal itself, so callers can test for arrival exactly. With maxStep
    // 3, a goal 10 away is approached by 3 and a goal 2 away is reached.
    return length <= maxStep || length == 0 ? to : from + d / length * maxStep;
}

engine::Animation& AnimationWithClips(engine::GameObject& object, const std::vector<std::string>& names,
                                      const std::vector<float>& lengths) {
    engine::Animation* animation = object.GetComponent<engine::Animation>();
    if (!animation) animation = object.AddComponent<engine::Animation>();
    for (std::size_t i = 0; i < names.size() && i < lengths.size(); ++i) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = names[i];
        clip->length = lengths[i];
        animation->AddClip(std::move(clip));
    }
    return *animation;
}
