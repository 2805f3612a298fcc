/*
 * Turns the tree of objects into a flat list of nodes in draw order, and answers hits, focus and
 * drawing from that list. Layout rebuilds it through Visit; HitTest reads it from the back, Build
 * from the front. Update has the frame's presses and releases judged on the untouched screen, then
 * runs the pointer handlers, then navigation, then text. Handlers may change the tree, so the list
 * is rebuilt before a press is tested and again before drawing. Canvases find one another through
 * one shared list that Awake joins and the destructor leaves.
 */
#include "engine/widgets/Canvas.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/device/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Effects.h"
#include "engine/widgets/FocusNavigation.h"
#include "engine/widgets/Graphics.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/LayoutDirection.h"
#include "engine/widgets/LayoutGroups.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Selectables.h"
#include "engine/widgets/Sprites.h"
#include "engine/widgets/TextInput.h"
#include "engine/widgets/WidgetParts.h"

namespace engine {

// One laid-out object, in draw order.
struct Canvas::Node {
    GameObject* object = nullptr;
    Rect rect;          // own space
    Affine2 toCanvas;
    glm::vec4 tint{1};  // looks and fades of it and its parents (alpha carries the fades)
    // When false, clip is only a default Rect and must not be used as a limit.
    bool clipped = false;
    Rect clip;          // canvas space
    bool hittable = false;
    bool mirrored = false;
};

// The pointer while it is down.
struct Canvas::Press {
    glm::vec2 pressPosition{0}, last{0};
    // Each pair names one widget twice: as the Component that Forget compares by address, and as
    // the interface that receives the calls. Both are null when there is none, so they must be set
    // and cleared together.
    Component* pressWidget = nullptr;
    PointerTarget* pressTarget = nullptr;
    Component* dragWidget = nullptr;
    PointerTarget* dragTarget = nullptr;
    // `dragging` means OnBeginDrag was given; `cancelled` means a drag took the press over, so the
    // release brings no OnPointerUp. A slider's press is dragging without being cancelled.
    bool dragging = false, cancelled = false;
};

namespace {

// Fades multiply on the way down: two nested ones of 0.04 give 0.0016, which drops the object and,
// since Visit returns there, everything below it.
constexpr float kInvisible = 0.002f;  // faded below this: neither drawn nor hit

// Raw pointers that own nothing, shared by all scenes. A canvas must erase itself when destroyed,
// or CanvasesOf and ForgetWidget would follow a dangling pointer.
std::vector<Canvas*>& LiveCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// The rounded corners of a widget's own picture, which the focus ring follows.
float ShapeCorner(const Selectable& widget) {
    const auto* image = widget.gameObject().GetComponent<Image>();
    const Sprite* sprite = image && !image->sprite.empty() ? Sprites().Find(image->sprite) : nullptr;
    return sprite ? sprite->cornerRadius : 0;
}

// A child's pivot and own rectangle turned round across the middle of its parent.
void Mirror(const Rect& parent, glm::vec2& pivotAt, Rect& rect) {
    // In a parent from 0 to 480 a pivot at 100 moves to 380, and a rectangle from -20 to 80 round
    // it becomes -80 to 20. Negating swaps the ends, so the old max gives the new min.
    pivotAt.x = parent.min.x + parent.max.x - pivotAt.x;
    rect = {{-rect.max.x, rect.min.y}, {-rect.min.x, rect.max.y}};
}

// Strict comparisons: rectangles that only touch along an edge do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Canvases of a scene from the bottom of the drawing to the top.
} // namespace

Canvas::Canvas() {
    static std::uint64_t next = 1;
    serial_ = next++;
}

Canvas::~Canvas() {
    std::erase(LiveCanvases(), this);
    text_input::SetFocusHeld(this, false);
}

void Canvas::Awake() {
    // Guards against a repeated Awake: a second entry would have the canvas drawn twice.
    if (std::find(LiveCanvases().begin(), LiveCanvases().end(), this) == LiveCanvases().end()) LiveCanvases().push_back(this);
}

void Canvas::Configure(Params& p) {
    p.ReadOptional("referenceSize", referenceSize);
    p.ReadOptional("matchWidthOrHeight", matchWidthOrHeight);
    p.ReadOptional("sortOrder", sortOrder);
    p.ReadOptional("dragThreshold", dragThreshold);
}

// ---- layout ----

void Canvas::Layout() {
    const device::ScreenSize screen = device::Screen();
    // At least one pixel each way, so that a screen reported as zero cannot bring log(0) into the
    // scale or a zero divisor into size_.
    const glm::vec2 pixels{std::max(screen.width, 1), std::max(screen.height, 1)};
    const glm::vec2 ratio = pixels / glm::max(referenceSize, glm::vec2(1));
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms gives ratio.x^(1 - match) × ratio.y^match. A 1080 x 1920 screen against
    // 480 x 800 has ratios 2.25 and 2.4; at match 0.5 the scale is about 2.32 and the canvas about
    // 465 x 826.
    scale_ = std::exp(std::log(ratio.x) * (1 - match) + std::log(ratio.y) * match);
    size_ = pixels / scale_;
    nodes_.clear();
    const Rect whole{glm::vec2(0), size_};
    const bool mirror = InterfaceDirection() == LayoutDirection::RightToLeft;
    for (GameObject* child : gameObject().children()) Visit(*child, whole, Affine2{}, glm::vec4(1), 1, nullptr, mirror);
}

void Canvas::Visit(GameObject& o, const Rect& parentRect, const Affine2& parentToCanvas, glm::vec4 tint, float alpha,
                   const Rect* clip, bool mirror) {
    if (!o.activeSelf()) return;
    RectTransform* rt = nullptr;
    LayoutGroup* group = nullptr;
    Selectable* selectable = nullptr;
    const Animator* animator = nullptr;
    ScrollView* scroll = nullptr;
    bool takesPointer = false;
    for (const auto& c : o.components()) {
        // The kind bits tell which static_cast below is valid. The first component of a kind wins;
        // later ones of the same kind are ignored.
        const std::uint32_t kinds = KindsOf(*c);
        if (!kinds) continue;
        // Tested before enabled(), so an object with a disabled canvas is left out of the outer
        // one too.
        if (kinds & kCanvas) return;  // a canvas of its own: it lays out and draws its objects itself
        // Also taken before the enabled() test: a disabled RectTransform still places its object.
        if (kinds & kRectTransform) rt = rt ? rt : static_cast<RectTransform*>(c.get());
        if (!c->enabled()) continue;
        if (kinds & kLayoutGroup) group = group ? group : static_cast<LayoutGroup*>(c.get());
        if (kinds & kSelectable) selectable = selectable ? selectable : static_cast<Selectable*>(c.get());
        if (kinds & kAnimator) animator = animator ? animator : static_cast<const Animator*>(c.get());
        if (kinds & kScrollView) scroll = scroll ? scroll : static_cast<ScrollView*>(c.get());
        takesPointer = takesPointer || (kinds & kPointerTarget) || ((kinds & kGraphic) && static_cast<const Graphic*>(c.get())->raycastTarget);
    }
    // The rectangle is kept relative to pivotAt, here the parent's centre, because toCanvas
    // carries the position.
    Rect rect{parentRect.min - parentRect.center(), parentRect.max - parentRect.center()};
    glm::vec2 pivotAt = parentRect.center();  // no RectTransform: fills the parent
    if (rt) pivotAt = rt->Resolve(parentRect, rect);
    if (group && group->fitContent && rt) {
        // The size wanted is worked out from the width resolved so far. sizeDelta holds only what
        // the anchors do not already span: in a parent 400 wide with anchors at 0.25 and 0.75, a
        // wanted 260 gives 260 - 200 = 60. Resolve must then run again to bring the rectangle up
        // to date.
        const glm::vec2 want = group->PreferredSize(rect.size().x, scale_);
        const glm::bvec2 axes = group->FitAxes();
        for (int axis = 0; axis < 2; ++axis)
            if (axes[axis]) rt->sizeDelta[axis] = want[axis] - (rt->anchorMax[axis] - rt->anchorMin[axis]) * parentRect.size()[axis];
        pivotAt = rt->Resolve(parentRect, rect);
    }
    // The cleared flag is also what the children receive, so the whole subtree keeps its
    // direction.
    if (rt && rt->keepDirection) mirror = false;
    if (rt && mirror) Mirror(parentRect, pivotAt, rect);

    // The object's own transform as seen from the front: rotation about z, scale in the plane.
    const glm::quat& q = o.localRotation();
    const glm::vec2 scale(o.localScale());
    // Right to left, the own offset across mirrors too (things stacked or slid sideways by
    // code or clips); turns and scales stay as they are.
    const glm::vec2 offset(mirror && rt ? -o.localPosition().x : o.localPosition().x, o.localPosition().y);
    Affine2 local = Affine2::Translation(pivotAt + offset);
    local.x = q == glm::quat(1, 0, 0, 0) ? glm::vec2(scale.x, 0) : glm::vec2(q * glm::vec3(scale.x, 0, 0));
    local.y = q == glm::quat(1, 0, 0, 0) ? glm::vec2(0, scale.y) : glm::vec2(q * glm::vec3(0, scale.y, 0));
    if (rt && rt->shrinkToFit) {
        // A 400 x 100 rectangle in a 300 x 200 parent has room 0.75 and 2, so it shrinks to 0.75
        // on both axes. The 1 in the minimum keeps it from ever growing.
        const glm::vec2 room = parentRect.size() / glm::max(rect.size(), glm::vec2(1e-6f));
        const float fit = std::min({1.0f, room.x, room.y});
        if (fit < 1) local = local * Affine2::Scale(glm::vec2(fit));
    }
    if (selectable) {
        selectable->Sync();
        // The look reaches the children as well: the tint is handed down to them and the scale
        // becomes part of toCanvas.
        tint *= selectable->LookTint();
        local = local * Affine2::Scale(glm::vec2(selectable->LookScale()));
    }
    if (animator) alpha *= animator->opacity();
    const Affine2 toCanvas = parentToCanvas * local;
    // Stored before the visibility cut below, so an object faded to nothing still has its current
    // place on record.
    if (rt) rt->Store(rect, toCanvas, mirror);
    // The determinant of the transform. Close to zero it has no usable inverse, which HitTest and
    // the scroll measuring both need, so such an object is dropped with its children.
    const float area = std::abs(toCanvas.x.x * toCanvas.y.y - toCanvas.y.x * toCanvas.x.y);
    if (alpha * tint.a <= kInvisible || area < 1e-8f) return;

    // The fade is folded into the alpha of the node's copy only. Children get tint and alpha
    // separately, so that no fade is multiplied in twice.
    nodes_.push_back({&o, rect, toCanvas, glm::vec4(glm::vec3(tint), tint.a * alpha), clip != nullptr, clip ? *clip : Rect{},
                      takesPointer, mirror});
    // Has to come before the children are visited, since their visit resolves the places the group
    // gives them.
    if (group) group->Arrange(rect.size(), scale_);
    Rect viewport;
    if (scroll) {
        // Clips are upright boxes in canvas space, so a turned scroll view clips to its bounding
        // box. Nested views narrow the clip to the part they share.
        viewport = Bounds(toCanvas, rect);
        if (clip) viewport = viewport.Intersect(*clip);
    }
    for (GameObject* child : o.children()) Visit(*child, rect, toCanvas, tint, alpha, scroll ? &viewport : clip, mirror);
    // Runs after the children, whose visit has stored the content's new transform. The inverse
    // brings the content's bounds into the scroll view's own space, the one `rect` is in.
    if (scroll)
        if (const RectTransform* content = scroll->content())
            scroll->Measured(rect, Bounds(toCanvas.Inverse() * content->toCanvas(), content->rect()));
}

GameObject* Canvas::HitTest(glm::vec2 p) const {
    // From the back, as the last node drawn is on top. The clip is tested in canvas space, but the
    // rectangle in the object's own space, so turned and scaled objects are hit by their true
    // shape.
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        if (!it->hittable || (it->clipped && !it->clip.Contains(p))) continue;
        if (it->rect.Contains(it->toCanvas.Inverse().Apply(p))) return it->object;
    }
    return nullptr;
}

