/*
 * Builds the whole character catalogue from one JSON document. Component types and the hero layer
 * are set up first, then each hero is made by copying the shared hero and laying its own entry
 * over the copy, and the chaser, the car, the worn models and the boards follow. Every finished
 * node goes through AddTemplate into the library of the CharacterContent, whose lists keep
 * pointers to the results. The first error ends the load and drops everything built so far.
 */
#include "run/CharacterContent.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <optional>

#include "core/ItemAddHero.h"
#include "core/LayerNames.h"
#include "engine/base/Content.h"
#include "engine/scene/Layers.h"
#include "run/CatalogueEntries.h"
#include "run/HeroAnimation.h"
#include "run/PickupRegistration.h"
#include "run/RunRegistration.h"
#include "track/SegmentBuilder.h"

namespace {

using nlohmann::json;


// Gives the hero layer its number in the engine's layer table, which outlives this load.
bool NameHeroLayer(const json& doc, const std::string& where, std::string& error) {
    if (!doc.contains("heroLayer") || !doc["heroLayer"].is_number_integer())
        return error = where + ": heroLayer is missing or not a layer number", false;
    const int number = doc["heroLayer"].get<int>();
    const int existing = engine::NameToLayer(layer_names::kHero);
    // A name already in place with the same number is accepted, so the characters can be loaded
    // more than once in a process.
    if (existing == number) return true;
    // Either the hero name sits on another number, or the wanted number is out of range or taken.
    // The range is tested before LayerToName is asked about the number.
    if (existing >= 0 || number < 0 || number >= engine::kLayerCount || !engine::LayerToName(number).empty())
        return error = fmt::format("{}: heroLayer {} clashes with the layers already named", where, number), false;
    engine::SetLayerName(number, std::string(layer_names::kHero));
    return true;
}

// Adds to `lengths` instead of replacing it, so a second call overrides single clips. With "Run"
// at 1.0 from the shared clips and 0.8 from a hero, the hero gets 0.8 and keeps the other shared
// lengths.
bool ReadLengths(const json& clips, const std::string& where, json& lengths, std::string& error) {
    if (!clips.is_object()) return error = where + " is not an object of clip lengths", false;
    for (const auto& [name, length] : clips.items()) {
        if (!length.is_number() || !(length.get<float>() > 0))
            return error = fmt::format("{}.{} is not a length in seconds", where, name), false;
        lengths[name] = length;
    }
    return true;
}

// The pointer leads into the node's own component list, so it is valid only until that list grows
// or the node is moved or copied over.
json* ComponentOf(json& node, std::string_view type) {
    if (!node.contains("components") || !node["components"].is_array()) return nullptr;
    for (json& component : node["components"])
        if (component.is_object() && component.value("type", "") == type) return &component;
    return nullptr;
}

// Every clip a hero's fields name must have a length; the lengths become the template's lists.
bool CheckAndListClips(json& controller, const json& lengths, const std::string& where, std::string& error) {
    const auto known = [&](const json& name) { return name.is_string() && lengths.contains(name.get<std::string>()); };
    std::vector<std::string> fields = {"aniActionMenu", "aniOhNoMenu"};
    // Counting starts at 1, so the kind numbered 0 is not asked for a clip field.
    for (int i = 1; i < kAniKindCount; ++i) fields.emplace_back(AniKindOf(static_cast<TypeAniRun>(i)).clipField);
    for (const std::string& field : fields) {
        if (!controller.contains(field)) continue;
        const json& value = controller[field];
        // A field may hold one clip name or a list of them; in a list every name needs a length.
        const bool ok = value.is_array() ? std::all_of(value.begin(), value.end(), known) : known(value);
        if (!ok) return error = fmt::format("{}.{} names a clip without a length", where, field), false;
    }
    json names = json::array(), seconds = json::array();
    // Both lists are filled in the same pass, which keeps each length at the index of its name.
    // They hold all known clips, not just those the fields mention.
    for (const auto& [name, length] : lengths.items()) {
        names.push_back(name);
        seconds.push_back(length);
    }
    controller["clipNames"] = names;
    controller["clipLengths"] = seconds;
    return true;
}

// A hero's own figure replaces the shared model's: the Model child draws it, skinned.
bool UseFigure(json& hero, const json& entry, const std::string& where, std::string& error) {
    // Without a figure of its own the hero keeps the shared model. Only direct children of the
    // hero are searched for the Model.
    if (!entry.contains("figure")) return true;
    if (!entry["figure"].is_string()) return error = where + ".figure is not a figure name", false;
    if (hero.contains("children") && hero["children"].is_array())
        for (json& child : hero["children"])
            if (child.is_object() && child.value("name", "") == "Model")
                if (json* renderer = ComponentOf(child, "SkinnedMeshRenderer")) {
                    (*renderer)["mesh"] = entry["figure"];
                    return true;
                }
    return error = where + ".figure: the shared hero has no Model with a SkinnedMeshRenderer", false;
}

std::optional<json> BuildHero(const json& base, const json& lengths, const json& entry, const std::string& where,
                              std::string& error) {
    if (!entry.is_object() || !entry.contains("idHero") || !entry["idHero"].is_string())
        return error = where + ".idHero is missing or not a text", std::nullopt;
    // Works on a copy, so one hero's changes can't leak into the next.
    json hero = base;
    hero["name"] = "Hero" + entry["idHero"].get<std::string>();
    json* controller = ComponentOf(hero, "HeroController");
    if (!controller) return error = where + ": the shared hero has no HeroController", std::nullopt;
    for (const char* key : {"idHero", "codeBody", "costHero", "noteHero", "iconSale"})
        if (entry.contains(key)) (*controller)[key] = entry[key];
    if (entry.contains("tuning")) {
        if (!entry["tuning"].is_object()) return error = where + ".tuning is not an object", std::nullopt;
        // The tuning is merged after the fields above and can therefore override them. By the
        // rules of a JSON merge patch, a null removes a value and a list replaces the old list
        // whole.
        controller->merge_patch(entry["tuning"]);
    }
    if (!UseFigure(hero, entry, where, error)) return std::nullopt;
    json own = lengths;
    if (entry.contains("clips") && !ReadLengths(entry["clips"], where + ".clips", own, error)) return std::nullopt;
    // The clips are checked last because the tuning may have changed the clip names and the hero's
    // own lengths must be in place. The controller pointer is still good here, as UseFigure
    // changes only a child.
    if (!CheckAndListClips(*controller, own, where, error)) return std::nullopt;
    return hero;
}

const engine::ObjectTemplate* AddTemplate(CharacterContent& content, json node, const std::string& name,
                                          const std::string& where, std::string& error) {
    node["name"] = name;
    DropComponentsNotYetRegistered(node);
    error = content.library.Add(node, where);
    return error.empty() ? content.library.Find(name) : nullptr;
}

} // namespace

