#pragma once
// A screen button's press on the start-up screens: a pointer pressed and released inside the
// button's rectangle calls a method by name on the first component of this object or an
// object above it that lists it (see NamedMethods). The rectangle is in reference pixels of
// the 480 x 800 screen, from the bottom left, scaled to the real screen. Nothing happens
// while the object is hidden or its Button is not interactable.
//
// In a template: { "type": "TapButton", "centre": [240, 200], "size": [300, 80],
// "call": "SceneAccepted" }.
#include <glm/vec2.hpp>

#include <string>

#include "engine/scene/Component.h"

class TapButton : public engine::Component {
public:
    glm::vec2 centre{240, 400};
    glm::vec2 size{200, 80};
    std::string call;

    void Configure(engine::Params& params) override;
    void Start() override;
    void Update() override;

private:
    bool Contains(glm::vec2 screenPosition) const;
    engine::Component* target_ = nullptr;
    bool pressedInside_ = false;
};