// ---- input ----

namespace {

// The nearest widget at or above `o` (up to the canvas) that takes presses, or drags.
template <typename Wants>
std::pair<Component*, PointerTarget*> FindUp(GameObject* o, const GameObject& canvas, Wants wants) {
    // Stops short of the canvas object itself. Press and drag are looked up separately, so a
    // button inside a list can take the press while the list takes the drag.
    for (; o && o != &canvas; o = o->parent())
        for (const auto& c : o->components())
            if (auto* target = dynamic_cast<PointerTarget*>(c.get()); target && c->enabled() && wants(*target))
                return {c.get(), target};
    return {nullptr, nullptr};
}

} // namespace

bool Canvas::Covers(glm::vec2 p, const Component* widget) const {
    if (!widget) return false;
    // True only when the topmost hit is the widget's object or lies below it; anything else drawn
    // over that point makes it false.
    for (GameObject* o = HitTest(p); o && o != &gameObject(); o = o->parent())
        if (o == &widget->gameObject()) return true;
    return false;
}

bool Canvas::AnotherCanvasOnTop(glm::vec2 screenPoint) const {
    for (Canvas* other : CanvasesOf(scene())) {
        if (other == this) continue;
        // The same order as in CanvasesOf, so what is hit agrees with what is drawn: on equal
        // sortOrder the canvas created later is above.
        const bool above = other->sortOrder != sortOrder ? other->sortOrder > sortOrder : other->serial_ > serial_;
        if (!above) continue;
        other->Layout();  // it may not have run this frame yet
        if (other->HitTest(other->ScreenToCanvas(screenPoint))) return true;
    }
    return false;
}