std::unique_ptr<CharacterContent> ParseCharacterContent(const json& doc, const std::string& where, std::string& error) {
    // The characters name the run's components, the worn models' attachments and magnets.
    RegisterRunComponents();
    RegisterCoreComponents();
    RegisterPickupComponents();
    if (!doc.is_object()) return error = where + ": is not a JSON object", nullptr;
    if (!NameHeroLayer(doc, where, error)) return nullptr;
    // Only these keys are required at this point. "items" may be left out, and "boards" and
    // "seats" are checked when the boards are read.
    for (const char* key : {"clips", "hero", "heroes", "chaser", "carPolice"})
        if (!doc.contains(key)) return error = fmt::format("{}: {} is missing", where, key), nullptr;
    if (!doc["heroes"].is_array()) return error = where + ": heroes is not a list", nullptr;

    json lengths = json::object();
    if (!ReadLengths(doc["clips"], where + ": clips", lengths, error)) return nullptr;
    auto content = std::make_unique<CharacterContent>();
    for (std::size_t i = 0; i < doc["heroes"].size(); ++i) {
        const std::string here = fmt::format("{}: heroes[{}]", where, i);
        auto hero = BuildHero(doc["hero"], lengths, doc["heroes"][i], here, error);
        if (!hero) return nullptr;
        std::optional<HeroExtras> extras = ReadHeroExtras(doc["heroes"][i], here, error);
        if (!extras) return nullptr;
        const std::string name = (*hero)["name"];
        const engine::ObjectTemplate* made = AddTemplate(*content, *hero, name, here, error);
        if (!made) return nullptr;
        // The template and its extras are appended together, so heroes[i] and heroExtras[i]
        // describe the same hero.
        content->heroes.push_back(made);
        content->heroExtras.push_back(std::move(*extras));
    }
    content->chaser = AddTemplate(*content, doc["chaser"], "Chaser", where + ": chaser", error);
    if (!content->chaser) return nullptr;
    content->carPolice = AddTemplate(*content, doc["carPolice"], "CarPolice", where + ": carPolice", error);
    if (!content->carPolice) return nullptr;
    // The models worn for a power-up, by their template name.
    if (doc.contains("items")) {
        // No pointers are kept for these; they are reached through the library by their key in the
        // file.
        if (!doc["items"].is_object()) return error = where + ": items is not an object", nullptr;
        for (const auto& [name, node] : doc["items"].items())
            if (!AddTemplate(*content, node, name, where + ": items." + name, error)) return nullptr;
    }
    std::optional<std::vector<CatalogueBoard>> boards = ReadCatalogueBoards(doc, where, error);
    if (!boards) return nullptr;
    for (std::size_t i = 0; i < boards->size(); ++i) {
        CatalogueBoard& board = (*boards)[i];
        // The name is copied out first because the node is moved away in the next call.
        const std::string name = board.node["name"];
        const engine::ObjectTemplate* made = AddTemplate(*content, std::move(board.node), name, fmt::format("{}: boards[{}]", where, i), error);
        if (!made) return nullptr;
        content->boards.push_back(made);
        content->boardNames.push_back(std::move(board.name));
    }
    return content;
}

std::unique_ptr<CharacterContent> LoadCharacterContent(const std::filesystem::path& file, std::string& error) {
    const std::optional<json> parsed = engine::content::ParseFile(file, error);
    return parsed ? ParseCharacterContent(*parsed, file.string(), error) : nullptr;
}
