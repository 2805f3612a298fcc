/*
 * Reads the missions file once into a process-wide Catalogue and fills the game's mission and
 * letter lists from it. ReadCatalogue checks the file, registers its models and then resolves the
 * missions and the letter tile against them; the first problem ends up in error.
 * LoadMissionCatalogue reports that error or copies the missions out. SetLetterRows builds a tile
 * model for each letter and font on demand and keeps it for later calls.
 */
#include "progression/MissionCatalogue.h"

#include <memory>

#include <algorithm>
#include <map>

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "engine/base/Content.h"
#include "engine/base/Log.h"
#include "engine/render/LetterMesh.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Params.h"

namespace {

constexpr std::string_view kFile = "progression/missions.json";

// missions and letters hold pointers to templates looked up in models, so the three must live
// together. The contents count as usable only while error is empty.
struct Catalogue {
    engine::TemplateLibrary models;
    std::vector<ListMissionsClass> missions;
    nlohmann::json letterTile;            // the tile's model, which each letter's model extends
    engine::render::LetterLook letterFace;
    std::map<std::string, const engine::ObjectTemplate*, std::less<>> letters;  // by their letter's mesh
    std::string error;
};

// The rows of "missions", each a picture and a model of the file; false with the error set.
bool ReadMissions(const nlohmann::json& rows, const std::string& name, Catalogue& out) {
    // The comma expression stores the message and still returns false in one statement.
    if (!rows.is_array()) return (out.error = name + ": missions: is not a list"), false;
    for (const nlohmann::json& row : rows) {
        engine::Params item(row, name + ": missions");
        std::string icon, model;
        item.Read("icon", icon);
        item.Read("model", model);
        const engine::ObjectTemplate* found = out.models.Find(model);
        if (item.ok() && !found) item.Fail("model", "names no model of the file");
        // Runs only on a row that is good so far, so a misspelt optional key is reported without
        // hiding an earlier error.
        if (item.ok()) item.FailOnUnread();
        if (!item.ok()) return (out.error = item.error()), false;
        out.missions.push_back({icon, found});
    }
    return true;
}

// The look of the letters on the tile: "letterFace" {size, depth, color, glow}.
bool ReadLetterFace(const nlohmann::json& values, const std::string& name, Catalogue& out) {
    engine::Params face(values, name + ": letterFace");
    engine::render::LetterLook& look = out.letterFace;
    face.Read("size", look.size);
    face.Read("depth", look.depth);
    face.Read("glow", look.glow);
    if (!face.Has("color")) face.Fail("color", "is missing");
    engine::render::ReadColor(face, "color", look.color);
    // Written as a negation so that a NaN is refused too.
    if (face.ok() && !(look.size > 0)) face.Fail("size", "is not above 0");
    if (face.ok()) face.FailOnUnread();
    if (!face.ok()) out.error = face.error();
    return face.ok();
}

std::unique_ptr<Catalogue> ReadCatalogue() {
    auto out = std::make_unique<Catalogue>();
    const std::string name(kFile);
    const std::optional<nlohmann::json> root = engine::content::ParseFile(engine::content::Folder() / name, out->error);
    if (!root) return out;
    engine::Params p(*root, name);
    std::string about, letterModel;
    // The text is not used; reading it keeps FailOnUnread from refusing the key.
    p.ReadOptional("about", about);
    p.Read("letterModel", letterModel);
    if (!p.Has("letterFace")) p.Fail("letterFace", "is missing");
    if (!p.Has("models") || !p.At("models").is_array()) p.Fail("models", "is not a list of models");
    if (!p.Has("missions")) p.Fail("missions", "is missing");
    if (p.ok()) p.FailOnUnread();
    if (!p.ok()) {
        out->error = p.error();
        return out;
    }
    // Models go in before the missions are read, because each mission row looks its model up by
    // name.
    for (const nlohmann::json& model : root->at("models"))
        if (out->error = out->models.Add(model, name); !out->error.empty()) return out;
    if (!ReadMissions(root->at("missions"), name, *out)) return out;
    if (!ReadLetterFace(root->at("letterFace"), name, *out)) return out;
    const nlohmann::json& models = root->at("models");
    // Searches the raw JSON, not the library, because MakeLetterModel needs the tile's source to
    // extend. The is_object test comes first since value() throws on anything else.
    const auto tile = std::find_if(models.begin(), models.end(), [&](const nlohmann::json& model) {
        return model.is_object() && model.value("name", "") == letterModel;
    });
    if (tile == models.end()) out->error = name + ": letterModel: names no model of the file";
    else out->letterTile = *tile;
    return out;
}

Catalogue& TheCatalogue() {
    // Read at the first call and kept until the process ends, a failed read included: its error is
    // returned again and the file is not retried.
    static const std::unique_ptr<Catalogue> catalogue = ReadCatalogue();
    return *catalogue;
}

// The tile with the letter's mesh on its faces, as a model of its own.
const engine::ObjectTemplate* MakeLetterModel(Catalogue& catalogue, const std::string& letter, const std::string& font,
                                              const std::string& mesh) {
    // A copy, so each letter starts from the plain tile and not from one that already carries a
    // letter.
    nlohmann::json model = catalogue.letterTile;
    // The font is part of the name, so one letter in two fonts gives two models. A tile named
    // "Tile" with font "Bold" and letter "K" becomes "Tile Bold K".
    model["name"] = model["name"].get<std::string>() + " " + font + " " + letter;
    // A tile without children works too: push_back turns the missing entry into a list.
    model["children"].push_back(
        {{"name", "Letter"}, {"components", nlohmann::json::array({{{"type", "MeshRenderer"}, {"mesh", mesh}}})}});
    if (const std::string error = catalogue.models.Add(model, std::string(kFile)); !error.empty()) {
        engine::log::Error("{}", error);
        return nullptr;
    }
    return catalogue.models.Find(model["name"].get<std::string>());
}

} // namespace