void Canvas::AddFocusable(std::vector<Focusable>& out) const {
    // A widget is a backdrop only when it reaches this share both ways: on a 480 x 800 canvas, at
    // least 456 x 760. A full-width row still counts as focusable.
    constexpr float kBackdropShare = 0.95f;
    for (const Node& node : nodes_) {
        auto* widget = FindPart<Selectable>(*node.object, kSelectable);
        if (!widget || !widget->Usable()) continue;
        const Rect bounds = Bounds(node.toCanvas, node.rect);
        if (bounds.size().x >= size_.x * kBackdropShare && bounds.size().y >= size_.y * kBackdropShare) continue;
        const ScrollView* list = nullptr;
        if (node.clipped)
            for (const GameObject* up = node.object->parent(); up && !list; up = up->parent())
                list = FindPart<ScrollView>(*up, kScrollView);
        glm::vec2 probe = bounds.center();
        const GameObject* reach = &widget->gameObject();
        if (node.clipped && !node.clip.Contains(probe)) {
            // Scrolled out of sight: the scroll view must be reachable where it is nearest.
            if (!list) continue;
            // The nearest point one unit inside the clip: a centre at y = -50 with a clip from 100
            // to 700 is probed at 101. The list, not the hidden widget, must then be what the
            // pointer meets.
            probe = glm::clamp(probe, node.clip.min + 1.0f, node.clip.max - 1.0f);
            reach = &list->gameObject();
        }
        const glm::vec2 screen = probe * scale_;
        if (AnotherCanvasOnTop(screen)) continue;
        bool reached = false;
        for (const GameObject* o = HitTest(probe); o && !reached; o = o->parent()) reached = o == reach;
        if (reached)
            out.push_back({widget, {bounds.min * scale_, bounds.max * scale_}, const_cast<Canvas*>(this), list,
                           list ? node.clip.max.y * scale_ : 0});
    }
}

