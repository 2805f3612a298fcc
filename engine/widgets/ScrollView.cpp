/*
 * Moves a content rectangle within a viewport by dragging, inertia, springing back or direct
 * request. Layout reports both rectangles through Measured, and the code then works from the
 * content's drift since that report, so several moves can happen between layouts. Drags and steps
 * propose a position, ask OffsetFor how far it lies outside, and write it through MoveContentTo.
 * The velocity links the two: it is built up in Step while a drag lasts and spent there after
 * release.
 */
#include "engine/base/Smoothing.h"
#include "engine/widgets/ScrollView.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"

namespace engine {
namespace {

// Past the edge, the content follows the finger less and less: never more than the view's size.
float Rubber(float overshoot, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result approaches viewSize but does not reach it, and keeps the overshoot's sign. An
    // overshoot of 100 in a view of 400 gives about 48.
    return (1 - 1 / (std::abs(overshoot) * 0.55f / viewSize + 1)) * viewSize * (overshoot < 0 ? -1.0f : 1.0f);
}

} // namespace

// Looked up on each call and null when there is no such object or it has no RectTransform, so
// callers must check.
RectTransform* ScrollView::content() const {
    GameObject* o = gameObject().Find("Content");  // usually a direct child; else under a viewport
    if (!o) o = gameObject().FindDescendant("Content");
    return o ? o->GetComponent<RectTransform>() : nullptr;
}

void ScrollView::Measured(const Rect& viewport, const Rect& contentBounds) {
    viewport_ = viewport;
    content_ = contentBounds;
    // Remembering the position that belongs to these bounds lets ContentNow shift them without a
    // new layout.
    if (const RectTransform* c = content()) measuredAt_ = c->anchoredPosition;
    measured_ = true;
}

Rect ScrollView::ContentNow() const {
    const RectTransform* c = content();
    const glm::vec2 moved = c ? c->anchoredPosition - measuredAt_ : glm::vec2(0);
    return {content_.min + moved, content_.max + moved};
}

// Returns the correction, which points opposite to the overshoot: content whose top is 30 below
// the view's top gives +30. It is zero until the first measurement.
glm::vec2 ScrollView::OffsetFor(glm::vec2 delta) const {
    if (!measured_ || movementType == Movement::Unrestricted) return glm::vec2(0);
    Rect c = ContentNow();
    c.min += delta;
    c.max += delta;
    // Content smaller than the view keeps to the view's top left.
    const glm::vec2 view = viewport_.size();
    // The bounds are widened to the view's size, to the right and downwards, so the edge tests
    // below align the left and top edges. Afterwards the content spans at least the view, so at
    // most one test per axis applies.
    if (c.size().x < view.x) c.max.x = c.min.x + view.x;
    if (c.size().y < view.y) c.min.y = c.max.y - view.y;
    glm::vec2 offset{0};
    if (horizontal) {
        if (c.min.x > viewport_.min.x) offset.x = viewport_.min.x - c.min.x;
        else if (c.max.x < viewport_.max.x) offset.x = viewport_.max.x - c.max.x;
    }
    if (vertical) {
        if (c.max.y < viewport_.max.y) offset.y = viewport_.max.y - c.max.y;
        else if (c.min.y > viewport_.min.y) offset.y = viewport_.min.y - c.min.y;
    }
    return offset;
}

void ScrollView::MoveContentTo(glm::vec2 anchored) {
    RectTransform* c = content();
    if (!c) return;
    // An axis that does not scroll keeps its current position, whatever the caller worked out.
    if (!horizontal) anchored.x = c->anchoredPosition.x;
    if (!vertical) anchored.y = c->anchoredPosition.y;
    c->anchoredPosition = anchored;
}

glm::vec2 ScrollView::LocalPoint(glm::vec2 canvasPoint) const {
    const auto* rt = gameObject().GetComponent<RectTransform>();
    return rt ? rt->toCanvas().Inverse().Apply(canvasPoint) : canvasPoint;
}

void ScrollView::BringIntoView(const Rect& canvasRect) {
    RectTransform* c = content();
    if (!c || !measured_) return;
    const glm::vec2 a = LocalPoint(canvasRect.min), b = LocalPoint(canvasRect.max);
    // The inverse transform can swap the corners, so they are sorted again.
    const Rect shown{glm::min(a, b), glm::max(a, b)};
    glm::vec2 by{0};
    for (int axis = 0; axis < 2; ++axis) {
        if (shown.max[axis] > viewport_.max[axis]) by[axis] = viewport_.max[axis] - shown.max[axis];
        // Checked after the upper edge and overriding it, so a rectangle larger than the view ends
        // up aligned at its left or bottom. In a view from 0 to 100, one from 80 to 130 moves by
        // -30.
        if (shown.min[axis] + by[axis] < viewport_.min[axis]) by[axis] = viewport_.min[axis] - shown.min[axis];
    }
    velocity = glm::vec2(0);
    MoveContentTo(c->anchoredPosition + by);
}

void ScrollView::OnBeginDrag(const PointerInfo& info) {
    const RectTransform* c = content();
    if (!c || !IsActiveAndEnabled()) return;
    dragging_ = true;
    velocity = glm::vec2(0);
    dragStartPointer_ = LocalPoint(info.position);
    dragStartContent_ = c->anchoredPosition;
}

void ScrollView::OnDrag(const PointerInfo& info) {
    const RectTransform* c = content();
    if (!dragging_ || !c) return;
    // Measured from the start of the drag rather than added up per event, so the elastic damping
    // is not applied on top of itself.
    glm::vec2 position = dragStartContent_ + (LocalPoint(info.position) - dragStartPointer_);
    const glm::vec2 offset = OffsetFor(position - c->anchoredPosition);
    if (movementType == Movement::Clamped) {
        position += offset;
    } else if (movementType == Movement::Elastic) {
        const glm::vec2 view = viewport_.size();
        // Adding the offset puts the content on the edge; subtracting the damped part lets it out
        // again. An offset of -100 in a view of 400 leaves it about 48 past the edge.
        if (offset.x != 0) position.x += offset.x - Rubber(offset.x, view.x);
        if (offset.y != 0) position.y += offset.y - Rubber(offset.y, view.y);
    }
    MoveContentTo(position);
}

void ScrollView::OnEndDrag(const PointerInfo&) { dragging_ = false; }

void ScrollView::Step(float dt) {
    RectTransform* c = content();
    if (!c || dt <= 0) return;
    const glm::vec2 offset = OffsetFor(glm::vec2(0));
    if (!dragging_ && (offset != glm::vec2(0) || velocity != glm::vec2(0))) {
        glm::vec2 position = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            // Outside an edge the spring replaces inertia on that axis, starting from the current
            // velocity so the motion carries on smoothly.
            if (movementType == Movement::Elastic && offset[axis] != 0) {
                float speed = velocity[axis];
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                velocity[axis] = std::abs(speed) < 1 ? 0 : speed;
            } else if (inertia) {
                // Raising the rate to dt makes slowing independent of the frame rate: at 0.135, a
                // speed of 1000 falls to 135 after one second. Speeds below 1 are cut to zero, as
                // the decay alone would take long to end.
                velocity[axis] *= std::pow(std::max(decelerationRate, 0.0f), dt);
                if (std::abs(velocity[axis]) < 1) velocity[axis] = 0;
                position[axis] += velocity[axis] * dt;
            } else {
                velocity[axis] = 0;
            }
        }
        if (movementType == Movement::Clamped) {
            // The new position can cross an edge that the old one did not, so the offset is worked
            // out again and speed into the edge is dropped.
            const glm::vec2 back = OffsetFor(position - c->anchoredPosition);
            position += back;
            for (int axis = 0; axis < 2; ++axis)
                if (back[axis] != 0) velocity[axis] = 0;
        }
        MoveContentTo(position);
    }
    if (dragging_ && inertia) {
        // The release speed: recent finger speed, smoothed over about a tenth of a second.
        const glm::vec2 recent = (c->anchoredPosition - previousPosition_) / dt;
        // At 60 frames per second a step moves the velocity a sixth of the way to the recent
        // speed. The cap keeps frames longer than a tenth of a second from overshooting it.
        velocity = glm::mix(velocity, recent, std::min(1.0f, dt * 10));
    }
    if (!horizontal) velocity.x = 0;
    if (!vertical) velocity.y = 0;
    // Recorded on idle steps too, so a new drag's first speed is measured from the last step.
    previousPosition_ = c->anchoredPosition;
}

