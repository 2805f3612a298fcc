#include "engine/base/Content.h"

#include <fmt/format.h>

#include <fstream>

#include "engine/base/Log.h"

#ifndef SKYLINE_DEFAULT_CONTENT_DIR
#define SKYLINE_DEFAULT_CONTENT_DIR "content"
#endif

namespace engine::content {
namespace {
std::filesystem::path& FolderSlot() {
    static std::filesystem::path folder = SKYLINE_DEFAULT_CONTENT_DIR;
    return folder;
}
std::optional<nlohmann::json>& TuningSlot() {
    static std::optional<nlohmann::json> tuning;
    return tuning;
}
} // namespace

const std::filesystem::path& Folder() { return FolderSlot(); }

void SetFolder(std::filesystem::path folder) {
    FolderSlot() = std::move(folder);
    TuningSlot().reset();
}

std::optional<nlohmann::json> ReadJson(const std::filesystem::path& relative, std::string& error) {
    const std::filesystem::path file = Folder() / relative;
    std::ifstream in(file);
    if (!in) {
        error = fmt::format("{}: cannot be read", file.string());
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        error = fmt::format("{}: not valid JSON ({})", file.string(), e.what());
        return std::nullopt;
    }
}

const nlohmann::json& Tuning(const std::string& section) {
    static const nlohmann::json empty = nlohmann::json::object();
    auto& tuning = TuningSlot();
    if (!tuning) {
        std::string error;
        tuning = ReadJson("tuning.json", error);
        if (!tuning) log::Fatal(error);
    }
    const auto it = tuning->find(section);
    return it == tuning->end() ? empty : *it;
}

void ReloadTuning() { TuningSlot().reset(); }

} // namespace engine::content
