/*
 * Counts a label up in fixed steps. StartEffect only works out the increments and resets the
 * state; FixedUpdate then adds them step by step, flips runUp after the first half and, after the
 * second, writes the exact value and puts back the look that Awake remembered. Awake must
 * therefore have run before a count starts.
 */
#include "ui/EffectUpScore.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"
#include "engine/widgets/Widgets.h"

void EffectUpScore::Configure(engine::Params& params) {
    params.ReadOptional("timeEffect", timeEffect);
    params.ReadOptional("addSizeFont", addSizeFont);
    std::vector<float> colour;
    params.ReadOptional("colorEffect", colour);
    if (colour.size() == 3 || colour.size() == 4) colorEffect = {colour[0], colour[1], colour[2], colour.size() == 4 ? colour[3] : 1.0f};
    else if (!colour.empty()) params.Fail("colorEffect", "is not three or four numbers");
    if (timeEffect < 2) params.Fail("timeEffect", "is not at least 2 steps");
}

void EffectUpScore::Awake() {
    // Both halves need at least one step, or the colour step would divide by zero.
    timeHalfEffect = std::max(1, timeEffect / 2);
    if (!myText) myText = gameObject().GetComponent<engine::Label>();
    if (myText) {
        oldColor = myText->color;
        oldSize = myText->fontSize;
    }
}

void EffectUpScore::StartEffect(float score) {
    scoreNew = score;
    // With the defaults, a score of 200 adds 20 per step, and the font grows by 5 / 5 = 1 per step
    // for five steps.
    stepScore = score / static_cast<float>(timeEffect);
    stepColor = (colorEffect - oldColor) / static_cast<float>(timeHalfEffect);
    stepSize = static_cast<float>(addSizeFont) / static_cast<float>(timeHalfEffect);
    scoreRun = 0;
    runTime = 0;
    runUp = true;
    mesEffect = true;
}

void EffectUpScore::FixedUpdate() {
    if (!mesEffect) return;
    scoreRun += stepScore;
    Show(scoreRun);
    const float sign = runUp ? 1.0f : -1.0f;
    if (myText) {
        myText->color += stepColor * sign;
        myText->fontSize += stepSize * sign;
    }
    if (++runTime < timeHalfEffect) return;
    runTime = 0;
    if (runUp) {
        runUp = false;
        return;
    }
    mesEffect = false;
    // The steps may stop short of the target: with timeEffect 11 each half has 5 steps, so the sum
    // reaches only 10/11 of it. Writing the target and the remembered look also clears rounding
    // drift.
    Show(scoreNew);
    if (myText) {
        myText->color = oldColor;
        myText->fontSize = oldSize;
    }
}

void EffectUpScore::Show(float value) {
    if (myText) myText->text = std::to_string(std::lround(value));
}
