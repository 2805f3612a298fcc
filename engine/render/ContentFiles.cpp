/*
 * Lists a folder's JSON files in a fixed order and parses them, stopping at the first that fails.
 */
#include "engine/render/ContentFiles.h"

#include <algorithm>

#include "engine/base/Content.h"

namespace engine::render {

std::string ListJsonFiles(const std::filesystem::path& folder, std::vector<std::filesystem::path>& files) {
    std::error_code ec;
    // Subfolders are not entered. An unreadable folder gives an empty loop, and `ec` is checked
    // after it.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) return fmt::format("{}: cannot be read ({})", folder.string(), ec.message());
    // Directory order is unspecified; sorting makes loading order, and so the first error
    // reported, repeatable.
    std::sort(files.begin(), files.end());
    return {};
}

std::string ReadJsonFolder(const std::filesystem::path& folder, std::vector<JsonFile>& files) {
    std::vector<std::filesystem::path> paths;
    if (std::string error = ListJsonFiles(folder, paths); !error.empty()) return error;
    for (const auto& path : paths) {
        std::string error;
        std::optional<nlohmann::json> doc = content::ParseFile(path, error);
        if (!doc) return error;
        files.push_back({path, std::move(*doc)});
    }
    return {};
}

} // namespace engine::render