void Canvas::BringIntoView(const Selectable& widget, const Rect& bounds) const {
    // With the ring round it in view too.
    const Rect inCanvas{bounds.min / scale_ - kFocusRingReach, bounds.max / scale_ + kFocusRingReach};
    // Goes on past the first scroll view, so that lists nested in lists each get the request.
    for (GameObject* up = widget.gameObject().parent(); up && up != &gameObject(); up = up->parent())
        if (auto* scroll = FindPart<ScrollView>(*up, kScrollView)) scroll->BringIntoView(inCanvas);
}

void Canvas::HandlePointer(const input::PointerEvent& event, bool pressWasHere) {
    const glm::vec2 p = ScreenToCanvas(event.position);
    PointerInfo info{p, press_ ? press_->pressPosition : p, press_ ? p - press_->last : glm::vec2(0), true};
    switch (event.action) {
        case input::PointerAction::Press: {
            if (press_) HandlePointer({input::PointerAction::Release, event.position}, false);  // a release that never came
            Layout();  // what the last events' handlers changed
            // A press belongs to the canvas the player saw on top: a click that opened another
            // canvas's page within the frame is not also a press on that page.
            GameObject* hit = !pressWasHere || AnotherCanvasOnTop(event.position) ? nullptr : HitTest(p);
            const auto [pressWidget, pressTarget] = FindUp(hit, gameObject(), [](const PointerTarget& t) { return t.TakesPress(); });
            const auto [dragWidget, dragTarget] = FindUp(hit, gameObject(), [](const PointerTarget& t) { return t.TakesDrag(); });
            // Canvases are handed the frame's presses wherever they land, so a press on another
            // canvas or on empty screen also takes the focus away here.
            if (focused_ && pressWidget != focused_) focused_->Unfocus();
            if (!pressTarget && !dragTarget) return;
            press_ = std::make_unique<Press>(Press{p, p, pressWidget, pressTarget, dragWidget, dragTarget});
            if (pressTarget) pressTarget->OnPointerDown(info);
            // A widget that takes both (a slider) drags from the first touch.
            if (press_ && dragTarget && dragWidget == pressWidget) {
                // No threshold here, and `cancelled` stays false, so on release such a widget gets
                // OnEndDrag and then OnPointerUp.
                press_->dragging = true;
                dragTarget->OnBeginDrag(info);
            }
            break;
        }
        case input::PointerAction::Move: {
            if (!press_) return;
            Press& press = *press_;
            // `info` was filled in before this, so its movement is still measured from the
            // previous point.
            press.last = p;
            if (press.dragging) {
                if (press.dragTarget) press.dragTarget->OnDrag(info);
            } else if (press.dragTarget && glm::distance(p, press.pressPosition) >= dragThreshold) {
                // The threshold is in canvas units: a press at (100, 100) moved to (108, 106) has
                // gone 10 and becomes a drag by default. The pressed widget is told first, then
                // the drag starts from where the press began and catches up with the pointer.
                if (press.pressTarget) press.pressTarget->OnPressCancelled();
                press.cancelled = true;
                press.dragging = true;
                press.dragTarget->OnBeginDrag({press.pressPosition, press.pressPosition, glm::vec2(0), true});
                // Asked again because OnBeginDrag may have made the widget go away, and Forget
                // clears the target.
                if (press.dragTarget) press.dragTarget->OnDrag(info);
            } else if (press.pressTarget) {
                info.inside = Covers(p, press.pressWidget);
                press.pressTarget->OnPointerMove(info);
            }
            break;
        }
        case input::PointerAction::Release: {
            if (!press_) return;
            Press& press = *press_;
            // The drag ends before the press. The press target is read only afterwards, so a
            // widget that Forget removed during OnEndDrag gets no OnPointerUp.
            if (press.dragging && press.dragTarget) press.dragTarget->OnEndDrag(info);
            if (press.pressTarget && !press.cancelled) {
                info.inside = Covers(p, press.pressWidget);
                press.pressTarget->OnPointerUp(info);
            }
            // Dropped after the handlers, since Forget needs the record to clear the targets of
            // widgets they remove.
            press_.reset();
            break;
        }
    }
}

