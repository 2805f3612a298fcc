#pragma once
// Turns the pointer on the run's touch surface into hero commands: a drag past the swipe
// threshold is one swipe (left, right, up, down; |dx| = |dy| counts as vertical), a second
// press within 0.25 s and 10 reference pixels of the first is a double tap (a hoverboard).
// One press gives at most one swipe. Thresholds are reference pixels of the 480 × 800 screen,
// scaled to the real one, and shifted by the sensitivity setting. It is the full-screen touch
// surface of the main page's run layer; presses on the layer's buttons are left to them.
#include <glm/vec2.hpp>

#include <string>

#include "core/ModulesTypes.h"
#include "engine/scene/Component.h"

class SwipeInput : public engine::Component {
public:
    SwipeThresholds thresholds{50, 50, 50, 50};  // the editor values are the origin ones
    glm::vec2 startPos{0};
    glm::vec2 oldTap{-1000, -1000};  // (-1000, -1000): no press may start a double tap
    bool firstSwipe = false;         // pressed, not yet swiped
    std::string oldSwipe;            // last direction since the pointer was released

    void Configure(engine::Params& params) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    // The three events of the touch surface, at the pointer position in screen pixels.
    void InputButtonDown(glm::vec2 position);
    void InputButtonStay(glm::vec2 position);
    void InputButtonUp();
    void ResetDoubleTap() { oldTap = {-1000, -1000}; }

private:
    bool pressOnWidget_ = false;  // the press in progress began on a widget
};
