// The game's own character templates draw skinned figures: each hero its own figure, the
// chaser the guard, every clip their tables name moves the figure, and the bones the figure
// makes are where the game hangs its item models.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <nlohmann/json.hpp>

#include <set>

#include "core/ItemAddHero.h"
#include "core/Modules.h"
#include "engine/anim/Animation.h"
#include "engine/base/Content.h"
#include "engine/render/ClipLibrary.h"
#include "engine/render/Figures.h"
#include "engine/render/RenderContent.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Scene.h"
#include "run/CharacterClips.h"
#include "run/CharacterContent.h"

namespace {

using engine::render::SkinnedMeshRenderer;
using nlohmann::json;

// Holds borrowed pointers into an ObjectTemplate, so the template has to outlive it.
struct Character {
    const engine::ObjectTemplate* whole = nullptr;
    const engine::ObjectTemplate* model = nullptr;  // its "Model" child
    const json* controller = nullptr;               // the component that names the clips
};

Character Parts(const engine::ObjectTemplate& t) {
    // Model and controller stay null if the template has none, and it is up to the caller to
    // check. Only direct children are searched, and the last match wins.
    Character c{&t, nullptr, nullptr};
    for (const engine::ObjectTemplate& child : t.children)
        if (child.name == "Model") c.model = &child;
    for (const engine::ComponentSpec& component : t.components)
        if (component.params.contains("clipNames")) c.controller = &component.params;
    return c;
}

class CharacterSkin : public ::testing::Test {
protected:
    void SetUp() override {
        // Component types are registered before any test instantiates a template that uses them.
        // The ASSERTs stop a test whose content did not load before its body runs, so the tests
        // use characters without checking it.
        engine::RegisterEngineComponents();
        RegisterCoreComponents();
        ASSERT_EQ(engine::render::LoadRenderContent(engine::content::Folder()), "");
        std::string error;
        characters = LoadCharacterContent(engine::content::Folder() / "characters" / "characters.json", error);
        ASSERT_NE(characters, nullptr) << error;
    }

    // The character as the game puts it together: its clip player on the root, the Model
    // child below it.
    SkinnedMeshRenderer* Build(const Character& c, engine::Animation*& animation) {
        // Both c.model and c.controller are dereferenced, so they must not be null. The clip
        // player comes back through the animation parameter, and the result is null if the model
        // has no SkinnedMeshRenderer. The objects stay in the fixture's scene, so characters built
        // in a loop stand side by side.
        engine::GameObject* root = scene.CreateObject(c.whole->name);
        const std::vector<std::string> names = (*c.controller)["clipNames"];
        const std::vector<float> lengths = (*c.controller)["clipLengths"];
        animation = &AnimationWithClips(*root, names, lengths);
        engine::GameObject* model = scene.Instantiate(*c.model, root);
        return model->GetComponent<SkinnedMeshRenderer>();
    }

