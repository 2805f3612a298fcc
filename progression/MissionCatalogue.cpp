#include "progression/MissionCatalogue.h"

#include <memory>

#include "core/Modules.h"
#include "engine/base/Content.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Params.h"
#include "engine/text/Utf8.h"

namespace {

struct Catalogue {
    engine::TemplateLibrary models;
    std::vector<ListMissionsClass> missions;
    std::vector<ListChallengeClass> letters;
    std::string error;
};

// The rows of "missions", each a picture and a model of the file; false with the error set.
bool ReadMissions(const nlohmann::json& rows, const std::string& name, Catalogue& out) {
    if (!rows.is_array()) return (out.error = name + ": missions: is not a list"), false;
    for (const nlohmann::json& row : rows) {
        engine::Params item(row, name + ": missions");
        std::string icon, model;
        item.Read("icon", icon);
        item.Read("model", model);
        const engine::ObjectTemplate* found = out.models.Find(model);
        if (item.ok() && !found) item.Fail("model", "names no model of the file");
        if (item.ok()) item.FailOnUnread();
        if (!item.ok()) return (out.error = item.error()), false;
        out.missions.push_back({icon, found});
    }
    return true;
}

std::unique_ptr<Catalogue> ReadCatalogue() {
    auto out = std::make_unique<Catalogue>();
    const std::string name = "progression/missions.json";
    const std::optional<nlohmann::json> root = engine::content::ParseFile(engine::content::Folder() / name, out->error);
    if (!root) return out;
    engine::Params p(*root, name);
    std::string about, letters, letterModel;
    p.ReadOptional("about", about);
    p.Read("letters", letters);
    p.Read("letterModel", letterModel);
    if (!p.Has("models") || !p.At("models").is_array()) p.Fail("models", "is not a list of models");
    if (!p.Has("missions")) p.Fail("missions", "is missing");
    if (p.ok()) p.FailOnUnread();
    if (!p.ok()) {
        out->error = p.error();
        return out;
    }
    for (const nlohmann::json& model : root->at("models"))
        if (out->error = out->models.Add(model, name); !out->error.empty()) return out;
    if (!ReadMissions(root->at("missions"), name, *out)) return out;
    const engine::ObjectTemplate* tile = out->models.Find(letterModel);
    if (!tile) {
        out->error = name + ": letterModel: names no model of the file";
        return out;
    }
    for (std::size_t at = 0; at < letters.size();) {
        const std::size_t next = engine::text::NextCodePoint(letters, at);
        out->letters.push_back({letters.substr(at, next - at), tile});
        at = next;
    }
    return out;
}

} // namespace

std::string LoadMissionCatalogue() {
    static const std::unique_ptr<Catalogue> catalogue = ReadCatalogue();
    if (!catalogue->error.empty()) return catalogue->error;
    Modules::listMissions = catalogue->missions;
    Modules::listChallenge = catalogue->letters;
    return {};
}
