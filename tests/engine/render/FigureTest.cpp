// Characters from figures: their bones are scene objects named after them that items hang
// from, the clips the game plays pose them (keyframes by clip name, cross-fades blended, an
// ended clip holding its last pose), a posed figure is one draw call, and broken figure or
// clip files stop loading with a line naming the file and the field.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>


#include "engine/anim/Animation.h"
#include "engine/render/ClipLibrary.h"
#include "engine/render/Figures.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/render/ContentCase.h"
#include "tests/engine/render/ShowcaseScene.h"

namespace {

using engine::render::Clips;
using engine::render::Figures;
using engine::render::SkinnedMeshRenderer;

class FigureTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(showcase::LoadContent(), ""); }

    // A hero built the way the game's templates build one: the clip player on the character,
    // the figure on its "Model" child; clips carry only a name and a length.
    SkinnedMeshRenderer& Hero(const char* figure = "hero") {
        hero = scene.CreateObject("Hero");
        animation = hero->AddComponent<engine::Animation>();
        for (auto [name, length, loop] : {std::tuple{"Run", 1.0f, true}, {"Jump", 3.5f, false}, {"Roll", 2.1f, false},
                                         {"DodgeLeft", 1.0f, false}, {"DodgeRight", 1.0f, false}}) {
            auto clip = std::make_shared<engine::AnimationClip>();
            clip->name = name;
            clip->length = length;
            clip->loop = loop;
            animation->AddClip(clip);
        }
        engine::GameObject* model = scene.CreateObject("Model", hero);
        return *model->AddComponentConfigured<SkinnedMeshRenderer>([&](SkinnedMeshRenderer& r) { r.mesh = figure; });
    }
    // The keyframed rotation of a bone in a clip of the humanoid set at a fraction of it.
    static glm::quat Keyed(const char* clip, const char* bone, std::size_t key) {
        const engine::AnimationClip& c = Clips().Find("humanoid")->at(clip);
        for (const engine::BoneTrack& track : c.tracks)
            if (track.bone == bone) return track.rotations[key];
        return glm::quat(1, 0, 0, 0);
    }
    static float Angle(const glm::quat& a, const glm::quat& b) {
        return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
    }

    engine::Scene scene;
    engine::GameObject* hero = nullptr;
    engine::Animation* animation = nullptr;
};

TEST_F(FigureTest, BonesAreNamedChildrenThatItemsHangFrom) {
    SkinnedMeshRenderer& skin = Hero();
    ASSERT_NE(skin.figure(), nullptr);
    EXPECT_GE(skin.bones().size(), 10u);
    EXPECT_LE(skin.bones().size(), static_cast<std::size_t>(engine::render::kMaxBones));
    for (const char* bone : {"Root", "Hips", "Spine", "Head", "HandL", "HandR", "FootL", "FootR"})
        EXPECT_NE(hero->FindDescendant(bone), nullptr) << bone;
    // At rest the feet stand on the ground and the head is at the top.
    EXPECT_NEAR(hero->FindDescendant("FootL")->position().y, 0.26f, 0.01f);
    EXPECT_GT(hero->FindDescendant("Head")->position().y, 1.5f);

    // An item on the right hand follows the hand when the clip moves it.
    engine::GameObject* item = scene.CreateObject("Magnet", hero->FindDescendant("HandR"));
    item->SetLocalPosition({0, -0.1f, 0});
    const glm::vec3 atRest = item->position();
    animation->Play("Run");
    skin.ApplyPose(*animation);
    EXPECT_GT(glm::distance(item->position(), atRest), 0.1f);
    EXPECT_NEAR(glm::distance(item->position(), hero->FindDescendant("HandR")->position()), 0.1f, 1e-4f);
}

TEST_F(FigureTest, ClipsPoseTheBonesByNameWithCrossFades) {
    SkinnedMeshRenderer& skin = Hero();
    engine::GameObject* legL = hero->FindDescendant("LegL");
    // "Jump" has no keyframes of its own: the figure's clip of that name poses it, timed in
    // fractions of the length the game gave it (key 2 sits at 0.45 of the clip).
    animation->Play("Jump");
    animation->Advance(0.45f * 3.5f);
    skin.ApplyPose(*animation);
    EXPECT_LT(Angle(legL->localRotation(), Keyed("Jump", "LegL", 2)), 0.5f);

    // Halfway through a cross-fade to "Roll" the leg is between the two clips' poses.
    const glm::quat jumping = legL->localRotation();
    animation->CrossFade("Roll", 0.2f);
    animation->Advance(0.1f);
    skin.ApplyPose(*animation);
    const glm::quat blended = legL->localRotation();
    animation->Advance(0.2f);
    skin.ApplyPose(*animation);
    const glm::quat rolling = legL->localRotation();
    EXPECT_GT(Angle(blended, jumping), 1.0f);
    EXPECT_GT(Angle(blended, rolling), 1.0f);

    // A clip that plays once and has ended holds its last pose instead of snapping to rest.
    animation->Advance(5);
    ASSERT_FALSE(animation->isPlaying());
    skin.ApplyPose(*animation);
    EXPECT_LT(Angle(legL->localRotation(), Keyed("Roll", "LegL", Clips().Find("humanoid")->at("Roll").tracks[0].times.size() - 1)),
              0.5f);
}

