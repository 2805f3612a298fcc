#pragma once
// Clip playback on a character: play a clip by name with a speed and a wrap mode, ask
// whether it plays and how long it is, cross-fade between clips. Clips are shared data
// (content); the pose they give each bone is sampled by the renderer's skinning.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {

// Keyframes of one bone: times in seconds, with a local rotation and offset at each.
struct BoneTrack {
    std::string bone;
    std::vector<float> times;
    std::vector<glm::quat> rotations;
    std::vector<glm::vec3> offsets;  // added to the bone's rest position
};

struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<BoneTrack> tracks;
};

// The playing state of one clip on one character.
struct AnimationState {
    std::shared_ptr<const AnimationClip> clip;
    float time = 0;
    float speed = 1;
    bool loop = false;
    float weight = 0;        // blend weight, 0..1
    float fadeRate = 0;      // weight change per second during a cross-fade
    bool playing = false;    // set by the Animation only (it keeps a list of the playing ones)
    float length() const { return clip ? clip->length : 0; }
    float normalizedTime() const { return length() > 0 ? time / length() : 0; }
};

class Animation : public Component {
public:
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    bool HasClip(std::string_view name) const;
    // The state of a clip, to set its speed or wrap mode; nullptr for an unknown name.
    AnimationState* State(std::string_view name);
    const AnimationState* State(std::string_view name) const;

    // Starts a clip from its beginning and stops the others. False for an unknown clip.
    bool Play(std::string_view name);
    // Starts a clip and fades the others out over `seconds`.
    bool CrossFade(std::string_view name, float seconds = 0.3f);
    void Stop();
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;
    float ClipLength(std::string_view name) const;
    // The clip that most recently started.
    const std::string& current() const { return current_; }
    const std::map<std::string, AnimationState, std::less<>>& states() const { return states_; }

    void Update() override;
    // Moves every playing clip on by `seconds` (the frame does this with its scaled time).
    void Advance(float seconds);

private:
    void StartPlaying(AnimationState& state);
    std::map<std::string, AnimationState, std::less<>> states_;
    // The states that play: a frame moves only these on (a character has dozens of clips).
    std::vector<AnimationState*> playing_;
    std::string current_;
};

} // namespace engine
