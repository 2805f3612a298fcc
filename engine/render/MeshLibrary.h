#pragma once
// The meshes of the content, by name, built at start-up from the model descriptions in
// content/models/*.json. A model is a list of low-poly parts merged into one mesh:
//
//   { "name": "coin", "parts": [
//       { "shape": "cylinder", "radius": 0.5, "height": 0.12, "segments": 16,
//         "rotation": [90, 0, 0], "color": "#ffc83d", "glow": 0.35 },
//       { "shape": "box", "size": [0.2, 1, 0.2], "position": [1.5, 0.5, 0], "color": [1, 1, 1],
//         "mirrorX": true, "repeat": { "count": 4, "step": [0, 0, 2] } } ] }
//
// Part fields: shape (box, bevelBox, cylinder, cone, sphere, wedge, capsule, disc, torus), size,
// radius, radiusTop, tube, height, bevel, segments, detail, smooth, color, colorTop, colorEdge, glow,
// stripes, stripeAxis (x, y, z), stripeColor, position, rotation, scale, mirrorX (adds the
// mirror image across x = 0), repeat (count copies, each moved by step). Colours are
// "#rrggbb", "#rrggbbaa" or 3 or 4 numbers in 0..1. A model may set "blend": "alpha".
// A file holds one model or a list of them. Unknown fields are errors, so typos show at once.
// A model may also carry "safeColours": { "#ec3b2f": "#1f4fbf", ... }: colours swapped in a
// second mesh, "<name>@safe", drawn instead while the colour-safe setting is on (hazards and
// rewards that stay apart for every kind of colour blindness).
// A model seen small and often may carry "far": { "beyond": 25, "parts": [ ... ] }: a plainer
// mesh, "<name>@far", drawn in its place deeper in the view than `beyond` (its colours swapped
// too when the model has safe colours).
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/scene/Params.h"

namespace engine::render {

class MeshLibrary {
public:
    // Each returns an empty text on success, else one line naming the file and the field;
    // on failure nothing of that file is kept.
    std::string LoadFolder(const std::filesystem::path& folder);
    std::string LoadFile(const std::filesystem::path& file);
    std::string Add(const nlohmann::json& model, const std::string& context);
    // Adds a mesh built elsewhere (figures), or replaces the mesh of the same name.
    void Put(MeshData mesh);

    // The mesh id of a name, or -1.
    int Find(std::string_view name) const;
    const MeshData& Get(int id) const { return meshes_[static_cast<std::size_t>(id)]; }
    int size() const { return static_cast<int>(meshes_.size()); }
    // Bumped whenever a mesh is added or replaced, so backends know to upload again.
    std::uint64_t generation() const { return generation_; }
    void Clear();

private:
    static std::string Build(const nlohmann::json& parts, const std::string& name, BlendMode blend, const std::string& at,
                             MeshData& mesh);
    std::vector<MeshData> meshes_;
    std::map<std::string, int, std::less<>> ids_;
    std::uint64_t generation_ = 0;
};

// The name of a model's colour-safe mesh.
std::string SafeColoursName(std::string_view name);
// The name of a mesh's plainer version for far away.
std::string FarName(std::string_view name);

// The process-wide library that MeshRenderer names refer to.
MeshLibrary& Meshes();

// Reads a model name from a component's tuning values (required); while
// content::NamesCheckedAgainstLibraries() holds, a name the library lacks fails the field.
void ReadModelName(Params& p, std::string_view key, std::string& out);

} // namespace engine::render
