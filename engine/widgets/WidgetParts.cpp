#include "engine/widgets/WidgetParts.h"

#include <typeinfo>
#include <utility>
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
    // A program has a few dozen component classes: a short list searched from the front beats
    // hashing.
    static std::vector<std::pair<const std::type_info*, std::uint32_t>> known;
    const std::type_info* type = &typeid(component);
    for (const auto& [t, kinds] : known)
        if (t == type) return kinds;
    const Component* c = &component;
    std::uint32_t k = 0;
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
    known.emplace_back(type, k);
    return k;
}

RectTransform* RectOf(const GameObject& object) {
    for (const auto& c : object.components())
        if (KindsOf(*c) & kRectTransform) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

} // namespace engine