namespace {
// The top canvas with a widget at a screen point, and that widget; or nothing.
struct TopHit {
    Canvas* canvas = nullptr;
    GameObject* widget = nullptr;
};
// Reads each canvas's nodes as they stand, without a layout; callers see to it that these are
// fresh enough.
TopHit HitOnTop(const std::vector<Canvas*>& canvases, glm::vec2 screenPoint) {
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (GameObject* hit = (*it)->HitTest((*it)->ScreenToCanvas(screenPoint))) return {*it, hit};
    return {};
}

// For each of this frame's pointer events, the canvas whose widget a press or release landed on;
// worked out once a frame, by the first canvas or caller to ask, before any handler ran. The
// canvases it lays out for that keep the layout as this frame's.
const std::vector<const Canvas*>& JudgedEvents(const Scene& scene) {
    struct Judged {
        const Scene* scene = nullptr;
        std::uint64_t frame = 0;
        std::vector<const Canvas*> canvas;
    };
    static Judged judged;
    const std::vector<input::PointerEvent>& events = input::Events();
    // Judged again only for another scene, frame or number of events. Later callers in the frame
    // get the first answer even if handlers have changed the screen since.
    if (judged.scene != &scene || judged.frame != input::FrameSerial() || judged.canvas.size() != events.size()) {
        judged = {&scene, input::FrameSerial(), {}};
        const bool pressOrRelease = std::any_of(events.begin(), events.end(), [](const input::PointerEvent& event) {
            return event.action != input::PointerAction::Move;
        });
        // With only moves in the frame there is nothing to judge, so no canvas is laid out here
        // and each Update does its own layout.
        const std::vector<Canvas*> canvases = pressOrRelease ? CanvasesOf(scene) : std::vector<Canvas*>{};
        for (Canvas* canvas : canvases) canvas->LayoutForFrame(judged.frame);
        for (const input::PointerEvent& event : events)
            judged.canvas.push_back(event.action == input::PointerAction::Move ? nullptr : HitOnTop(canvases, event.position).canvas);
    }
    return judged.canvas;
}
} // namespace

