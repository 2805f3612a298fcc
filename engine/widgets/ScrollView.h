#pragma once
// A scroll view: its own rectangle is the viewport (children are clipped to it) and its child
// "Content" is moved by dragging. Released, the content keeps its speed and slows by
// `decelerationRate` per second (inertia); past an edge it springs back over about
// `elasticity` seconds (elastic), or stops at the edge (clamped). The motion runs on unscaled
// time, so lists still scroll while the game is paused. Setting elasticity and deceleration to
// 0 makes the content stop and snap at once.
#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/widgets/Geometry.h"
#include "engine/widgets/Pointer.h"

namespace engine {

class RectTransform;

class ScrollView : public Component, public PointerTarget {
public:
    enum class Movement { Unrestricted, Elastic, Clamped };
    bool horizontal = false;
    bool vertical = true;
    Movement movementType = Movement::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    glm::vec2 velocity{0};  // reference pixels per second

    RectTransform* content() const;
    // 0..1 along each axis: (0, 1) shows the top left of the content, (1, 0) its bottom right.
    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);

    // Moves the content the least way that shows this rectangle (canvas space) whole, at once.
    void BringIntoView(const Rect& canvasRect);
    // Inertia and springing back over `seconds`; LateUpdate runs it with the unscaled frame time.
    void Step(float seconds);
    void LateUpdate() override;
    // The canvas reports the viewport and the content's bounds (in the scroll view's space)
    // after each layout.
    void Measured(const Rect& viewport, const Rect& contentBounds);

    bool TakesDrag() const override { return true; }
    void OnBeginDrag(const PointerInfo& info) override;
    void OnDrag(const PointerInfo& info) override;
    void OnEndDrag(const PointerInfo& info) override;
    void OnDisable() override;
    void OnDestroy() override;
    void Configure(Params& p) override;

private:
    // How far the content must move to be back inside, if it moved by `delta` from now.
    glm::vec2 OffsetFor(glm::vec2 delta) const;
    Rect ContentNow() const;
    glm::vec2 LocalPoint(glm::vec2 canvasPoint) const;
    void MoveContentTo(glm::vec2 anchored);

    Rect viewport_, content_;         // measured at the last layout
    glm::vec2 measuredAt_{0};         // the content's anchored position then
    bool measured_ = false;
    bool dragging_ = false;
    glm::vec2 dragStartPointer_{0}, dragStartContent_{0};
    glm::vec2 previousPosition_{0};
};

} // namespace engine
