#pragma once
// A background that grows with its label: every frame the background's width becomes
// widthStart + (code points of the text) × widthPerUnit, its height unchanged, and the label
// keeps the margin it had at the first frame. Used by counters that must not clip a long
// number (the run's coin counter).
//
// In a template, on the background: { "type": "AutoScaleUILabel", "widthStart": 86,
// "widthPerUnit": 18, "label": "textCoinPlay" }. The background's anchors must meet on x
// (a fixed width); the label is the named descendant.
#include <string>

#include "engine/scene/Component.h"

namespace engine {

class Label;
class RectTransform;

class AutoScaleUILabel : public Component {
public:
    float widthStart = 100;
    float widthPerUnit = 7;
    RectTransform* background = nullptr;  // default: the component's own rectangle
    Label* myText = nullptr;
    float deltaWidth = 0;  // background width − label width, taken at the first frame

    void Configure(Params& p) override;
    void Start() override;
    void LateUpdate() override;

private:
    std::string labelName_;
};

} // namespace engine
