#pragma once
// Where an interface object sits in its parent's rectangle: anchors (fractions of the parent),
// a pivot (fraction of its own size), the pivot's offset from the anchors and the size beyond
// the anchors' span. Anchors at one point give a fixed size; anchors apart stretch with the
// parent. The object's own transform (position, z rotation, scale about the pivot) comes on
// top, so animation clips can move, spin and scale interface objects without touching layout.
//
//   { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
//     "anchoredPosition": [0, -20], "sizeDelta": [-40, 120] }
//   { "type": "RectTransform", "sizeDelta": [510, 240], "shrinkToFit": true }
//
// Objects under a canvas without one fill their parent. The canvas writes the computed
// rectangle back every layout; game code and tests read it.
#include "engine/scene/Component.h"
#include "engine/widgets/Geometry.h"

namespace engine {

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0};
    glm::vec2 sizeDelta{100, 100};
    bool keepDirection = false;  // laid out left to right in a right-to-left interface too
    // A rectangle larger than its parent's is drawn smaller, about its pivot, until it fits:
    // for a group laid out at a fixed size that must stay whole on narrow screens.
    bool shrinkToFit = false;

    // Anchors at the parent's corners and these insets (left/bottom, right/top; positive inwards).
    void Stretch(glm::vec2 insetMin = glm::vec2(0), glm::vec2 insetMax = glm::vec2(0));
    // Edges relative to the anchors, as offsets of the bottom-left and top-right corners.
    void SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax);
    // A fixed size with the anchors at one point of the parent.
    void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

    // ---- results of the last layout ----
    // The rectangle in its own space, the pivot at the origin.
    const Rect& rect() const { return rect_; }
    glm::vec2 size() const { return rect_.size(); }
    // From its own space to the canvas's (reference pixels, origin at the bottom left).
    const Affine2& toCanvas() const { return toCanvas_; }
    Rect CanvasBounds() const { return Bounds(toCanvas_, rect_); }
    // Mirrored across its parent for a right-to-left interface (LayoutDirection.h).
    bool mirrored() const { return mirrored_; }

    // Works out the rectangle for a parent rectangle (in the parent's space); returns the pivot's
    // position there.
    glm::vec2 Resolve(const Rect& parent, Rect& out) const;
    void Store(const Rect& rect, const Affine2& toCanvas, bool mirrored) { rect_ = rect, toCanvas_ = toCanvas, mirrored_ = mirrored; }

    void Configure(Params& p) override;

private:
    Rect rect_;
    Affine2 toCanvas_;
    bool mirrored_ = false;
};

} // namespace engine
