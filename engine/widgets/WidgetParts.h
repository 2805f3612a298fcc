#pragma once
// Finding the widget components of an object quickly. The canvas looks at every component of
// every interface object each frame; a dynamic_cast per component and type costs more than
// the layout itself, so what a component is gets worked out once per class and kept.
#include <cstdint>

#include "engine/scene/GameObject.h"

namespace engine {

class RectTransform;

enum WidgetKind : std::uint32_t {
    kRectTransform = 1 << 0,
    kGraphic = 1 << 1,
    kLabel = 1 << 2,
    kSelectable = 1 << 3,
    kLayoutGroup = 1 << 4,
    kLayoutElement = 1 << 5,
    kScrollView = 1 << 6,
    kAnimator = 1 << 7,
    kPanelShadow = 1 << 8,
    kVertexGradient = 1 << 9,
    kPointerTarget = 1 << 10,
    kInputField = 1 << 11,
    kCanvas = 1 << 12,
};

// The kinds a component is (by its class, looked up once per class).
std::uint32_t KindsOf(const Component& component);

// The object's first enabled component of a kind, as T (which must be that kind's class).
template <typename T>
T* FindPart(const GameObject& object, WidgetKind kind) {
    for (const auto& c : object.components())
        if ((KindsOf(*c) & kind) && c->enabled()) return static_cast<T*>(c.get());
    return nullptr;
}

// The object's RectTransform, enabled or not (its rectangle counts either way).
RectTransform* RectOf(const GameObject& object);

} // namespace engine
