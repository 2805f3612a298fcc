/*
 * Loads a track folder in a fixed order: layers, pieces, scenes, segment files, then a check of
 * the tuning against the scenes. Each reader returns false with a message in error, and the first
 * failure ends the load. The order matters because a segment is built from the pieces already read
 * and from the look of the scene its file names. UseTrackContent then hands the result to the
 * pool, and SeparateTrackLayers works from the layer names set during loading.
 */
#include "track/TrackContent.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>

#include "core/LayerNames.h"
#include "engine/base/Content.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Layers.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"
#include "track/TrackRegistration.h"

namespace {

using nlohmann::json;

std::optional<json> ReadFile(const std::filesystem::path& file, std::string& error) {
    return engine::content::ParseFile(file, error);
}

// A name already at the right number passes, so the same file can be loaded again. Names go
// straight into the engine's own table, outside TrackContent, so those set before a later failure
// stay set.
bool ReadLayers(const std::filesystem::path& file, std::string& error) {
    const auto doc = ReadFile(file, error);
    if (!doc) return false;
    // Assignment binds tighter than the comma, so this stores the message and then returns false;
    // the other readers use the same form.
    if (!doc->is_object()) return error = fmt::format("{}: is not an object of layer numbers", file.string()), false;
    for (const auto& [name, value] : doc->items()) {
        if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() >= engine::kLayerCount)
            return error = fmt::format("{}: {} is not a layer number 0..31", file.string(), name), false;
        const int number = value.get<int>();
        const int existing = engine::NameToLayer(name);
        if (existing == number) continue;
        const std::string_view taken = engine::LayerToName(number);
        // There are two clashes: the name already stands for another number, or the number already
        // has another name. If Ground is 8, both Ground at 9 and Rail at 8 stop the load.
        if (existing >= 0 || !taken.empty())
            return error = fmt::format("{}: {} clashes with the layers already named", file.string(), name), false;
        engine::SetLayerName(number, name);
    }
    return true;
}

// A missing key counts as success and leaves out as it was, so the scene keeps its default colour.
// Only a present but malformed value returns false, and the caller words the message.
bool ReadColour(const json& scene, const char* key, glm::vec4& out) {
    if (!scene.contains(key)) return true;
    const json& v = scene[key];
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
    for (const json& x : v)
        if (!x.is_number()) return false;
    // Three numbers get an alpha of 1: [0.2, 0.4, 0.6] becomes (0.2, 0.4, 0.6, 1).
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
    return true;
}

// One row of scenery: {"models": [names], "x", "y", "every", "offset", "stretch", "sides"}.
bool ReadProp(const json& node, const std::string& at, SceneProp& prop, std::string& error) {
    if (!node.is_object()) return error = at + " is not an object", false;
    // Walking the keys found in the file lets a misspelt field stop the load instead of being
    // ignored. Fields left out keep the values SceneProp starts with, and the two checks after the
    // loop cover those as well.
    for (const auto& [key, value] : node.items()) {
        if (key == "models") {
            if (!value.is_array() || value.empty()) return error = at + ".models is not a list of model names", false;
            for (const json& m : value) {
                if (!m.is_string()) return error = at + ".models is not a list of model names", false;
                prop.models.push_back(m.get<std::string>());
            }
        } else if (key == "x" || key == "y" || key == "every" || key == "offset") {
            if (!value.is_number()) return error = fmt::format("{}.{} is not a number", at, key), false;
            const float v = value.get<float>();
            (key == "x" ? prop.x : key == "y" ? prop.y : key == "every" ? prop.every : prop.offset) = v;
        } else if (key == "stretch") {
            if (!value.is_boolean()) return error = at + ".stretch is not true or false", false;
            prop.stretch = value.get<bool>();
        } else if (key == "sides") {
            const std::string sides = value.is_string() ? value.get<std::string>() : "";
            if (sides != "both" && sides != "left" && sides != "right")
                return error = at + ".sides is not both, left or right", false;
            // Each flag is cleared only by the opposite word: both gives true and true, left gives
            // true and false, right gives false and true.
            prop.left = sides != "right";
            prop.right = sides != "left";
        } else {
            return error = fmt::format("{}.{} is not a known field", at, key), false;
        }
    }
    if (prop.models.empty()) return error = at + ".models is missing", false;
    if (!(prop.every > 0)) return error = at + ".every is not above 0", false;
    return true;
}

