#pragma once
// A figure that counts up on its label: from 0 to the new value in timeEffect physics steps,
// while the label swells towards the effect colour for the first half and returns for the
// second. The result, high-score, shop and character pages and the HUD use it for totals that
// just changed. The label ends showing the value exactly, in its own colour and size.
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"

namespace engine {
class Label;
}

class EffectUpScore : public engine::Component {
public:
    int timeEffect = 10;          // physics steps of the whole count
    int runTime = 0;              // steps into the current half
    int timeHalfEffect = 5;
    glm::vec4 colorEffect{1, 0.92f, 0.016f, 1};  // yellow at the peak
    int addSizeFont = 5;          // extra font size at the peak
    engine::Label* myText = nullptr;  // the label on this object
    bool mesEffect = false;       // counting
    glm::vec4 oldColor{1, 1, 1, 1};
    float oldSize = 20;
    float stepScore = 0;
    glm::vec4 stepColor{0};
    float stepSize = 0;
    bool runUp = true;            // in the swelling half
    float scoreNew = 0;
    float scoreRun = 0;

    void Configure(engine::Params& params) override;
    // Takes the label and remembers its colour and size.
    void Awake() override;
    void StartEffect(float score);
    void FixedUpdate() override;

private:
    void Show(float value);
};
