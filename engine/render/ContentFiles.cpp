#include "engine/render/ContentFiles.h"

#include <algorithm>
#include <fstream>

namespace engine::render {

std::string ListJsonFiles(const std::filesystem::path& folder, std::vector<std::filesystem::path>& files) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) return fmt::format("{}: cannot be read ({})", folder.string(), ec.message());
    std::sort(files.begin(), files.end());
    return {};
}

std::string ReadJsonFolder(const std::filesystem::path& folder, std::vector<JsonFile>& files) {
    std::vector<std::filesystem::path> paths;
    if (std::string error = ListJsonFiles(folder, paths); !error.empty()) return error;
    for (const auto& path : paths) {
        std::ifstream in(path);
        if (!in) return path.string() + ": cannot be read";
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded()) return path.string() + ": is not valid JSON";
        files.push_back({path, std::move(doc)});
    }
    return {};
}

} // namespace engine::render