void ScrollView::LateUpdate() { Step(Time().unscaledDeltaTime); }

glm::vec2 ScrollView::normalizedPosition() const {
    const Rect c = ContentNow();
    const glm::vec2 room = c.size() - viewport_.size();
    // An axis with no room to scroll reports its top left value, 0 for x and 1 for y.
    glm::vec2 out{0, 1};
    if (room.x > 0) out.x = std::clamp((viewport_.min.x - c.min.x) / room.x, 0.0f, 1.0f);
    if (room.y > 0) out.y = std::clamp((viewport_.min.y - c.min.y) / room.y, 0.0f, 1.0f);
    return out;
}

void ScrollView::SetNormalizedPosition(glm::vec2 position) {
    RectTransform* c = content();
    if (!c || !measured_) return;
    const Rect now = ContentNow();
    const glm::vec2 room = glm::max(now.size() - viewport_.size(), glm::vec2(0));
    // The inverse of normalizedPosition: with room 300, y = 1 puts the content's bottom 300 below
    // the view's, which shows its top.
    const glm::vec2 wantedMin = viewport_.min - room * glm::clamp(position, glm::vec2(0), glm::vec2(1));
    // The last factor is 0 on an axis without room, leaving that axis where it is.
    MoveContentTo(c->anchoredPosition + (wantedMin - now.min) * glm::vec2(room.x > 0, room.y > 0));
    velocity = glm::vec2(0);
}

void ScrollView::OnDisable() {
    // Any later OnDrag is ignored until a new drag begins.
    dragging_ = false;
    velocity = glm::vec2(0);
    ForgetWidget(*this);
}

void ScrollView::OnDestroy() { ForgetWidget(*this); }

void ScrollView::Configure(Params& p) {
    p.ReadOptional("horizontal", horizontal);
    p.ReadOptional("vertical", vertical);
    // Starting from "elastic" means that leaving the setting out selects elastic, even if the
    // field held another mode.
    std::string movement = "elastic";
    p.ReadOptional("movementType", movement);
    if (movement == "elastic") movementType = Movement::Elastic;
    else if (movement == "clamped") movementType = Movement::Clamped;
    else if (movement == "unrestricted") movementType = Movement::Unrestricted;
    else p.Fail("movementType", "is not elastic, clamped or unrestricted");
    p.ReadOptional("elasticity", elasticity);
    p.ReadOptional("inertia", inertia);
    p.ReadOptional("decelerationRate", decelerationRate);
}

} // namespace engine
