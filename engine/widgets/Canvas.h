#pragma once
// The root of an interface: lays out the objects below it in reference pixels of a 480 x 800
// screen scaled to the real one, hands the frame's pointer events to the widget drawn on top,
// and produces the frame's triangles. Each frame it walks its objects in order (an object,
// then its children in order, later ones on top); inactive objects, and objects faded to
// nothing, are neither drawn nor hit, so pages and dialogs show and hide as wholes with their
// active flag (or their "TriOpen"/"TriClose" scale-and-fade clips).
//
// A canvas on an object below another canvas is a root of its own (the whole screen, its own
// sort order); the outer canvas leaves that object to it.
//
// Scale: the screen's width and height are compared with the reference size and the scale
// is the geometric blend of the two ratios (`matchWidthOrHeight`: 0 follows the width, 1 the
// height); the canvas is then the screen divided by the scale, so stretched anchors fill
// screens of other shapes.
#include <glm/vec2.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/widgets/DrawList.h"
#include "engine/widgets/Geometry.h"
#include "engine/widgets/Pointer.h"

namespace engine {

class InputField;
class Scene;
class ScrollView;
class Selectable;

class Canvas : public Component {
public:
    glm::vec2 referenceSize{480, 800};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;            // canvases with higher orders are drawn later, on top
    float dragThreshold = 10;     // reference pixels a press must move to become a drag

    Canvas();
    ~Canvas() override;

    void Configure(Params& p) override;
    // Lays out and hands this frame's pointer events (engine::input) to the widgets.
    void Update() override;

    // ---- layout ----
    void Layout();
    // Lays out now for the canvas's next Update, which uses the layout as it is when it comes
    // within the same input frame.
    void LayoutForFrame(std::uint64_t inputFrame);
    float scaleFactor() const { return scale_; }
    glm::vec2 size() const { return size_; }  // reference pixels
    glm::vec2 ScreenToCanvas(glm::vec2 screen) const { return screen / scale_; }
    // The object drawn on top at a canvas point that takes the pointer (a graphic with
    // raycastTarget, or a widget), or nothing.
    GameObject* HitTest(glm::vec2 canvasPoint) const;

    // ---- input ----
    // A widget the keyboard or a gamepad may focus: usable, not a backdrop as big as the
    // screen, and reachable by the pointer now (or, in a scroll view the pointer reaches,
    // scrolled out of sight).
    struct Focusable {
        Selectable* widget = nullptr;
        Rect bounds;  // screen pixels
        Canvas* canvas = nullptr;
        // A widget in a scroll view comes in reading order where the view's top is (screen y),
        // so a list is read whole wherever it is scrolled to.
        const ScrollView* list = nullptr;
        float listTop = 0;
    };
    void AddFocusable(std::vector<Focusable>& out) const;
    // Scrolls the widget's scroll views so that it shows; its bounds in screen pixels.
    void BringIntoView(const Selectable& widget, const Rect& bounds) const;
    void HandlePointer(const input::PointerEvent& event, bool pressWasHere);  // screen pixels
    // Text and keys for the focused input field.
    void TypeText(std::string_view utf8);
    void Compose(std::string_view utf8);
    void PressKey(EditKey key);
    InputField* focused() const { return focused_; }
    void SetFocus(InputField* field);
    void ClearFocus(const InputField* field);
    // A widget going away drops any press or focus it holds.
    void Forget(const Component& widget);

    // ---- drawing ----
    // Lays out and appends this canvas's triangles.
    void Build(UiDrawList& out);
    std::uint64_t creationOrder() const { return serial_; }
    void Awake() override;

private:
    struct Node;
    struct Press;
    void Visit(GameObject& object, const Rect& parentRect, const Affine2& parentToCanvas, glm::vec4 tint, float alpha,
               const Rect* clip, bool mirror);
    bool Covers(glm::vec2 canvasPoint, const Component* target) const;
    bool AnotherCanvasOnTop(glm::vec2 screenPoint) const;

    float scale_ = 1;
    glm::vec2 size_{480, 800};
    std::vector<Node> nodes_;
    std::unique_ptr<Press> press_;
    InputField* focused_ = nullptr;
    std::uint64_t serial_ = 0;  // creation order: ties of sortOrder
    static constexpr std::uint64_t kNoFrame = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t laidOutFor_ = kNoFrame;  // input frame of a LayoutForFrame not yet used
};

// Every active canvas of the scene, by sort order (later ones on top).
std::vector<Canvas*> CanvasesOf(const Scene& scene);
// Every active canvas of the scene, by sort order, drawn into `out` (cleared first).
void BuildInterface(const Scene& scene, UiDrawList& out);
// The widget on top at a screen point over all canvases of the scene, or nothing: lets the
// game's full-screen touch input leave taps on buttons alone.
GameObject* WidgetAt(const Scene& scene, glm::vec2 screenPoint);
// Whether this frame's pointer event number `eventIndex` (of input::Events()) landed on a widget,
// judged on the screen as it stood when the frame began, before any handler of the frame's
// events changed it: a quick click can press, release and open a page within one frame, and the
// page must not turn the same click into a tap on the empty screen behind it.
bool EventOnWidget(const Scene& scene, std::size_t eventIndex);
// Tells every canvas that a widget is going away.
void ForgetWidget(const Component& widget);

} // namespace engine