bool ReadScenes(const std::filesystem::path& file, std::vector<TrackScene>& scenes, std::string& error) {
    const auto doc = ReadFile(file, error);
    if (!doc) return false;
    if (!doc->is_object() || !doc->contains("scenes") || !(*doc)["scenes"].is_array())
        return error = fmt::format("{}: scenes is missing or not a list", file.string()), false;
    const json& list = (*doc)["scenes"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& s = list[i];
        const std::string at = fmt::format("{}: scenes[{}]", file.string(), i);
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
            return error = at + ".name is missing or not a text", false;
        TrackScene scene;
        scene.name = s["name"].get<std::string>();
        // The table points at fields of this local scene, so it has to be used before scene is
        // moved into the list.
        const std::pair<const char*, glm::vec4*> colours[] = {{"ground", &scene.look.ground},
                                                              {"laneMiddle", &scene.look.laneMiddle},
                                                              {"wall", &scene.look.wall},
                                                              {"decor", &scene.look.decor}};
        for (const auto& [key, target] : colours)
            if (!ReadColour(s, key, *target))
                return error = fmt::format("{}.{} is not three or four numbers", at, key), false;
        if (s.contains("wallModel")) {
            if (!s["wallModel"].is_string()) return error = at + ".wallModel is not a text", false;
            scene.look.wallModel = s["wallModel"].get<std::string>();
        }
        if (s.contains("props")) {
            if (!s["props"].is_array()) return error = at + ".props is not a list", false;
            // A props list replaces the default rows and is not added to them. An empty list
            // therefore leaves the scene without scenery, while a missing key keeps the defaults.
            scene.look.props.clear();
            for (std::size_t k = 0; k < s["props"].size(); ++k) {
                SceneProp prop;
                if (!ReadProp(s["props"][k], fmt::format("{}.props[{}]", at, k), prop, error)) return false;
                scene.look.props.push_back(std::move(prop));
            }
        }
        if (s.contains("trap")) {
            if (!s["trap"].is_object()) return error = at + ".trap is not an object", false;
            scene.look.trap = s["trap"];
        }
        // Unlike the look fields, codes must be present, though an empty list is accepted.
        if (!s.contains("codes") || !s["codes"].is_array())
            return error = at + ".codes is missing or not a list", false;
        for (const json& code : s["codes"]) {
            if (!code.is_string() || code.get<std::string>().empty())
                return error = at + ".codes has an entry that is not a code", false;
            scene.codes.push_back(code.get<std::string>());
        }
        scenes.push_back(std::move(scene));
    }
    return true;
}

bool ReadPieces(const std::filesystem::path& file, PieceLibrary& pieces, std::string& error) {
    const auto doc = ReadFile(file, error);
    if (!doc) return false;
    if (!doc->is_array()) return error = fmt::format("{}: is not a list of pieces", file.string()), false;
    for (const json& piece : *doc) {
        // The check runs on a copy because dropping components changes the json; the library keeps
        // the piece as the file wrote it, with those components still in place.
        json checked = piece;
        DropComponentsNotYetRegistered(checked);
        if (!engine::ParseTemplate(checked, file.string(), error)) return false;
        // Indexing a const json with a key it lacks is undefined, so this line must stay after
        // ParseTemplate has accepted the piece.
        const std::string name = piece["name"].get<std::string>();
        // emplace refuses a key that exists and reports it in second, so a repeated name stops the
        // load and does not replace the first piece.
        if (!pieces.emplace(name, piece).second)
            return error = fmt::format("{}: {} is named twice", file.string(), name), false;
    }
    return true;
}

// Needs pieces and content.scenes filled first. One scene is looked up per file, and its look goes
// into each segment built from that file.
bool ReadSegments(const std::filesystem::path& file, const PieceLibrary& pieces, TrackContent& content,
                  std::string& error) {
    const auto doc = ReadFile(file, error);
    if (!doc) return false;
    if (!doc->is_object() || !doc->contains("scene") || !(*doc)["scene"].is_string())
        return error = fmt::format("{}: scene is missing or not a text", file.string()), false;
    const std::string sceneName = (*doc)["scene"].get<std::string>();
    const auto scene = std::find_if(content.scenes.begin(), content.scenes.end(),
                                    [&](const TrackScene& s) { return s.name == sceneName; });
    if (scene == content.scenes.end())
        return error = fmt::format("{}: scene '{}' is not in scenes.json", file.string(), sceneName), false;
    if (!doc->contains("segments") || !(*doc)["segments"].is_array())
        return error = fmt::format("{}: segments is missing or not a list", file.string()), false;
    const json& list = (*doc)["segments"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = fmt::format("{}: segments[{}]", file.string(), i);
        const auto segment = BuildSegmentTemplate(list[i], pieces, scene->look, where, error);
        if (!segment) return false;
        const std::string code = (*segment)["name"].get<std::string>();
        // The library is shared by the segment files, so a code must be unique across the whole
        // folder and not just within one file.
        if (content.library.Find(code)) return error = fmt::format("{}.code '{}' is used twice", where, code), false;
        if (error = content.library.Add(*segment, where); !error.empty()) return false;
        // The pointer is taken from the library because segment itself goes away at the end of
        // this pass. It has to stay valid while later segments are added, so the library must not
        // move its stored templates.
        content.segments.push_back(content.library.Find(code));
    }
    return true;
}

