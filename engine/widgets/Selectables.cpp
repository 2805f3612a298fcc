/*
 * Turns presses, drags and activation into taps, switch flips and slider values. Pointer-down sets
 * the press flags that the tint and scale are read from, and pointer-up resolves them into a tap,
 * which reaches a button or toggle through OnTap. A slider instead takes its value on press and
 * drag, and leaves moving its children to Sync. The Configure methods write fields directly, so
 * loading fires no change callbacks.
 */
#include "engine/widgets/Selectables.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/WidgetParams.h"

namespace engine {

// ---- Selectable ----

glm::vec4 Selectable::LookTint() const {
    // Tested first, so a widget disabled in the middle of a press shows the disabled look, not the
    // pressed one.
    if (!interactable) return disabledTint;
    return pressed() ? pressedTint : glm::vec4(1);
}

float Selectable::LookScale() const { return interactable && pressed() ? pressedScale : 1.0f; }

void Selectable::OnPointerDown(const PointerInfo&) {
    pressed_ = true;
    inside_ = true;
}

void Selectable::OnPointerUp(const PointerInfo& info) {
    // Decided before the flags are cleared, and the flags are cleared before OnTap runs, so
    // callbacks already see the widget released.
    const bool tap = pressed_ && info.inside && Usable();
    pressed_ = inside_ = false;
    if (tap) OnTap(info);
}

void Selectable::OnDisable() {
    pressed_ = inside_ = false;
    ForgetWidget(*this);
}

void Selectable::OnDestroy() { ForgetWidget(*this); }

void Selectable::ConfigureSelectable(Params& p) {
    p.ReadOptional("interactable", interactable);
    ReadColor(p, "pressedTint", pressedTint);
    ReadColor(p, "disabledTint", disabledTint);
    p.ReadOptional("pressedScale", pressedScale);
}

// ---- Button ----

Component* Button::FindClickReceiver() const {
    auto lists = [&](const GameObject& o) -> Component* {
        for (const auto& c : o.components())
            for (const NamedMethod& m : c->NamedMethods())
                if (m.name == clickMethod) return c.get();
        return nullptr;
    };
    // An explicit target is final: when it is missing or lacks the method, the parents are not
    // searched.
    if (!clickTarget.empty()) {
        const GameObject* target = scene().Find(clickTarget);
        return target ? lists(*target) : nullptr;
    }
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (Component* c = lists(*o)) return c;
    return nullptr;
}

void Button::Start() {
    if (!clickMethod.empty() && !FindClickReceiver())
        log::Error("button '{}': no component {} lists the method '{}'", gameObject().name(),
                   clickTarget.empty() ? "on it or its parents" : "on '" + clickTarget + "'", clickMethod);
}

void Button::Click() {
    if (!Usable()) return;
    if (onClick) onClick();
    // Looked up afresh on each click and after onClick, so no receiver pointer is kept between
    // clicks.
    if (!clickMethod.empty())
        if (Component* receiver = FindClickReceiver()) receiver->CallNamed(clickMethod);
}

void Button::Configure(Params& p) {
    ConfigureSelectable(p);
    p.ReadOptional("clickMethod", clickMethod);
    p.ReadOptional("clickTarget", clickTarget);
}

// ---- Toggle ----

void Toggle::SetIsOn(bool on, bool notify) {
    // Setting the current state again is silent, so a callback that writes the same value back
    // does not recurse.
    if (on == isOn) return;
    isOn = on;
    Sync();
    if (notify && onValueChanged) onValueChanged(isOn);
}

void Toggle::Sync() {
    if (GameObject* mark = gameObject().FindDescendant("Checkmark"); mark && mark->activeSelf() != isOn) mark->SetActive(isOn);
}

void Toggle::Configure(Params& p) {
    ConfigureSelectable(p);
    p.ReadOptional("isOn", isOn);
}

// ---- Slider ----

float Slider::normalizedValue() const {
    return maxValue > minValue ? std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f) : 0.0f;
}

void Slider::SetValue(float v, bool notify) {
    // NaN would pass through the clamp and stick in `value`, so non-finite input leaves the old
    // value.
    if (!std::isfinite(v)) return;
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    // Rounding can overshoot when the range is not a multiple of the step: with 0 to 10 and step
    // 4, 10 rounds to 12 and is cut back to 10.
    if (step > 0) v = std::min(minValue + std::round((v - minValue) / step) * step, maxValue);
    if (wholeNumbers) v = std::round(v);
    if (v == value) return;
    value = v;
    if (notify && onValueChanged) onValueChanged(value);
}

bool Slider::Nudge(int direction) {
    // Still true when not usable, so a disabled slider keeps the sideways push from moving the
    // focus.
    if (!Usable()) return true;
    const float range = maxValue - minValue;
    // Whole numbers move by at least 1, as a smaller push would round back: 0 to 10 gives 1, 0 to
    // 100 gives 5.
    const float by = step > 0 ? step : wholeNumbers ? std::max(1.0f, std::round(range / 20)) : range / 20;
    SetValue(value + static_cast<float>(direction) * by);
    return true;
}

void Slider::Sync() {
    const float t = normalizedValue();
    if (GameObject* fill = gameObject().FindDescendant("Fill"))
        if (auto* rt = fill->GetComponent<RectTransform>()) rt->anchorMax.x = t;
    if (GameObject* handle = gameObject().FindDescendant("Handle"))
        if (auto* rt = handle->GetComponent<RectTransform>()) rt->anchorMin.x = rt->anchorMax.x = t;
}

void Slider::SetFromPointer(glm::vec2 canvasPoint) {
    const auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt || !Usable() || rt->size().x <= 0) return;
    // Undoing the widget's transform makes the position hold for moved or scaled sliders. With a
    // width of 200 and a left edge at -100, local x 50 gives 0.75, or 0.25 when mirrored.
    const glm::vec2 local = rt->toCanvas().Inverse().Apply(canvasPoint);
    const float fromLeft = (local.x - rt->rect().min.x) / rt->size().x;
    const float t = std::clamp(rt->mirrored() ? 1 - fromLeft : fromLeft, 0.0f, 1.0f);
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::OnPointerDown(const PointerInfo& info) {
    Selectable::OnPointerDown(info);
    SetFromPointer(info.position);
}

void Slider::OnDrag(const PointerInfo& info) { SetFromPointer(info.position); }

void Slider::Configure(Params& p) {
    ConfigureSelectable(p);
    p.ReadOptional("minValue", minValue);
    p.ReadOptional("maxValue", maxValue);
    p.ReadOptional("value", value);
    p.ReadOptional("step", step);
    p.ReadOptional("wholeNumbers", wholeNumbers);
}

} // namespace engine
