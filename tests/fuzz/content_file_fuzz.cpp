// A content file: any bytes give a document or one message naming the file, never a crash,
// however deep the nesting or odd the numbers; a document is then read as a file of sound
// recipes, whose reader must report what is wrong rather than throw.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/audio/synth/RecipeParse.h"
#include "engine/base/Content.h"

namespace {

// What the sound library does with one recipe of the file.
bool ReadRecipe(const std::string& group, const nlohmann::json& recipe, std::string& error) {
    const std::string context = "sounds.json: " + group;
    if (group == "effects") return engine::synth::ParseEffect(recipe, context, error).has_value();
    return engine::synth::ParseSong(recipe, context, error).has_value();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<nlohmann::json> doc = engine::content::ParseText(text, "sounds.json", error);
    if (!doc) {
        if (!error.starts_with("sounds.json: ")) std::abort();
        return 0;
    }
    if (!doc->is_object()) return 0;
    for (auto group = doc->begin(); group != doc->end(); ++group) {
        if (!group->is_object()) continue;
        for (const nlohmann::json& recipe : *group) {
            std::string recipeError;
            const bool read = engine::content::Guarded("sounds.json", recipeError,
                                                       [&] { return ReadRecipe(group.key(), recipe, recipeError); });
            if (!read && !recipeError.starts_with("sounds.json")) std::abort();
        }
    }
    return 0;
}
