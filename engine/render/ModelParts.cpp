/*
 * Turns one JSON part description into Part values at the end of the caller's vector, and colour
 * values into vec4. ParsePart refuses unknown fields first, then reads the values through Params,
 * checks their ranges and lastly makes the repeat and mirror copies. Since copies are pushed only
 * after the last check, a failed description leaves the vector as it was. Colours pass from
 * ReadColor to ParseColor, which resolves palette names itself and leaves other forms to
 * ParseHexOrNumbers.
 */
#include "engine/render/ModelParts.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/scene/Params.h"

namespace engine::render {
namespace {

// The names ParsePart lets through. A field it reads must also stand here, or the description is
// refused before the read is reached.
constexpr std::array kPartFields = {"shape",     "size",      "radius",      "tube",      "radiusTop",  "height",   "bevel",
                                    "segments",  "detail",    "smooth",      "color",      "colorTop", "colorEdge",
                                    "glow",      "stripes",   "stripeAxis",  "stripeColor", "position", "rotation",
                                    "scale",     "mirrorX",   "repeat"};

// "cone" has no shape of its own: it maps to Cylinder, and ParsePart tells it apart by the text to
// give it a top radius of 0.
std::optional<Shape> ShapeNamed(std::string_view name) {
    if (name == "box") return Shape::Box;
    if (name == "bevelBox") return Shape::BevelBox;
    if (name == "cylinder" || name == "cone") return Shape::Cylinder;
    if (name == "sphere") return Shape::Sphere;
    if (name == "wedge") return Shape::Wedge;
    if (name == "capsule") return Shape::Capsule;
    if (name == "disc") return Shape::Disc;
    if (name == "torus") return Shape::Torus;
    return std::nullopt;
}

// Alpha stays 1 unless the value gives it: "#ff8000" becomes (1, 0.502, 0, 1), as 0x80 is 128 and
// 128 / 255 is about 0.502.
std::optional<glm::vec4> ParseHexOrNumbers(const nlohmann::json& v) {
    if (v.is_string()) {
        const std::string text = v.get<std::string>();
        // With the length held to 7 or 9, the pairs read below end exactly at the end of the text.
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
        glm::vec4 c{1};
        for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
            unsigned value = 0;
            for (std::size_t k = i; k < i + 2; ++k) {
                // The cast to unsigned char is needed because tolower is undefined for negative
                // values, which a non-ASCII char can have.
                const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(text[k])));
                const int digit = (ch >= '0' && ch <= '9') ? ch - '0' : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10 : -1;
                if (digit < 0) return std::nullopt;
                value = value * 16 + static_cast<unsigned>(digit);
            }
            c[static_cast<int>(channel)] = static_cast<float>(value) / 255.0f;
        }
        return c;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return std::nullopt;
    glm::vec4 c{1};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return std::nullopt;
        // Numbers out of range are clamped, not refused: 1.5 is taken as 1.
        c[static_cast<int>(i)] = std::clamp(v[i].get<float>(), 0.0f, 1.0f);
    }
    return c;
}

// Leaves `out` alone when the field is absent, so the part's default colour stands. After an
// earlier failure it does nothing, which keeps that first error as the one reported.
void ReadColor(const nlohmann::json& node, Params& p, const char* key, const Palette* palette, glm::vec4& out) {
    if (!node.contains(key) || !p.ok()) return;
    if (const auto c = ParseColor(node[key], palette)) out = *c;
    else p.Fail(key, "is not a colour (\"#rrggbb\", 3 or 4 numbers, or a palette name)");
}

} // namespace

std::optional<glm::vec4> ParseColor(const nlohmann::json& value, const Palette* palette) {
    if (value.is_string() && value.get_ref<const std::string&>().starts_with('$')) {
        if (!palette) return std::nullopt;
        const auto it = palette->find(value.get_ref<const std::string&>().substr(1));
        if (it == palette->end()) return std::nullopt;
        return it->second;
    }
    return ParseHexOrNumbers(value);
}

