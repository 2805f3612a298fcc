#pragma once
// State machines for scene objects other than characters: the camera's menu-to-run move
// ("CameraMenuRun"), dialogs opening and closing on the triggers "TriOpen" and "TriClose",
// panels such as "BGEffectBonusRoadShow". A controller (content) lists states, each a short
// clip of the object's own position, scale and opacity, and transitions fired by triggers.
//
// In a template, with a controller registered by name (AnimatorLibrary.h):
//
//   { "type": "Animator", "controller": "DialogOpenClose", "unscaledTime": true,
//     "onEnter": [["Closed", "DeactiveBox"], ["Opening", "PlayAudioShow"]] }
//
// "unscaledTime" plays on real time, so the clip runs while the game is paused (time scale
// 0): the pause dialog and its countdown need that. "onEnter" pairs a state with a method
// that is called by name (see NamedMethods) each time the state is entered, on the first
// component of the animator's object, or of the nearest parent, that lists it.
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
    struct StateEvent {
        std::string state;
        std::string method;
    };

    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;
    bool unscaledTime = false;      // advance on real time instead of the game's scaled time
    std::vector<StateEvent> onEnter;

    // Jumps to a state by name and plays it from the start. False for an unknown state.
    bool Play(std::string_view state);
    // Sets a trigger; it fires the first matching transition at the next update, or waits
    // until one matches.
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    // A trigger is set and has not fired yet.
    bool HasTrigger(std::string_view trigger) const;
    bool IsInState(std::string_view state) const { return state_ == state; }
    const std::string& state() const { return state_; }
    // Time in the current state as a fraction of its length (above 1 once a state has ended).
    float normalizedTime() const;
    bool finished() const;  // the current state has played to its end and has no next state
    // The current state's opacity at this time (1 when it sets none).
    float opacity() const { return opacity_; }

    void Configure(Params& params) override;
    void Start() override;
    void Update() override;
    // Moves the state machine on by `seconds` (the frame does this with its scaled time, or
    // its real time with unscaledTime; tests call it directly).
    void Advance(float seconds);

private:
    // Enters a state `time` seconds in (the overshoot of the state that led to it).
    void Enter(const std::string& state, float time = 0);
    void CallStateEvents();
    void Apply();
    std::string state_;
    float time_ = 0;
    float opacity_ = 1;
    std::vector<std::string> triggers_;
};

} // namespace engine
