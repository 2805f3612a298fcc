#pragma once
// Rendered sound clips kept on disk between launches, one file a recipe, named after a hash of
// the recipe's text and of the program that rendered it (a rebuilt synthesizer renders anew).
// A file that is missing, short, damaged or of another format is a miss: the caller renders
// the recipe again and stores the result.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace engine::clip_cache {

// The key of a recipe's clip: its text (a compact JSON dump) and this program's identity.
std::uint64_t KeyOf(std::string_view recipeText);
std::optional<std::vector<std::int16_t>> Load(const std::filesystem::path& folder, std::uint64_t key);
// Best effort: a folder that cannot be written only means rendering again next time.
void Store(const std::filesystem::path& folder, std::uint64_t key, const std::vector<std::int16_t>& samples);

} // namespace engine::clip_cache