void Canvas::LayoutForFrame(std::uint64_t inputFrame) {
    Layout();
    laidOutFor_ = inputFrame;
}

void Canvas::Update() {
    const std::vector<const Canvas*>& judged = JudgedEvents(scene());  // before any handler changes the screen
    // The exchange uses up the mark, so a layout made while judging serves one Update and a later
    // one cannot take it for fresh.
    if (std::exchange(laidOutFor_, kNoFrame) != input::FrameSerial()) Layout();
    const std::vector<input::PointerEvent>& events = input::Events();
    for (std::size_t i = 0; i < events.size(); ++i) HandlePointer(events[i], judged[i] == this);
    FollowNavigation(scene());
    for (const text_input::TextEvent& event : text_input::Events()) {
        // Checked for each event, because a key handled just before may have ended the focus; the
        // rest of the frame's text is then dropped.
        if (!focused_) break;
        switch (event.kind) {
            case text_input::TextEvent::Kind::Text: TypeText(event.utf8); break;
            case text_input::TextEvent::Kind::Composition: Compose(event.utf8); break;
            case text_input::TextEvent::Kind::Key: PressKey(event.key); break;
        }
    }
}

void Canvas::TypeText(std::string_view utf8) {
    if (focused_) focused_->InsertText(utf8);
}

void Canvas::Compose(std::string_view utf8) {
    if (focused_) focused_->SetComposition(utf8);
}

void Canvas::PressKey(EditKey key) {
    if (focused_) focused_->PressKey(key);
}

void Canvas::SetFocus(InputField* field) {
    if (focused_ == field) return;
    InputField* previous = focused_;
    // In place before the old field is told, so a ClearFocus for the old field finds another one
    // focused and leaves it alone.
    focused_ = field;
    text_input::SetFocusHeld(this, focused_ != nullptr);
    if (previous) previous->Unfocus();
}

void Canvas::ClearFocus(const InputField* field) {
    if (focused_ == field) focused_ = nullptr;
    text_input::SetFocusHeld(this, focused_ != nullptr);
}

void Canvas::Forget(const Component& widget) {
    // The press itself stays alive with the other pair intact: when a button inside a dragged list
    // goes away, the list still gets its moves and its OnEndDrag.
    if (press_ && press_->pressWidget == &widget) press_->pressWidget = nullptr, press_->pressTarget = nullptr;
    if (press_ && press_->dragWidget == &widget) press_->dragWidget = nullptr, press_->dragTarget = nullptr;
    if (focused_ == &widget) focused_ = nullptr;
    text_input::SetFocusHeld(this, focused_ != nullptr);
}

void ForgetWidget(const Component& widget) {
    ForgetFocus(widget);
    for (Canvas* canvas : LiveCanvases()) canvas->Forget(widget);
}

// ---- drawing ----

