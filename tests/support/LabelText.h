#pragma once
// The text a test reads off an object's label, or "<no label>" when the object or its label
// is missing (so a failed expectation says which).
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/widgets/Widgets.h"

namespace testsupport {

inline std::string TextOf(const engine::GameObject* object) {
    const auto* label = object ? object->GetComponent<engine::Label>() : nullptr;
    return label ? label->text : "<no label>";
}

} // namespace testsupport
