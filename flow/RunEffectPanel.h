#pragma once
// A full-screen curtain that hides scene changes. With startOpen it lifts at its first frame
// ("TriOpen") and is destroyed timeRun seconds later; CallClose lowers it ("TriClose"), as the
// loading screen does before the game scene loads. Its Animator plays the "ScreenCurtain"
// controller below.
//
// In a template: { "type": "RunEffectPanel", "startOpen": false, "timeRun": 1.1 }.
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"

class RunEffectPanel : public engine::Component {
public:
    bool startOpen = true;
    float timeRun = 1.1f;

    void Configure(engine::Params& params) override;
    void Start() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    void CallClose();
    void DestroyMe();
};

// "ScreenCurtain": clear at first; "TriOpen" fades from covering to clear, "TriClose" from
// clear to covering (a second each), and it stays where it ends.
std::shared_ptr<const engine::AnimatorController> ScreenCurtain();
