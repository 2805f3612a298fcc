#pragma once
// Reading widget values from templates: colours as [r, g, b, a], names of alignments.
#include <glm/vec4.hpp>

#include <string>
#include <vector>

#include "engine/scene/Params.h"
#include "engine/widgets/Geometry.h"

namespace engine {

inline void ReadColor(Params& p, const char* key, glm::vec4& color) {
    std::vector<float> rgba;
    p.ReadOptional(key, rgba);
    if (rgba.empty()) return;
    if (rgba.size() != 4) return p.Fail(key, "is not four numbers");
    color = {rgba[0], rgba[1], rgba[2], rgba[3]};
}

inline void ReadAlignment(Params& p, const char* key, Alignment& alignment) {
    std::string name;
    p.ReadOptional(key, name);
    if (!name.empty() && !ParseAlignment(name, alignment)) p.Fail(key, "is not UpperLeft, MiddleCenter, LowerRight or the like");
}

} // namespace engine
