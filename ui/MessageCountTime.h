#pragma once
// The countdown that ends a pause: "Start in" over a number that counts 3, 2, 1 a second at a
// time while the game stays frozen, then the game's time runs again and the dialog closes.
// The number's own clip ("CountNumber", on real time) calls UpdateValueCount at each step, so
// the count goes on while the time scale is 0.
//
// In a template: the dialog root carries { "type": "MessageTimeCount", "numberBegin": 3,
// "pointShow": [x, y, 0] } and has a child "TextStartIn" (Label) and a child "NumberEffect"
// with a Label (on it or a child), an UpdateCountTime and an Animator with the "CountNumber" controller and
// "onEnter": [["Step", "UpdateValueCount"]].
#include <glm/vec3.hpp>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"

namespace engine {
class Label;
}

// The number of the countdown: shows timeBegin, one lower at each step; at 0 or below it
// lets the game run on (time scale 1), closes parentMe and hides itself.
class UpdateCountTime : public engine::Component {
public:
    int timeBegin = 3;
    engine::GameObject* parentMe = nullptr;

    void Awake() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    // Starts again at `from`: shows it and plays the clip from its start.
    void Begin(int from, engine::GameObject* parent);
    void UpdateValueCount();

private:
    void Show();
    engine::Label* text_ = nullptr;
    bool bound_ = false;
};

class MessageTimeCount : public engine::Component {
public:
    int numberBegin = 3;
    glm::vec3 pointShow{0};
    engine::Label* textStartIn = nullptr;
    UpdateCountTime* effectTimeShow = nullptr;

    void Configure(engine::Params& params) override;
    void Awake() override;
    // Shows "Start in" and starts the number at numberBegin, at pointShow on this dialog.
    void StartCount();

private:
    // Finds the parts; the count may start in the frame the dialog first shows.
    void Bind();
    bool bound_ = false;
};

// "CountNumber": "Show" pops the first number in; each following second "Step" pops the next.
std::shared_ptr<const engine::AnimatorController> CountNumber();