    std::unique_ptr<CharacterContent> characters;
    engine::Scene scene;
};

TEST_F(CharacterSkin, EveryHeroAndTheChaserPlayEveryClipTheyNameOnTheirOwnFigure) {
    std::vector<const engine::ObjectTemplate*> all = characters->heroes;
    all.push_back(characters->chaser);
    // Seven heroes and the chaser.
    ASSERT_EQ(all.size(), 8u);
    // A set keeps one entry per mesh, so two characters sharing a figure make it smaller than the
    // list of characters, which the last check notices.
    std::set<std::string> figures;
    for (const engine::ObjectTemplate* t : all) {
        const Character c = Parts(*t);
        ASSERT_NE(c.model, nullptr) << t->name << " has no Model";
        ASSERT_NE(c.controller, nullptr) << t->name << " names no clips";
        engine::Animation* animation = nullptr;
        SkinnedMeshRenderer* skin = Build(c, animation);
        ASSERT_NE(skin, nullptr) << t->name << " draws no skinned figure";
        ASSERT_NE(skin->figure(), nullptr) << t->name << ": " << skin->mesh << " is not a figure";
        figures.insert(skin->mesh);

        // Every clip the character's table names poses the figure away from its rest pose.
        for (const std::string& clip : std::vector<std::string>((*c.controller)["clipNames"])) {
            ASSERT_TRUE(StartClip(animation, clip, 1, true)) << t->name << " " << clip;
            // Samples the pose 30% of the way in, at 0.6 s for a clip of 2 s, away from both the
            // start and the end. Advance moves the clip only; the bones follow when ApplyPose is
            // called.
            animation->Advance(animation->ClipLength(clip) * 0.3f);
            skin->ApplyPose(*animation);
            // Keeps the largest turn of any single bone. The angle is measured from no rotation at
            // all, so this stands for movement as long as the bones are unrotated at rest. A clip
            // that only shifted bones without turning them would count as not moving.
            float moved = 0;
            for (const engine::GameObject* bone : skin->bones())
                moved = std::max(moved, glm::angle(bone->localRotation()));
            EXPECT_GT(moved, glm::radians(3.0f)) << t->name << "'s " << clip << " leaves " << skin->mesh << " at rest";
        }
    }
    EXPECT_EQ(figures.size(), all.size()) << "each character has a figure of its own";
}

TEST_F(CharacterSkin, ItemsHangFromTheBonesTheFigureMakes) {
    const Character c = Parts(*characters->heroes.front());
    engine::Animation* animation = nullptr;
    SkinnedMeshRenderer* skin = Build(c, animation);
    ASSERT_NE(skin, nullptr);
    const std::string codeBody = (*c.controller)["codeBody"];
    const int foot = skin->figure()->BoneIndex("FootL"), back = skin->figure()->BoneIndex("Spine");
    // These checks also make the casts of the indices to size_t further down valid, as a negative
    // index would turn into a huge one.
    ASSERT_GE(foot, 0);
    ASSERT_GE(back, 0);

    struct Case {
        const char* bone;
        int index;
    };
    for (const Case& k : {Case{"FootL", foot}, Case{"Spine", back}}) {
        engine::ObjectTemplate item;
        item.name = "Item";
        // Each parameter is a list with one entry for this hero's body. The doubled braces make a
        // list that holds one vector of three numbers, here an offset of 0.1 in y, no rotation and
        // a scale of 1.
        item.components.push_back({"ItemAddHero", json{{"codeBody", {codeBody}}, {"nameBoneAdd", {k.bone}},
                                                       {"localPoint", {{0, 0.1, 0}}}, {"localAngle", {{0, 0, 0}}},
                                                       {"localScale", {{1, 1, 1}}}}});
        // The renderer sits on the Model object, so its parent is the root that Build created.
        engine::GameObject* attached = Modules::SetModelUseItem(skin->gameObject().parent(), codeBody, &item, "Item", true);
        ASSERT_NE(attached, nullptr) << k.bone;
        // The figure's bone index must also be the position in the renderer's bones; the item has
        // to hang directly on that bone.
        EXPECT_EQ(attached->parent(), skin->bones()[static_cast<std::size_t>(k.index)]) << k.bone;
    }
    // And the item follows the bone's pose: a running foot carries its shoe.
    engine::GameObject* shoe = skin->bones()[static_cast<std::size_t>(foot)]->Find("Item");
    ASSERT_NE(shoe, nullptr);
    ASSERT_TRUE(StartClip(animation, "Run", 1, true));
    // Heights are rounded to hundredths, so 0.104 and 0.098 both count as 10 and tiny jitter does
    // not pass for movement.
    std::set<int> heights;
    for (int f = 0; f < 6; ++f) {
        // Six advances of a sixth go once through the whole clip, so both the raised and the
        // lowered foot get sampled. The shoe's position is read after ApplyPose, since that is
        // what moves the bone it hangs on.
        animation->Advance(animation->ClipLength("Run") / 6);
        skin->ApplyPose(*animation);
        heights.insert(static_cast<int>(std::lround(shoe->position().y * 100)));
    }
    EXPECT_GT(heights.size(), 2u) << "the shoe stays where it was while the hero runs";
}

} // namespace