void Canvas::Build(UiDrawList& out) {
    // Laid out again because handlers and other components may have changed the tree since Update.
    Layout();
    const Affine2 toScreen = Affine2::Scale(glm::vec2(scale_));
    for (const Node& node : nodes_) {
        const WidgetFrame frame{node.rect, toScreen * node.toCanvas, scale_, node.tint, node.mirrored};
        const UiClip clip{node.clipped, {node.clip.min * scale_, node.clip.max * scale_}};
        if (clip.enabled && !Overlap(Bounds(frame.toScreen, node.rect), clip.rect)) continue;
        out.SetClip(clip);
        const GameObject& o = *node.object;
        // A pass of its own ahead of the graphics, so shadows lie beneath them whatever the order
        // of the components.
        for (const auto& c : o.components())
            if ((KindsOf(*c) & kPanelShadow) && c->enabled()) {
                const std::uint32_t first = out.vertexCount();
                static_cast<const PanelShadow*>(c.get())->Emit(out, frame);
                out.Note(o, DrawnWidget::Kind::Shadow, first);
            }
        const VertexGradient* gradient = FindPart<VertexGradient>(o, kVertexGradient);
        for (const auto& c : o.components()) {
            const std::uint32_t kinds = KindsOf(*c);
            if (!(kinds & kGraphic) || !c->enabled()) continue;
            auto* graphic = static_cast<Graphic*>(c.get());
            const std::uint32_t first = out.vertexCount();
            graphic->Emit(out, frame);
            // `first` marks where this graphic's vertices begin, so the gradient leaves alone what
            // was drawn before it.
            if (gradient) gradient->Apply(out, first, frame);
            if (kinds & kLabel) {
                auto* label = static_cast<Label*>(graphic);
                out.Note(o, DrawnWidget::Kind::Text, first, label->text);
                // An input field shows its text in a child label named "Text"; its caret goes on top.
                if (o.name() == "Text")
                    for (const GameObject* up = o.parent(); up; up = up->parent())
                        if (const auto* field = FindPart<InputField>(*up, kInputField); field && field->textLabel() == label) {
                            // Emitted after the gradient was applied, so the caret keeps its own
                            // colour.
                            field->EmitCaret(out, frame, *label);
                            break;
                        }
            } else {
                out.Note(o, DrawnWidget::Kind::Image, first);
            }
        }
    }
    // Comes after all nodes, so the ring lies over this canvas's objects yet under canvases drawn
    // later. It keeps the widget's clip, and a focused widget without a node here gets no ring.
    if (const Selectable* focused = FocusedWidget())
        for (const Node& node : nodes_)
            if (node.object == &focused->gameObject()) {
                out.SetClip({node.clipped, {node.clip.min * scale_, node.clip.max * scale_}});
                EmitFocusRing(out, Bounds(toScreen * node.toCanvas, node.rect), scale_, ShapeCorner(*focused));
                break;
            }
    // Otherwise the last clip would carry over to whatever is appended next, such as the following
    // canvas.
    out.SetClip({});
}

std::vector<Canvas*> CanvasesOf(const Scene& scene) {
    std::vector<Canvas*> out;
    for (Canvas* c : LiveCanvases())
        if (&c->scene() == &scene && c->IsActiveAndEnabled()) out.push_back(c);
    // Serials are unique, so no two canvases compare equal and the order is the same on every
    // call.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->creationOrder() < b->creationOrder();
    });
    return out;
}

void BuildInterface(const Scene& scene, UiDrawList& out) {
    out.Clear();
    for (Canvas* canvas : CanvasesOf(scene)) canvas->Build(out);
}

// Uses the latest layouts without renewing them, so a change made since then does not show in the
// answer.
GameObject* WidgetAt(const Scene& scene, glm::vec2 screenPoint) { return HitOnTop(CanvasesOf(scene), screenPoint).widget; }

bool EventOnWidget(const Scene& scene, std::size_t eventIndex) {
    const std::vector<const Canvas*>& judged = JudgedEvents(scene);
    // Moves are stored as null and so give false even over a widget, as does an index past the
    // frame's events.
    return eventIndex < judged.size() && judged[eventIndex] != nullptr;
}

} // namespace engine
