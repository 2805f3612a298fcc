#pragma once
// Reading the low-poly parts of a model description (the fields are listed in MeshLibrary.h).
// Figures share one body plan and differ in their colours, so a colour may also be "$name",
// looked up in the palette the caller passes.
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Primitives.h"

namespace engine::render {

using Palette = std::map<std::string, glm::vec4, std::less<>>;

// "#rrggbb", "#rrggbbaa", 3 or 4 numbers in 0..1, or "$name" of the palette.
std::optional<glm::vec4> ParseColor(const nlohmann::json& value, const Palette* palette = nullptr);

// Appends one part description, with its mirror and repeat copies, to `parts`. Returns an
// empty text, or one line naming `context` and the field.
std::string ParsePart(const nlohmann::json& node, const std::string& context, std::vector<Part>& parts,
                      const Palette* palette = nullptr);

} // namespace engine::render
