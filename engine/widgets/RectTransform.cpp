/*
 * Converts between ways of describing a rectangle and resolves the stored anchors, pivot, position
 * and size against a parent. The setters only change those fields; Resolve reads them and leaves
 * storing the result to its caller.
 */
#include "engine/widgets/RectTransform.h"

#include <glm/common.hpp>

namespace engine {

void RectTransform::Stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // The second inset is negated because offsets grow right and up. Insets 10 and 20 in a parent
    // 200 wide give sizeDelta -30, so a width of 170.
    SetOffsets(insetMin, -insetMax);
}

void RectTransform::SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax) {
    sizeDelta = offsetMax - offsetMin;
    anchoredPosition = offsetMin + sizeDelta * pivot;
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

glm::vec2 RectTransform::Resolve(const Rect& parent, Rect& out) const {
    const glm::vec2 lo = parent.min + parent.size() * anchorMin, hi = parent.min + parent.size() * anchorMax;
    // A negative sizeDelta can exceed the anchors' span; the size then stops at zero.
    const glm::vec2 size = glm::max(hi - lo + sizeDelta, glm::vec2(0));
    out = Rect::FromMinSize(-pivot * size, size);
    return lo + (hi - lo) * pivot + anchoredPosition;
}

void RectTransform::Configure(Params& p) {
    p.ReadOptional("anchorMin", anchorMin);
    p.ReadOptional("anchorMax", anchorMax);
    p.ReadOptional("pivot", pivot);
    p.ReadOptional("anchoredPosition", anchoredPosition);
    p.ReadOptional("sizeDelta", sizeDelta);
    p.ReadOptional("keepDirection", keepDirection);
    p.ReadOptional("shrinkToFit", shrinkToFit);
}

} // namespace engine