std::string ParsePart(const nlohmann::json& node, const std::string& context, std::vector<Part>& parts,
                      const Palette* palette) {
    if (!node.is_object()) return context + " is not an object";
    // Runs before the values are read, so that a misspelt optional field is reported instead of
    // silently leaving its default in place.
    for (const auto& [key, value] : node.items())
        if (std::find(kPartFields.begin(), kPartFields.end(), key) == kPartFields.end())
            return fmt::format("{}.{} is not a known field", context, key);
    Params p(node, context);
    std::string shapeName;
    p.Read("shape", shapeName);
    if (!p.ok()) return p.error();
    Part part;
    const auto shape = ShapeNamed(shapeName);
    if (!shape) return fmt::format("{}.shape '{}' is not a known shape", context, shapeName);
    part.shape = *shape;
    // Comes before radiusTop is read, so a cone that states its own radiusTop keeps the stated
    // one.
    if (shapeName == "cone") part.radiusTop = 0.0f;
    p.ReadOptional("size", part.size);
    p.ReadOptional("radius", part.radius);
    if (p.Has("radiusTop")) {
        float top = 0;
        p.Read("radiusTop", top);
        part.radiusTop = top;
    }
    p.ReadOptional("height", part.height);
    p.ReadOptional("bevel", part.bevel);
    p.ReadOptional("tube", part.tube);
    p.ReadOptional("segments", part.segments);
    p.ReadOptional("detail", part.detail);
    p.ReadOptional("smooth", part.smooth);
    ReadColor(node, p, "color", palette, part.color);
    if (node.contains("colorTop")) {
        glm::vec4 top{1};
        ReadColor(node, p, "colorTop", palette, top);
        part.colorTop = top;
    }
    ReadColor(node, p, "colorEdge", palette, part.colorEdge);
    p.ReadOptional("glow", part.glow);
    p.ReadOptional("stripes", part.stripes);
    std::string axis = "x";
    p.ReadOptional("stripeAxis", axis);
    ReadColor(node, p, "stripeColor", palette, part.stripeColor);
    p.ReadOptional("position", part.position);
    p.ReadOptional("rotation", part.rotation);
    p.ReadOptional("scale", part.scale);
    bool mirror = false;
    p.ReadOptional("mirrorX", mirror);
    // One test covers the reads since the shape; the range checks below rely on it.
    if (!p.ok()) return p.error();
    if (axis != "x" && axis != "y" && axis != "z") return context + ".stripeAxis is not x, y or z";
    // The check above leaves a single letter, so x, y and z become 0, 1 and 2.
    part.stripeAxis = axis[0] - 'x';
    if (part.segments < 3 || part.segments > 64) return context + ".segments is not between 3 and 64";
    if (part.detail < 0 || part.detail > 3) return context + ".detail is not between 0 and 3";
    if (part.stripes < 0 || part.stripes > 32) return context + ".stripes is not between 0 and 32";

    // Without a repeat field these defaults make the loop below run once, with no offset.
    int count = 1;
    glm::vec3 step{0};
    if (node.contains("repeat")) {
        const auto& repeat = node["repeat"];
        Params r(repeat, context + ".repeat");
        r.Read("count", count);
        r.Read("step", step);
        if (!r.ok()) return r.error();
        if (count < 1 || count > 256) return context + ".repeat.count is not between 1 and 256";
    }
    for (int k = 0; k < count; ++k) {
        Part copy = part;
        // Each copy is offset from the original, not from the copy before. With position x 1, step
        // x 2 and count 3 the parts stand at 1, 3 and 5, and their mirrors at -1, -3 and -5.
        copy.position += step * static_cast<float>(k);
        parts.push_back(copy);
        if (mirror) {
            // Reflection in the plane x = 0 reverses turns about y and z but keeps those about x,
            // so rotation.x is left as it is. The unmirrored part is already in the vector, so
            // `copy` can be changed in place.
            copy.position.x = -copy.position.x;
            copy.rotation.y = -copy.rotation.y;
            copy.rotation.z = -copy.rotation.z;
            parts.push_back(copy);
        }
    }
    return {};
}


} // namespace engine::render
