/*
 * Sorts components into kinds, as a bit mask, so that widget code can test a bit instead of
 * casting. KindsOf works out the mask once per class index and caches it; RectOf uses it to find
 * an object's rectangle.
 */
#include "engine/widgets/WidgetParts.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Effects.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/LayoutGroups.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollView.h"

namespace engine {

std::uint32_t KindsOf(const Component& component) {
    // Read from a table by class index (see ComponentAs): the canvas asks this of every
    // component of every widget each frame.
    constexpr std::uint32_t kNotKnown = ~0u;
    // Indexed by class, so components sharing a class index must have the same kinds. A separate
    // marker is needed for unfilled entries because 0 is a valid answer: a component of none of
    // these kinds.
    static std::vector<std::uint32_t> known;
    const std::uint32_t index = component.classIndex();
    if (index >= known.size()) known.resize(index + 1, kNotKnown);
    if (known[index] != kNotKnown) return known[index];
    const Component* c = &component;
    std::uint32_t k = 0;
    // The tests are independent, since one class can set several bits: a Button is both a
    // Selectable and a PointerTarget.
    if (dynamic_cast<const RectTransform*>(c)) k |= kRectTransform;
    if (dynamic_cast<const Graphic*>(c)) k |= kGraphic;
    if (dynamic_cast<const Label*>(c)) k |= kLabel;
    if (dynamic_cast<const Selectable*>(c)) k |= kSelectable;
    if (dynamic_cast<const LayoutGroup*>(c)) k |= kLayoutGroup;
    if (dynamic_cast<const LayoutElement*>(c)) k |= kLayoutElement;
    if (dynamic_cast<const ScrollView*>(c)) k |= kScrollView;
    if (dynamic_cast<const Animator*>(c)) k |= kAnimator;
    if (dynamic_cast<const PanelShadow*>(c)) k |= kPanelShadow;
    if (dynamic_cast<const VertexGradient*>(c)) k |= kVertexGradient;
    if (dynamic_cast<const PointerTarget*>(c)) k |= kPointerTarget;
    if (dynamic_cast<const InputField*>(c)) k |= kInputField;
    if (dynamic_cast<const Canvas*>(c)) k |= kCanvas;
    known[index] = k;
    return k;
}

RectTransform* RectOf(const GameObject& object) {
    for (const auto& c : object.components())
        if (KindsOf(*c) & kRectTransform) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

} // namespace engine