TEST_F(FigureTest, OwnKeyframesWinAndMirroredClipsSwapSides) {
    SkinnedMeshRenderer& skin = Hero();
    // A clip that carries its own keyframes is sampled in seconds, straight between keys.
    auto own = std::make_shared<engine::AnimationClip>();
    own->name = "Wave";
    own->length = 2;
    own->tracks.push_back({"Head", {0, 2}, {glm::quat(1, 0, 0, 0), glm::angleAxis(glm::radians(80.0f), glm::vec3(0, 1, 0))},
                           {glm::vec3(0), glm::vec3(0)}});
    animation->AddClip(own);
    animation->Play("Wave");
    animation->Advance(0.5f);
    skin.ApplyPose(*animation);
    EXPECT_NEAR(glm::degrees(glm::angle(hero->FindDescendant("Head")->localRotation())), 20, 0.5f);

    // DodgeRight is DodgeLeft in a mirror: the right arm does what the left arm did.
    const auto& set = *Clips().Find("humanoid");
    for (std::size_t key = 0; key < set.at("DodgeLeft").tracks[0].times.size(); ++key) {
        const glm::quat left = Keyed("DodgeLeft", "ArmL", key), right = Keyed("DodgeRight", "ArmR", key);
        EXPECT_LT(Angle(right, glm::quat(left.w, left.x, -left.y, -left.z)), 0.1f) << key;
    }
}

TEST_F(FigureTest, APosedFigureIsOneDrawCallAndItsBonesFollowInLateUpdate) {
    showcase::Showcase s = showcase::Build(scene);
    auto renderer = engine::render::MakeHeadlessRenderer();
    renderer->Render(scene, {0, 0, 480, 800});
    const engine::render::FrameRecord& r = renderer->lastFrame();
    EXPECT_EQ(r.skinnedFigures, 2);  // the hero and the chaser
    EXPECT_TRUE(r.IsVisible(*s.hero));
    EXPECT_GT(r.particles, 0);

    // In the game loop the pose follows the clip frame by frame.
    engine::GameObject* foot = s.hero->FindDescendant("FootL");
    const glm::quat before = foot->parent()->localRotation();
    scene.RunStarts();
    for (int frame = 0; frame < 10; ++frame) {
        s.hero->parent()->GetComponent<engine::Animation>()->Advance(1.0f / 60);
        scene.RunLateUpdate();
    }
    EXPECT_GT(glm::angle(foot->parent()->localRotation() * glm::inverse(before)), 0.05f);
}

// Broken figure and clip files: one line naming the file and the field, nothing kept.
TEST(FigureContent, BrokenFilesNameTheFileAndTheField) {
    struct Case {
        const char* folder;  // figures or animations
        std::string json;
        const char* mentions;
    };
    const char* skeleton = R"("skeletons": [{"name": "s", "bones": [{"name": "Root"}, {"name": "Arm", "parent": "Root"}]}])";
    const char* body = R"("bodies": [{"name": "b", "skeleton": "s", "parts": [{"bone": "Arm", "shape": "box", "color": "$skin"}]}])";
    const std::string ok = std::string("{") + skeleton + ", " + body + ", ";
    const Case cases[] = {
        {"figures", R"({"skeletons": [{"name": "s", "bones": [{"name": "A"}, {"name": "B", "parent": "C"}]}]})",
         "bones[1].parent names no earlier bone"},
        {"figures", R"({"skeletons": [{"name": "s", "bones": [{"name": "A"}, {"name": "A", "parent": "A"}]}]})",
         "bones[1].name repeats the bone A"},
        {"figures", ok + R"("figures": [{"name": "f", "body": "nobody"}]})", "figure f.body names no body plan"},
        {"figures", ok + R"("figures": [{"name": "f", "body": "b"}]})", "body b.parts[0].color"},
        {"figures", ok + R"("figures": [{"name": "f", "body": "b", "palette": {"skin": "#ffcc99"},
                        "parts": [{"bone": "Tail", "shape": "box"}]}]})",
         "figure f.parts[0].bone 'Tail' is not a bone"},
        {"figures", ok + R"("figures": [{"name": "f", "body": "b", "palette": {"skin": "#ffcc99"}, "hat": 1}]})",
         "figure f.hat is not a known field"},
        {"animations", R"({"name": "h", "clips": [{"name": "Run", "keys": [{"t": 0.5}, {"t": 0.2}]}]})",
         "keys[1].t does not come after the key before it"},
        {"animations", R"({"name": "h", "clips": [{"name": "Run", "keys": [{"t": 0, "pose": {"LegL": [1, 2]}}]}]})",
         "keys[0].pose.LegL is not three angles"},
        {"animations", R"({"name": "h", "clips": [{"name": "Right", "mirrorOf": "Left"}]})", "names 'Left', which is not"},
        {"animations", R"({"name": "h", "clips": [{"name": "Run", "speed": 2, "keys": [{"t": 0}]}]})",
         "(Run).speed is not a known field"},
    };
    for (const Case& c : cases) {
        engine::render::FigureLibrary figures;
        engine::render::ClipLibrary clips;
        const std::string error = rendertest::LoadOneFile(c.json, [&](const std::filesystem::path& folder) {
            return std::string(c.folder) == "figures" ? figures.LoadFolder(folder) : clips.LoadFolder(folder);
        });
        EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_TRUE(figures.all().empty());
        EXPECT_TRUE(clips.all().empty());
    }
}

} // namespace
