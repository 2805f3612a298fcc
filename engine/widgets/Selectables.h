#pragma once
// Widgets the player presses: buttons, toggles, sliders. Each has a pressed and a disabled
// look (a colour factor and a scale over the whole widget, labels included) and reports
// through a std::function or, from content, a named method of a component.
#include <glm/vec4.hpp>

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/widgets/Geometry.h"
#include "engine/widgets/Pointer.h"

namespace engine {

class Selectable : public Component, public PointerTarget {
public:
    bool interactable = true;
    glm::vec4 pressedTint{0.85f, 0.85f, 0.85f, 1};
    glm::vec4 disabledTint{0.7f, 0.7f, 0.7f, 0.55f};
    float pressedScale = 0.95f;  // about the pivot, while pressed

    bool pressed() const { return pressed_ && inside_; }
    // Takes input now: interactable, enabled, on an active object.
    bool Usable() const { return interactable && IsActiveAndEnabled(); }
    glm::vec4 LookTint() const;
    float LookScale() const;
    // Called by the canvas before its children are laid out (children that show state).
    virtual void Sync() {}
    // What a tap does, for the keyboard and gamepads (the focused widget). Nothing when not usable.
    void Activate() {
        if (Usable()) OnTap(PointerInfo{});
    }
    // A sideways push while focused (sliders move); false: the push moves the focus instead.
    virtual bool Nudge(int) { return false; }

    bool TakesPress() const override { return true; }
    void OnPointerDown(const PointerInfo& info) override;
    void OnPointerMove(const PointerInfo& info) override { inside_ = info.inside; }
    void OnPointerUp(const PointerInfo& info) override;
    void OnPressCancelled() override { pressed_ = false; }
    void OnDisable() override;
    void OnDestroy() override;

protected:
    void ConfigureSelectable(Params& p);
    // A completed tap: pressed and released over the widget while usable.
    virtual void OnTap(const PointerInfo&) {}
    bool pressed_ = false, inside_ = false;
};

class Button : public Selectable {
public:
    std::function<void()> onClick;
    // From content: a named method ("ButtonPlayClick") of a component on the object named
    // `clickTarget` (searched in the scene), or with no target on the button's own object or
    // the nearest parent that has it. A name no component lists is logged once, at Start.
    std::string clickMethod;
    std::string clickTarget;

    // What a tap does; also for the back key and tests. Nothing when not usable.
    void Click();
    void Start() override;
    void Configure(Params& p) override;

protected:
    void OnTap(const PointerInfo&) override { Click(); }

private:
    Component* FindClickReceiver() const;
};

// A switch: a tap flips `isOn`; its child named "Checkmark" is shown while on.
class Toggle : public Selectable {
public:
    bool isOn = false;
    std::function<void(bool)> onValueChanged;

    void SetIsOn(bool on, bool notify = true);
    void Sync() override;
    void Configure(Params& p) override;

protected:
    void OnTap(const PointerInfo&) override { SetIsOn(!isOn); }
};

// A value between minValue and maxValue, set by pressing and dragging along the slider
// (left to right). Its descendant "Fill" is stretched to the value and "Handle" is placed at
// it. With a step, values snap to minValue + k * step; wholeNumbers snaps to integers.
class Slider : public Selectable {
public:
    float minValue = 0, maxValue = 1;
    float value = 0;
    float step = 0;
    bool wholeNumbers = false;
    std::function<void(float)> onValueChanged;

    Slider() { pressedScale = 1; }
    // Clamps and snaps; reports a change when `notify`.
    void SetValue(float v, bool notify = true);
    float normalizedValue() const;
    void Sync() override;
    void Configure(Params& p) override;

    bool TakesDrag() const override { return true; }
    // A twentieth of the range (or one step) towards the maximum (+1) or the minimum (-1).
    bool Nudge(int direction) override;
    void OnPointerDown(const PointerInfo& info) override;
    void OnDrag(const PointerInfo& info) override;

private:
    void SetFromPointer(glm::vec2 canvasPoint);
};

} // namespace engine
