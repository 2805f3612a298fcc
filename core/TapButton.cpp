/*
 * Turns a pointer press and release inside a rectangle into a method call by name. Start searches
 * from the button's own object upwards for a component that lists the method and keeps it as the
 * target. Update then follows the frame's pointer events and calls the target when both ends of a
 * tap lie inside.
 */
#include "core/TapButton.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"
#include "engine/widgets/Widgets.h"

namespace {

bool Lists(const engine::Component& component, std::string_view method) {
    for (const engine::NamedMethod& named : component.NamedMethods())
        if (named.name == method) return true;
    return false;
}

} // namespace

void TapButton::Configure(engine::Params& params) {
    params.ReadOptional("centre", centre);
    params.ReadOptional("size", size);
    params.Read("call", call);
    if (size.x <= 0 || size.y <= 0) params.Fail("size", "is not above 0 in both directions");
}

void TapButton::Start() {
    // Goes from the nearest object to the farthest, so a close component hides one higher up that
    // lists the same name. The break leaves only the inner loop; the filled target_ ends the outer
    // one.
    for (const engine::GameObject* object = &gameObject(); object && !target_; object = object->parent())
        for (const auto& component : object->components())
            if (Lists(*component, call)) {
                target_ = component.get();
                break;
            }
    if (!target_) {
        engine::log::Error("button '{}' calls '{}', which nothing above it offers; the button does nothing",
                           gameObject().name(), call);
        SetEnabled(false);
    }
}

bool TapButton::Contains(glm::vec2 screenPosition) const {
    const engine::device::ScreenSize screen = engine::device::Screen();
    // The axes are scaled separately. On a 960 x 1600 screen the point (480, 800) becomes (240,
    // 400), the default centre; the default size then accepts x from 140 to 340 and y from 360 to
    // 440, edges included.
    const glm::vec2 reference{screenPosition.x * 480.0f / static_cast<float>(screen.width),
                              screenPosition.y * 800.0f / static_cast<float>(screen.height)};
    return std::abs(reference.x - centre.x) <= size.x * 0.5f && std::abs(reference.y - centre.y) <= size.y * 0.5f;
}

void TapButton::Update() {
    if (!target_) return;
    if (const auto* button = gameObject().GetComponent<engine::Button>(); button && !button->interactable) {
        // Forgets a press made earlier, so a release after the button is enabled again does not
        // complete it.
        pressedInside_ = false;
        return;
    }
    for (const engine::input::PointerEvent& event : engine::input::Events()) {
        // A press outside clears the flag too. It lives across frames because the release usually
        // comes in a later one.
        if (event.action == engine::input::PointerAction::Press) pressedInside_ = Contains(event.position);
        if (event.action != engine::input::PointerAction::Release) continue;
        const bool tapped = pressedInside_ && Contains(event.position);
        pressedInside_ = false;
        if (tapped) {
            target_->CallNamed(call);
            return;  // the call may have replaced the scene
        }
    }
}
