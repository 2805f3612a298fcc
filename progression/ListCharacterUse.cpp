#include "progression/ListCharacterUse.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>

#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/base/Content.h"

namespace {

using json = nlohmann::json;

// Checks one entry's fields against their kinds, naming the first one that is wrong.
struct EntryCheck {
    const json& entry;
    std::string where;
    std::string& error;

    bool Text(const char* key, bool required = true) const {
        if (!entry.contains(key)) return !required || Fail(key, "is missing");
        return entry[key].is_string() || Fail(key, "is not a text");
    }
    bool Number(const char* key) const {
        if (!entry.contains(key)) return Fail(key, "is missing");
        return (entry[key].is_number() && entry[key].get<double>() >= 0) || Fail(key, "is not a number of at least 0");
    }
    bool Vector(const char* key) const {
        if (!entry.contains(key)) return Fail(key, "is missing");
        const json& v = entry[key];
        return (v.is_array() && v.size() == 3 && std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); })) ||
               Fail(key, "is not three numbers");
    }
    bool Fail(const char* key, const char* why) const {
        error = fmt::format("{}.{} {}", where, key, why);
        return false;
    }
};

bool ReadList(const json& root, const char* key, std::string_view file, std::string& error) {
    if (!root.contains(key)) return error = fmt::format("{}: {} is missing", file, key), false;
    if (!root[key].is_array() || root[key].empty()) return error = fmt::format("{}: {} is not a list of entries", file, key), false;
    return true;
}

bool IsObject(const json& entry, const std::string& where, std::string& error) {
    return entry.is_object() || (error = where + " is not an object", false);
}

std::unique_ptr<CharacterCatalogue> catalogue;

} // namespace

std::unique_ptr<CharacterCatalogue> ParseCharacterCatalogue(const json& root, std::string_view file,
                                                            const std::vector<std::string>& heroCodes, std::string& error) {
    if (!root.is_object()) return error = fmt::format("{}: is not a JSON object", file), nullptr;
    for (const char* key : {"heroes", "boards", "seats"})
        if (!ReadList(root, key, file, error)) return nullptr;
    auto made = std::make_unique<CharacterCatalogue>();

    for (std::size_t i = 0; i < root["heroes"].size(); ++i) {
        const json& entry = root["heroes"][i];
        const EntryCheck check{entry, fmt::format("{}: heroes[{}]", file, i), error};
        if (!IsObject(entry, check.where, error) || !check.Text("idHero") || !check.Text("name") || !check.Text("iconSale", false) ||
            !check.Text("audio", false))
            return nullptr;
        CatalogueHero hero{entry["idHero"], entry["name"], entry.value("iconSale", ""), entry.value("audio", "")};
        if (std::find(heroCodes.begin(), heroCodes.end(), hero.idHero) == heroCodes.end())
            return check.Fail("idHero", "names no hero of the characters"), nullptr;
        if (!hero.audio.empty() && engine::content::NamesCheckedAgainstLibraries() && !engine::Sounds().Find(hero.audio))
            return check.Fail("audio", "names no sound of the sound library"), nullptr;
        made->heroes.push_back(std::move(hero));
    }

    json seat = {{"type", "ItemAddHero"}, {"codeBody", json::array()}, {"nameBoneAdd", json::array()},
                 {"localPoint", json::array()}, {"localAngle", json::array()}, {"localScale", json::array()}};
    for (std::size_t i = 0; i < root["seats"].size(); ++i) {
        const json& entry = root["seats"][i];
        const EntryCheck check{entry, fmt::format("{}: seats[{}]", file, i), error};
        if (!IsObject(entry, check.where, error) || !check.Text("codeBody") || !check.Text("nameBoneAdd") ||
            !check.Vector("localPoint") || !check.Vector("localAngle") || !check.Vector("localScale"))
            return nullptr;
        for (const char* key : {"codeBody", "nameBoneAdd", "localPoint", "localAngle", "localScale"}) seat[key].push_back(entry[key]);
    }

    // What every board carries besides its deck: its small coin pull, its wall-ride sparks.
    json parts = root.value("boardParts", json::object());
    if (!parts.is_object() || !parts.value("components", json::array()).is_array() ||
        !parts.value("children", json::array()).is_array())
        return error = fmt::format("{}: boardParts is not an object of components and children lists", file), nullptr;
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < root["boards"].size(); ++i) {
        const json& entry = root["boards"][i];
        const EntryCheck check{entry, fmt::format("{}: boards[{}]", file, i), error};
        if (!IsObject(entry, check.where, error) || !check.Text("idSkis") || !check.Text("name") || !check.Text("mesh") ||
            !check.Number("costSkis") || !check.Number("noteSkis") || !check.Text("iconSale", false))
            return nullptr;
        const std::string code = entry["idSkis"];
        if (std::find(codes.begin(), codes.end(), code) != codes.end()) return check.Fail("idSkis", "is given twice"), nullptr;
        codes.push_back(code);
        json controller = {{"type", "SkisController"}, {"idSkis", code}, {"costSkis", entry["costSkis"]},
                           {"noteSkis", entry["noteSkis"].get<int>()}, {"iconSale", entry.value("iconSale", "")}};
        json deck = {{"type", "MeshRenderer"}, {"mesh", entry["mesh"]}};
        json board = {{"name", "Skis" + code}, {"components", json::array({controller, deck, seat})},
                      {"children", parts.value("children", json::array())}};
        for (const json& part : parts.value("components", json::array())) board["components"].push_back(part);
        if (error = made->boards.Add(board, check.where); !error.empty()) return nullptr;
        made->boardOrder.push_back(made->boards.Find("Skis" + code));
        made->boardNames.push_back(entry["name"]);
    }
    return made;
}

namespace list_character_use {

bool Publish(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) return error = file.string() + ": cannot be read", false;
    const json root = json::parse(in, nullptr, false);
    if (root.is_discarded()) return error = file.string() + ": is not JSON", false;
    std::vector<std::string> heroCodes;
    for (TemplateSlot hero : Modules::listHeroUse)
        if (hero) {
            const std::string code = slots::TemplateText(*hero, "HeroController", "idHero");
            heroCodes.push_back(code.empty() ? "001" : code);
        }
    auto loaded = ParseCharacterCatalogue(root, file.string(), heroCodes, error);
    if (!loaded) return false;
    catalogue = std::move(loaded);
    Modules::listSkisUse.assign(catalogue->boardOrder.begin(), catalogue->boardOrder.end());
    return true;
}

const CatalogueHero* HeroEntry(std::string_view idHero) {
    if (!catalogue) return nullptr;
    for (const CatalogueHero& hero : catalogue->heroes)
        if (hero.idHero == idHero) return &hero;
    return nullptr;
}

std::string BoardName(std::size_t index) {
    return catalogue && index < catalogue->boardNames.size() ? catalogue->boardNames[index] : std::string();
}

} // namespace list_character_use
