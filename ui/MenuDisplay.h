#pragma once
// Small display rules of the main page.
//
// CheckActiveMain, on the main page's root: the track's segment pool is shown while the page
// is and hidden with it, so pages drawn over other scenery (the shop, the heroes) do not draw
// the track behind them.
//
// CallAniRandom, on a menu decoration with an Animator: fires `nameTrigger` at random moments,
// each delay drawn uniformly from `timeRandom` seconds, but only while its object, its parent
// and the main page are all shown. The delays come from a generator of its own, seeded from
// its object's name, so decorations never change the run the game's seed gives.
// In a template: { "type": "CallAniRandom", "nameTrigger": "TriPlay", "timeRandom": [1, 5] }.
#include <string>

#include <glm/vec2.hpp>

#include "engine/base/Random.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
}

class CheckActiveMain : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

class CallAniRandom : public engine::Component {
public:
    engine::Animator* myAnimator = nullptr;  // default: the object's own
    std::string nameTrigger = "TriPlay";
    glm::vec2 timeRandom{1, 5};

    void Configure(engine::Params& p) override;
    void Start() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;
    void PlayAnimation();

private:
    void ScheduleNext();
    engine::Random random_;
};
