/*
 * Sizes a background from the length of its label's text. Start finds whichever of the two pieces
 * was not set beforehand and records the margin between them; LateUpdate then applies both widths
 * anew. If either piece is missing after Start, LateUpdate does nothing.
 */
#include "engine/widgets/AutoScaleUILabel.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Utf8.h"
#include "engine/widgets/Graphics.h"
#include "engine/widgets/RectTransform.h"

namespace engine {
namespace {

// A label whose anchors stretch across its parent follows the background by itself.
bool FollowsParentWidth(const RectTransform& r) { return r.anchorMin.x != r.anchorMax.x; }

} // namespace

void AutoScaleUILabel::Configure(Params& p) {
    p.ReadOptional("widthStart", widthStart);
    p.ReadOptional("widthPerUnit", widthPerUnit);
    p.ReadOptional("label", labelName_);
}

void AutoScaleUILabel::Start() {
    if (!background) background = gameObject().GetComponent<RectTransform>();
    if (!myText && !labelName_.empty())
        if (GameObject* o = gameObject().FindDescendant(labelName_)) myText = o->GetComponent<Label>();
    if (!background || !myText) {
        log::Warn("AutoScaleUILabel on '{}': no background or no label \"{}\"", gameObject().name(), labelName_);
        return;
    }
    if (background->anchorMin.x != background->anchorMax.x)
        log::Warn("AutoScaleUILabel on '{}': the background stretches, its width is not its own", gameObject().name());
    const auto* label = myText->gameObject().GetComponent<RectTransform>();
    // Zero stands for a label that has no rectangle or stretches with its parent; LateUpdate skips
    // such a label by the same test.
    deltaWidth = label && !FollowsParentWidth(*label) ? background->sizeDelta.x - label->sizeDelta.x : 0;
}

void AutoScaleUILabel::LateUpdate() {
    if (!background || !myText) return;
    // With widthStart 86, widthPerUnit 18 and the text "12345" the background becomes 86 + 5 × 18
    // = 176; a margin of 20 then makes the label 156.
    const float width = widthStart + static_cast<float>(text::CountCodePoints(myText->text)) * widthPerUnit;
    background->sizeDelta.x = width;
    auto* label = myText->gameObject().GetComponent<RectTransform>();
    if (label && !FollowsParentWidth(*label)) label->sizeDelta.x = width - deltaWidth;
}

} // namespace engine
