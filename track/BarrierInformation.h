#pragma once
// What an obstacle is, for the hero's contact handling: one description per obstacle
// collider. Plain data set by the obstacle's template; the hero reads it when it touches the
// collider and the hoverboard's clearing reads it to find what to hide.
#include <string>

#include "engine/scene/Component.h"

// How a contact with the obstacle is read.
enum class TypeBarrier : int {
    normal = 0,      // from above a landing, centred in front a crash, from the side a bump
    alwaysFall = 1,  // every contact is head-on
    neverFall = 2,   // can be run onto (train roofs after a ramp)
    slowSpeed = 3,   // every contact is a stumble
};

// The crash a head-on contact causes.
enum class TypeFalling : int { front = 0, back = 1, backScene = 2, policeCatch = 3 };

class BarrierInformation : public engine::Component {
public:
    bool supportSkis = false;  // the hoverboard rides along this obstacle's side
    TypeBarrier typeBarrier = TypeBarrier::normal;
    TypeFalling typeFalling = TypeFalling::back;
    bool isWallLeft = false;   // front and landing contacts read as a bump on the hero's left
    bool isWallRight = false;
    bool neverDestroy = false; // never cleared, and counts as ground for the hero's probe
    // What is reset and hidden when the obstacle is cleared; its own object when the template
    // names none ("parentBarrier": "..", a path as FindByPath reads it).
    engine::GameObject* parentBarrier = nullptr;

    void Configure(engine::Params& params) override;
    void Awake() override;

private:
    std::string parentPath_;
};
