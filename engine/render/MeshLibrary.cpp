/*
 * Builds meshes from JSON model descriptions and keeps them by name. A folder load goes file by
 * file; each file is built into a staging library, where every model is checked and turned into up
 * to four meshes, and the finished meshes are then moved over through Put. Put is where ids are
 * given out and the generation goes up. Errors travel back as one line of text, with empty meaning
 * success.
 */
#include "engine/render/MeshLibrary.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "engine/base/Content.h"
#include "engine/render/ContentFiles.h"
#include "engine/render/ModelParts.h"

namespace engine::render {
namespace {

// The part fields that SwapColours looks at; a colour under another key keeps its value in the
// safe mesh.
constexpr const char* kColourFields[] = {"color", "colorTop", "colorEdge", "stripeColor"};

std::string Lower(std::string text) {
    // Taken as unsigned char because tolower is undefined for negative values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The parts with every colour the swap table names replaced by its partner.
nlohmann::json SwapColours(const nlohmann::json& parts, const std::map<std::string, nlohmann::json>& swaps) {
    nlohmann::json swapped = parts;
    for (auto& part : swapped) {
        if (!part.is_object()) continue;
        for (const char* field : kColourFields) {
            // Colours written as number lists are not swapped, only texts.
            if (!part.contains(field) || !part[field].is_string()) continue;
            // Texts are compared, not colour values: "#EC3B2F" matches "#ec3b2f", but "#ec3b2fff"
            // does not. Each field is replaced once, so a table may exchange two colours.
            if (const auto it = swaps.find(Lower(part[field].get<std::string>())); it != swaps.end()) part[field] = it->second;
        }
    }
    return swapped;
}

} // namespace

std::string MeshLibrary::Add(const nlohmann::json& model, const std::string& context) {
    if (!model.is_object()) return context + ": a model is not an object";
    if (!model.contains("name") || !model["name"].is_string() || model["name"].get<std::string>().empty())
        return context + ": name is missing or not a text";
    const std::string name = model["name"].get<std::string>();
    const std::string at = fmt::format("{}: {}", context, name);
    for (const auto& [key, value] : model.items())
        if (key != "name" && key != "parts" && key != "blend" && key != "safeColours" && key != "far")
            return fmt::format("{}.{} is not a known field", at, key);
    BlendMode blend = BlendMode::Opaque;
    if (model.contains("blend")) {
        if (model["blend"] == "alpha") blend = BlendMode::Alpha;
        else if (model["blend"] != "opaque") return at + ".blend is not opaque or alpha";
    }
    if (!model.contains("parts") || !model["parts"].is_array() || model["parts"].empty())
        return at + ".parts is missing or empty";
    // Stays null when the model has no far version; the code below tests for that.
    nlohmann::json farParts;
    float farBeyond = 0;
    if (model.contains("far")) {
        const nlohmann::json& far = model["far"];
        if (!far.is_object()) return at + ".far is not an object";
        for (const auto& [key, value] : far.items())
            if (key != "beyond" && key != "parts") return fmt::format("{}.far.{} is not a known field", at, key);
        // Zero is refused because a farBeyond of 0 means the far mesh is never used.
        if (!far.contains("beyond") || !far["beyond"].is_number() || !(far["beyond"].get<float>() > 0))
            return at + ".far.beyond is not a depth above 0";
        if (!far.contains("parts") || !far["parts"].is_array() || far["parts"].empty())
            return at + ".far.parts is missing or empty";
        farParts = far["parts"];
        farBeyond = far["beyond"].get<float>();
    }
    // Everything is built before anything is kept, so a model that fails leaves nothing behind.
    std::vector<MeshData> built;
    // Four is the most a model yields: plain, far, safe and safe far. The vector thus never
    // reallocates while references to its meshes are in use.
    built.reserve(4);
    // Builds one mesh and, unless `far` is null, its far version. The far name is made from the
    // mesh name given, so a coin's safe mesh gets "coin@safe@far".
    const auto buildWithFar = [&](const nlohmann::json& parts, const nlohmann::json& far, const std::string& meshName,
                                  const std::string& where) {
        MeshData& mesh = built.emplace_back();
        if (std::string error = Build(parts, meshName, blend, where, mesh); !error.empty()) return error;
        if (far.is_null()) return std::string();
        mesh.farBeyond = farBeyond;
        return Build(far, FarName(meshName), blend, where + ".far", built.emplace_back());
    };
    if (std::string error = buildWithFar(model["parts"], farParts, name, at); !error.empty()) return error;
    if (model.contains("safeColours")) {
        const nlohmann::json& table = model["safeColours"];
        if (!table.is_object() || table.empty()) return at + ".safeColours is not a table of colours";
        std::map<std::string, nlohmann::json> swaps;
        for (const auto& [from, to] : table.items()) {
            if (!ParseColor(from, nullptr) || !ParseColor(to, nullptr))
                return fmt::format("{}.safeColours.{} is not a colour swapped for a colour", at, from);
            // Keys are lowered to match the lookup in SwapColours; if two differ only in case, the
            // first one stays.
            swaps.emplace(Lower(from), to);
        }
        const nlohmann::json farSafe = farParts.is_null() ? farParts : SwapColours(farParts, swaps);
        if (std::string error = buildWithFar(SwapColours(model["parts"], swaps), farSafe, SafeColoursName(name),
                                             at + " (safe colours)");
            !error.empty())
            return error;
    }
    for (MeshData& mesh : built) Put(std::move(mesh));
    return {};
}

// Parses all parts before adding any to the mesh, and stops at the first error. The index in the
// error counts from 0, as in "coin.parts[2]".
std::string MeshLibrary::Build(const nlohmann::json& partsJson, const std::string& name, BlendMode blend,
                               const std::string& at, MeshData& mesh) {
    mesh.name = name;
    mesh.blend = blend;
    std::vector<Part> parts;
    for (std::size_t i = 0; i < partsJson.size(); ++i)
        if (std::string error = ParsePart(partsJson[i], fmt::format("{}.parts[{}]", at, i), parts); !error.empty())
            return error;
    for (const Part& part : parts) AddPart(mesh, part);
    return {};
}

std::string SafeColoursName(std::string_view name) { return std::string(name) + "@safe"; }

std::string FarName(std::string_view name) { return std::string(name) + "@far"; }

// A known name keeps its id and only its mesh is replaced, so ids handed out earlier stay valid.
void MeshLibrary::Put(MeshData mesh) {
    if (const auto it = ids_.find(mesh.name); it != ids_.end()) {
        meshes_[static_cast<std::size_t>(it->second)] = std::move(mesh);
    } else {
        // The size before the push is the new mesh's index. The name has to be read here, before
        // the mesh is moved away.
        ids_.emplace(mesh.name, static_cast<int>(meshes_.size()));
        meshes_.push_back(std::move(mesh));
    }
    ++generation_;
}

std::string MeshLibrary::LoadFile(const std::filesystem::path& file) {
    std::string error;
    const std::optional<nlohmann::json> parsed = content::ParseFile(file, error);
    if (!parsed) return error;
    const nlohmann::json& doc = *parsed;
    // Parse the whole file first so that a bad model leaves the library as it was.
    MeshLibrary staged;
    // A single model is wrapped in a list of one, so both forms take the same loop.
    const auto models = doc.is_array() ? doc : nlohmann::json::array({doc});
    for (const auto& model : models) {
        // The lambda stores Add's error itself and returns true when there is none.
        content::Guarded(file.string(), error, [&] { return (error = staged.Add(model, file.string())).empty(); });
        if (!error.empty()) return error;
    }
    for (MeshData& mesh : staged.meshes_) Put(std::move(mesh));
    return {};
}

// Stops at the first file that fails; the files loaded before it stay in the library.
std::string MeshLibrary::LoadFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    if (std::string error = ListJsonFiles(folder, files); !error.empty()) return error;
    for (const auto& file : files)
        if (std::string error = LoadFile(file); !error.empty()) return error;
    return {};
}

int MeshLibrary::Find(std::string_view name) const {
    const auto it = ids_.find(name);
    return it == ids_.end() ? -1 : it->second;
}

void MeshLibrary::Clear() {
    meshes_.clear();
    ids_.clear();
    // Counted on and not reset, so a backend that compares generations also notices the clearing.
    ++generation_;
}

MeshLibrary& Meshes() {
    static MeshLibrary library;
    return library;
}

void ReadModelName(Params& p, std::string_view key, std::string& out) {
    p.Read(key, out);
    // A failed read keeps its own error, as the name is looked up only when the read worked.
    if (p.ok() && Meshes().Find(out) < 0 && content::NamesCheckedAgainstLibraries())
        p.Fail(key, fmt::format("names no model '{}'", out));
}

} // namespace engine::render
