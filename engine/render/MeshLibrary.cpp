#include "engine/render/MeshLibrary.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>

#include "engine/base/Content.h"
#include "engine/render/ContentFiles.h"
#include "engine/render/ModelParts.h"

namespace engine::render {
std::string MeshLibrary::Add(const nlohmann::json& model, const std::string& context) {
    if (!model.is_object()) return context + ": a model is not an object";
    if (!model.contains("name") || !model["name"].is_string() || model["name"].get<std::string>().empty())
        return context + ": name is missing or not a text";
    MeshData mesh;
    mesh.name = model["name"].get<std::string>();
    const std::string at = fmt::format("{}: {}", context, mesh.name);
    for (const auto& [key, value] : model.items())
        if (key != "name" && key != "parts" && key != "blend") return fmt::format("{}.{} is not a known field", at, key);
    if (model.contains("blend")) {
        const auto& blend = model["blend"];
        if (blend == "alpha") mesh.blend = BlendMode::Alpha;
        else if (blend != "opaque") return at + ".blend is not opaque or alpha";
    }
    if (!model.contains("parts") || !model["parts"].is_array() || model["parts"].empty())
        return at + ".parts is missing or empty";
    std::vector<Part> parts;
    for (std::size_t i = 0; i < model["parts"].size(); ++i)
        if (std::string error = ParsePart(model["parts"][i], fmt::format("{}.parts[{}]", at, i), parts); !error.empty())
            return error;
    for (const Part& part : parts) AddPart(mesh, part);
    Put(std::move(mesh));
    return {};
}

void MeshLibrary::Put(MeshData mesh) {
    if (const auto it = ids_.find(mesh.name); it != ids_.end()) {
        meshes_[static_cast<std::size_t>(it->second)] = std::move(mesh);
    } else {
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
    const auto models = doc.is_array() ? doc : nlohmann::json::array({doc});
    for (const auto& model : models) {
        content::Guarded(file.string(), error, [&] { return (error = staged.Add(model, file.string())).empty(); });
        if (!error.empty()) return error;
    }
    for (MeshData& mesh : staged.meshes_) Put(std::move(mesh));
    return {};
}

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
    ++generation_;
}

MeshLibrary& Meshes() {
    static MeshLibrary library;
    return library;
}

} // namespace engine::render
