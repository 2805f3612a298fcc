// The content fits together: every clip name the characters' tables use has keyframes for
// every figure, every mesh any content file or segment template names is a model, and every
// scene of the track has a look.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/base/Content.h"
#include "engine/render/ClipLibrary.h"
#include "engine/render/Figures.h"
#include "engine/render/Looks.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderContent.h"
#include "engine/scene/Registration.h"
#include "run/CharacterContent.h"
#include "track/TrackContent.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class ContentCheck : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineComponents();
        ASSERT_EQ(engine::render::LoadRenderContent(engine::content::Folder()), "");
    }
};

// Every value of the named keys anywhere in a JSON document.
void Collect(const json& node, const std::set<std::string>& keys, const std::string& where,
             std::vector<std::pair<std::string, std::string>>& found) {
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if (keys.count(key) && value.is_string()) found.emplace_back(value.get<std::string>(), where);
            Collect(value, keys, where, found);
        }
    } else if (node.is_array()) {
        for (const json& item : node) Collect(item, keys, where, found);
    }
}

// The mesh names of a template tree's renderers.
void CollectMeshes(const engine::ObjectTemplate& t, const std::string& where,
                   std::vector<std::pair<std::string, std::string>>& found) {
    for (const engine::ComponentSpec& c : t.components)
        if ((c.type == "MeshRenderer" || c.type == "SkinnedMeshRenderer") && c.params.contains("mesh"))
            found.emplace_back(c.params["mesh"].get<std::string>(), where + " " + t.name);
    for (const engine::ObjectTemplate& child : t.children) CollectMeshes(child, where, found);
}

TEST_F(ContentCheck, EveryClipNameOfTheCharactersHasKeyframesForEveryFigure) {
    std::string error;
    const auto characters = LoadCharacterContent(engine::content::Folder() / "characters" / "characters.json", error);
    ASSERT_NE(characters, nullptr) << error;
    std::set<std::string> clipNames;
    std::vector<const engine::ObjectTemplate*> all = characters->heroes;
    all.push_back(characters->chaser);
    for (const engine::ObjectTemplate* t : all)
        for (const engine::ComponentSpec& c : t->components)
            if (c.params.contains("clipNames"))
                for (const json& name : c.params["clipNames"]) clipNames.insert(name.get<std::string>());
    ASSERT_GT(clipNames.size(), 20u);

    ASSERT_GE(engine::render::Figures().all().size(), 8u);
    for (const auto& [figure, f] : engine::render::Figures().all()) {
        const engine::render::ClipSet* set = engine::render::Clips().Find(f.clips);
        ASSERT_NE(set, nullptr) << figure;
        for (const std::string& clip : clipNames) EXPECT_TRUE(set->count(clip)) << figure << " has no clip " << clip;
        // And every bone a clip of the set moves is a bone of the figure.
        for (const auto& [name, clip] : *set)
            for (const engine::BoneTrack& track : clip.tracks)
                EXPECT_GE(f.BoneIndex(track.bone), 0) << name << " moves " << track.bone << ", which " << figure << " lacks";
    }
}

TEST_F(ContentCheck, EveryMeshNamedInTheContentIsAModel) {
    std::vector<std::pair<std::string, std::string>> named;  // mesh, where
    for (const auto& entry : fs::recursive_directory_iterator(engine::content::Folder())) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const json doc = json::parse(in, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << entry.path();
        Collect(doc, {"mesh", "fakeShadow"}, entry.path().string(), named);
    }
    // The segment templates add the ground, walls and buildings the builder gives every segment.
    std::string error;
    const auto track = LoadTrackContent(engine::content::Folder() / "track", error);
    ASSERT_NE(track, nullptr) << error;
    for (const engine::ObjectTemplate* segment : track->segments) CollectMeshes(*segment, "segment", named);
    ASSERT_GT(named.size(), 30u);
    for (const auto& [mesh, where] : named) EXPECT_GE(engine::render::Meshes().Find(mesh), 0) << where << " names " << mesh;
}

TEST_F(ContentCheck, EveryTrackSceneHasALook) {
    std::string error;
    const auto track = LoadTrackContent(engine::content::Folder() / "track", error);
    ASSERT_NE(track, nullptr) << error;
    ASSERT_FALSE(track->scenes.empty());
    for (const TrackScene& scene : track->scenes) EXPECT_NE(engine::render::Looks().Find(scene.name), nullptr) << scene.name;
}

} // namespace
