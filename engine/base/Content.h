#pragma once
// Where the game's content files live, and reading them with checks.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace engine::content {

// The content folder: set at start-up (the build's own content/ folder by default).
const std::filesystem::path& Folder();
void SetFolder(std::filesystem::path folder);

// Reads a JSON file below the content folder. On failure returns nothing and sets `error`
// to one line naming the file (and where the JSON breaks).
std::optional<nlohmann::json> ReadJson(const std::filesystem::path& relative, std::string& error);

// One section of the tuning file ("tuning.json"), e.g. Tuning("track"); an empty object when
// the section is absent. The file is read once; a broken file stops start-up with its message.
const nlohmann::json& Tuning(const std::string& section);
void ReloadTuning();

} // namespace engine::content
