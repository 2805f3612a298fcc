#pragma once
// State machines for scene objects other than characters: the camera's menu-to-run move
// ("CameraMenuRun"), dialogs opening and closing on the triggers "TriOpen" and "TriClose",
// panels such as "BGEffectBonusRoadShow". A controller (content) lists states, each a short
// clip of the object's own position, scale and opacity, and transitions fired by triggers.
#include <glm/vec3.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

struct AnimatorKey {
    float time = 0;
    std::optional<glm::vec3> position;  // local position
    std::optional<glm::vec3> rotation;  // local Euler degrees
    std::optional<glm::vec3> scale;
    std::optional<float> opacity;
};

struct AnimatorStateData {
    std::string name;
    float length = 0;       // seconds; 0 = holds at once
    bool loop = false;
    std::string next;       // state entered when this one ends (empty: stay)
    std::vector<AnimatorKey> keys;
};

struct AnimatorTransition {
    std::string from;       // empty: from any state
    std::string trigger;
    std::string to;
};

struct AnimatorController {
    std::string name;
    std::string initial;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransition> transitions;
    const AnimatorStateData* Find(std::string_view state) const;
};

class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;

    // Jumps to a state by name and plays it from the start. False for an unknown state.
    bool Play(std::string_view state);
    // Sets a trigger; it fires the first matching transition at the next update, or waits
    // until one matches.
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsInState(std::string_view state) const { return state_ == state; }
    const std::string& state() const { return state_; }
    // Time in the current state as a fraction of its length (above 1 once a state has ended).
    float normalizedTime() const;
    bool finished() const;  // the current state has played to its end and has no next state
    // The current state's opacity at this time (1 when it sets none).
    float opacity() const { return opacity_; }

    void Start() override;
    void Update() override;
    // Moves the state machine on by `seconds` (the frame does this with its scaled time;
    // tests call it directly).
    void Advance(float seconds);

private:
    void Enter(const std::string& state);
    void Apply();
    std::string state_;
    float time_ = 0;
    float opacity_ = 1;
    std::vector<std::string> triggers_;
};

} // namespace engine
