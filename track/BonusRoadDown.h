#pragma once
// A trap piece of road: touched by the hero it dips, springs back and then drops away, and
// while it drops it is no ground. The piece is put back where it was authored each time the
// trap is enabled again, so a reused segment never shows a hole where a trap fell.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>

#include "engine/scene/Component.h"

class BonusRoadDown : public engine::Component {
public:
    engine::GameObject* parentTran = nullptr;  // the piece that moves ("." for the trap itself)
    glm::vec2 timeFall{0.1f, 0.5f};  // range of the pause before the drop, seconds
    float timeDownStart = 0.2f;      // dip, seconds
    float timeDownEnd = 0.4f;        // spring back, seconds
    float timeDownTrap = 2.0f;       // drop, seconds
    float speedDownStart = 16.0f;    // dip speed, units per second down
    float speedDownEnd = 8.0f;       // spring-back speed, up
    float speedDownTrap = 70.0f;     // drop speed, down
    bool statusRun = false;          // set off; stays set until enabled again
    float runStart = 0, runEnd = 0, runTrap = 0;
    bool startRunStart = false, startRunEnd = false, startRunTrap = false;
    int percentPlay = 100;           // chance that a touch by the hero sets it off

    void Configure(engine::Params& params) override;
    void Awake() override;
    // Back to idle, with the piece at its authored place.
    void OnEnable() override;
    // While idle, every contact draws once against percentPlay; a winning draw by the hero
    // sets the trap off.
    void OnCollisionEnter(const engine::Collision& collision) override;
    // The phase in progress (dip, spring back or drop) moves the piece, in any game state.
    void Update() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    // Begins the drop (scheduled by name after the spring back).
    void StartTrap();

    // True while the drop is in progress: the hero's ground test sees no ground here.
    bool GetStatusTrap() const { return startRunTrap; }

private:
    std::string parentPath_;
    glm::vec3 authoredPoint_{0};
};
