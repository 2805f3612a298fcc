/*
 * Turns the board and seat entries of the characters JSON into object templates, and picks a
 * hero's name and voice out of its entry. Each field's kind is checked before its value is used,
 * and reading stops at the first fault, leaving the message in the caller's error string and
 * returning nothing. The seats are read once, ahead of the boards, because every board receives
 * the same seat component.
 */
#include "run/CatalogueEntries.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/audio/SoundLibrary.h"
#include "engine/base/Content.h"

namespace {

using json = nlohmann::json;

// Checks one entry's fields against their kinds, naming the first one that is wrong.
struct EntryCheck {
    // The entry and the error text are held by reference, so a check must not outlive the JSON it
    // looks at or the caller's string.
    const json& entry;
    std::string where;
    std::string& error;

    bool Object() const { return entry.is_object() || (error = where + " is not an object", false); }
    // A missing optional field passes, but one that is present with the wrong kind fails even when
    // it is optional.
    bool Text(const char* key, bool required = true) const {
        if (!entry.contains(key)) return !required || Fail(key, "is missing");
        return entry[key].is_string() || Fail(key, "is not a text");
    }
    bool Number(const char* key) const {
        if (!entry.contains(key)) return Fail(key, "is missing");
        // The kind is tested before the value is fetched, since get<double> throws on a text. 0
        // passes and -1 fails.
        return (entry[key].is_number() && entry[key].get<double>() >= 0) || Fail(key, "is not a number of at least 0");
    }
    bool Vector(const char* key) const {
        if (!entry.contains(key)) return Fail(key, "is missing");
        const json& v = entry[key];
        return (v.is_array() && v.size() == 3 && std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); })) ||
               Fail(key, "is not three numbers");
    }
    // Returns false in every case, so a check can end in "|| Fail(...)" and still give the right
    // result.
    bool Fail(const char* key, const char* why) const {
        error = fmt::format("{}.{} {}", where, key, why);
        return false;
    }
};

bool IsList(const json& doc, const char* key, const std::string& where, std::string& error) {
    // The assignment binds tighter than the comma: error is set first, then the value after the
    // comma is returned.
    if (!doc.contains(key)) return error = fmt::format("{}: {} is missing", where, key), false;
    if (!doc[key].is_array() || doc[key].empty()) return error = fmt::format("{}: {} is not a list of entries", where, key), false;
    return true;
}

// The seat records of every body rig, as the ItemAddHero component each board carries.
std::optional<json> ReadSeats(const json& doc, const std::string& where, std::string& error) {
    if (!IsList(doc, "seats", where, error)) return std::nullopt;
    // Five parallel lists, where index i describes the same seat in each. A seat is appended only
    // after all its fields have passed, so the lengths stay equal: three seats give five lists of
    // three.
    json seat = {{"type", "ItemAddHero"}, {"codeBody", json::array()}, {"nameBoneAdd", json::array()},
                 {"localPoint", json::array()}, {"localAngle", json::array()}, {"localScale", json::array()}};
    for (std::size_t i = 0; i < doc["seats"].size(); ++i) {
        const EntryCheck check{doc["seats"][i], fmt::format("{}: seats[{}]", where, i), error};
        if (!check.Object() || !check.Text("codeBody") || !check.Text("nameBoneAdd") || !check.Vector("localPoint") ||
            !check.Vector("localAngle") || !check.Vector("localScale"))
            return std::nullopt;
        for (const char* key : {"codeBody", "nameBoneAdd", "localPoint", "localAngle", "localScale"})
            seat[key].push_back(check.entry[key]);
    }
    return seat;
}

} // namespace

std::optional<HeroExtras> ReadHeroExtras(const json& entry, const std::string& where, std::string& error) {
    const EntryCheck check{entry, where, error};
    if (!check.Text("name") || !check.Text("iconSale", false) || !check.Text("audio", false)) return std::nullopt;
    HeroExtras extras{entry["name"], entry.value("audio", "")};
    // A hero without a voice skips the lookup, and so does a load where names are not checked
    // against the libraries.
    if (!extras.voice.empty() && engine::content::NamesCheckedAgainstLibraries() && !engine::Sounds().Find(extras.voice))
        return check.Fail("audio", "names no sound of the sound library"), std::nullopt;
    return extras;
}

std::optional<std::vector<CatalogueBoard>> ReadCatalogueBoards(const json& doc, const std::string& where, std::string& error) {
    if (!IsList(doc, "boards", where, error)) return std::nullopt;
    const std::optional<json> seat = ReadSeats(doc, where, error);
    if (!seat) return std::nullopt;
    const json parts = doc.value("boardParts", json::object());
    // The is_object test has to come first because value() throws on anything else. A list that is
    // left out counts as empty, but one of another kind is refused.
    if (!parts.is_object() || !parts.value("components", json::array()).is_array() ||
        !parts.value("children", json::array()).is_array())
        return error = where + ": boardParts is not an object of components and children lists", std::nullopt;

    std::vector<CatalogueBoard> boards;
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < doc["boards"].size(); ++i) {
        const json& entry = doc["boards"][i];
        const EntryCheck check{entry, fmt::format("{}: boards[{}]", where, i), error};
        if (!check.Object() || !check.Text("idSkis") || !check.Text("name") || !check.Text("mesh") || !check.Number("costSkis") ||
            !check.Number("noteSkis") || !check.Text("iconSale", false))
            return std::nullopt;
        const std::string code = entry["idSkis"];
        // The code becomes part of the template name, so a repeated "001" would give two templates
        // called "Skis001".
        if (std::find(codes.begin(), codes.end(), code) != codes.end()) return check.Fail("idSkis", "is given twice"), std::nullopt;
        codes.push_back(code);
        json controller = {{"type", "SkisController"}, {"idSkis", code}, {"costSkis", entry["costSkis"]},
                           {"noteSkis", entry["noteSkis"].get<int>()}, {"iconSale", entry.value("iconSale", "")}};
        json deck = {{"type", "MeshRenderer"}, {"mesh", entry["mesh"]}};
        json board = {{"name", "Skis" + code}, {"components", json::array({controller, deck, *seat})},
                      {"children", parts.value("children", json::array())}};
        // The shared components go after the board's own controller, deck and seats, in the order
        // the file lists them.
        for (const json& part : parts.value("components", json::array())) board["components"].push_back(part);
        boards.push_back({std::move(board), entry["name"]});
    }
    return boards;
}