// Applies the tuning to a throwaway controller, so a wrong scene number is found at load time
// without needing a live one.
bool CheckTuning(const TrackContent& content, std::string& error) {
    TerrainController probe;
    if (error = ApplyTrackTuning(probe); !error.empty()) return false;
    // Scene numbers are positions: with 3 scenes, 0 to 2 pass while 3 and -1 fail.
    const auto inRange = [&](int s) { return s >= 0 && static_cast<std::size_t>(s) < content.scenes.size(); };
    for (const auto& [name, list] : {std::pair{"listIndexScenesNormal", &probe.listIndexScenesNormal},
                                     std::pair{"listIndexScenesBonus", &probe.listIndexScenesBonus}}) {
        if (!std::all_of(list->begin(), list->end(), inRange))
            return error = fmt::format("tuning.json: track.{} names a scene that scenes.json lacks", name), false;
    }
    // all_of accepts an empty list, so emptiness needs its own test. Only the normal list must
    // name a scene; the bonus list may be empty.
    if (probe.listIndexScenesNormal.empty())
        return error = "tuning.json: track.listIndexScenesNormal names no scene", false;
    return true;
}

} // namespace

std::unique_ptr<TrackContent> LoadTrackContent(const std::filesystem::path& folder, std::string& error) {
    RegisterTrackComponents();
    // Owned here until the final return, so an early nullptr also frees what was read so far.
    auto content = std::make_unique<TrackContent>();
    PieceLibrary pieces;
    using engine::content::Guarded;
    const auto layers = folder / "layers.json", piecesFile = folder / "pieces.json", scenes = folder / "scenes.json";
    if (!Guarded(layers.string(), error, [&] { return ReadLayers(layers, error); })) return nullptr;
    if (!Guarded(piecesFile.string(), error, [&] { return ReadPieces(piecesFile, pieces, error); })) return nullptr;
    if (!Guarded(scenes.string(), error, [&] { return ReadScenes(scenes, content->scenes, error); })) return nullptr;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "segments", ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // If the folder cannot be opened, the iterator starts at its end and the loop adds nothing, so
    // this check is what tells a failed listing from an empty folder.
    if (ec) return error = fmt::format("{}: cannot be listed", (folder / "segments").string()), nullptr;
    // Directory order is unspecified; sorting by path keeps the order of content.segments the same
    // from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        if (!Guarded(file.string(), error, [&] { return ReadSegments(file, pieces, *content, error); })) return nullptr;
    if (!Guarded("tuning.json", error, [&] { return CheckTuning(*content, error); })) return nullptr;
    return content;
}

// Replaces what the two lists held before. The pool receives pointers into content.library, so
// content must outlive the pool's use of them.
void UseTrackContent(CreatePoolTerrains& pool, const TrackContent& content) {
    pool.listTypeTerrain = content.segments;
    pool.listSceneTerrain.clear();
    for (const TrackScene& scene : content.scenes) pool.listSceneTerrain.push_back(ListCodeTerrain{scene.codes, scene.name});
}

// Visits each ordered pair, including a layer with itself, so terrain also ignores terrain. A
// layer that has no number comes back negative and is skipped; collisions with layers outside
// these three are left as they were.
void SeparateTrackLayers(engine::physics::PhysicsWorld& world) {
    const int layers[] = {engine::NameToLayer(layer_names::kTerrain), engine::NameToLayer(layer_names::kBarrier),
                          engine::NameToLayer(layer_names::kItem)};
    for (int a : layers)
        for (int b : layers)
            if (a >= 0 && b >= 0) world.SetLayersCollide(a, b, false);
}
