#pragma once
// Where the game's content files live, and reading them with checks.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine::content {

// Bounds on one content file. The largest real file is a few hundred kilobytes and nests a
// dozen levels; the depth bound keeps every recursive reader of the content far from the
// end of its stack.
inline constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;
inline constexpr int kMaxDepth = 64;

// The content folder: set at start-up (the build's own content/ folder by default).
const std::filesystem::path& Folder();
void SetFolder(std::filesystem::path folder);

// Whether the names content gives of models and sounds must name something their library
// holds, as they are read. The game turns this on once the libraries are loaded and before
// any template is; code that builds templates without the libraries (tests of one part)
// leaves it off.
void CheckNamesAgainstLibraries(bool on);
bool NamesCheckedAgainstLibraries();

// Reads and parses one content file (a full path). A missing or unreadable file, one larger
// than kMaxFileBytes, nesting deeper than kMaxDepth or broken JSON (numbers out of range
// included) gives nothing and one line in `error` naming the file and where it breaks.
std::optional<nlohmann::json> ParseFile(const std::filesystem::path& file, std::string& error);

// The checks of ParseFile after reading: the text of a file called `name`.
std::optional<nlohmann::json> ParseText(std::string_view text, const std::string& name, std::string& error);

// The same for a file below the content folder.
std::optional<nlohmann::json> ReadJson(const std::filesystem::path& relative, std::string& error);

// Turns an exception of the JSON library thrown while a loader reads `file` (a field of the
// wrong type, a number that does not fit) into the one line naming the file and the field.
std::string FieldError(const std::string& file, const nlohmann::json::exception& e);

// Runs a loader that returns a success value (a bool, a pointer, an optional) and sets
// `error` on failure; a JSON exception it throws becomes FieldError(file, ...) and the
// empty value. Every loader of a content file runs under it.
template <typename Load>
auto Guarded(const std::string& file, std::string& error, Load&& load) -> decltype(load()) {
    try {
        return load();
    } catch (const nlohmann::json::exception& e) {
        error = FieldError(file, e);
        return {};
    }
}

// One section of the tuning file ("tuning.json"), e.g. Tuning("track"); an empty object when
// the section is absent. LoadTuning reads the file at start-up and says what is wrong with
// it; Tuning stops the process with that message if the file was never loaded or is broken.
std::string LoadTuning();
const nlohmann::json& Tuning(const std::string& section);
void ReloadTuning();

} // namespace engine::content