std::string LoadMissionCatalogue() {
    const Catalogue& catalogue = TheCatalogue();
    // Returns before the game's lists are touched, so a bad file leaves them as they were.
    if (!catalogue.error.empty()) return catalogue.error;
    Modules::listMissions = catalogue.missions;
    // Letter rows are not part of the file; SetLetterRows adds them.
    Modules::listChallenge.clear();
    return {};
}

void SetLetterRows(const std::vector<std::string>& letters) {
    // Cleared before the error check, so no rows of an earlier call remain when the catalogue
    // cannot be used.
    Modules::listChallenge.clear();
    Catalogue& catalogue = TheCatalogue();
    if (!catalogue.error.empty()) return;
    const std::string font = languages::LocalFont('A');
    for (const std::string& letter : letters) {
        // One row per distinct letter, in order of first appearance: A, B, A gives rows for A and
        // B.
        const bool listed = std::any_of(Modules::listChallenge.begin(), Modules::listChallenge.end(),
                                        [&](const ListChallengeClass& row) { return row.value == letter; });
        if (listed) continue;
        // Made again when the mesh library was emptied since; its model is kept.
        const std::string mesh = engine::render::LetterMesh(letter, font, catalogue.letterFace);
        if (mesh.empty()) {
            engine::log::Warn("{}: no font shows the letter '{}': its pickups stay hidden", kFile, letter);
            continue;
        }
        // Looked up by mesh, so a later call with the same letter and font reuses the model
        // instead of adding its name to the library again.
        auto made = catalogue.letters.find(mesh);
        if (made == catalogue.letters.end())
            made = catalogue.letters.emplace(mesh, MakeLetterModel(catalogue, letter, font, mesh)).first;
        // A failed model is stored as null, so it is neither retried nor listed.
        if (made->second) Modules::listChallenge.push_back({letter, made->second});
    }
}
