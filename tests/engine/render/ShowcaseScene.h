#pragma once
// A small run-like scene made of the content's models, for the renderer's tests and
// benchmark: ground segments in a row, fences, buildings and trees on both sides, barriers, a
// train with its ramp, coins and pickups, the hero running (posed by his clip) with his blob
// shadow and a coin sparkle, the chaser, and the camera behind and above the hero.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/base/Content.h"
#include "engine/render/Looks.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Particles.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

namespace showcase {

// Layers of their own, clear of the numbers the game's content names.
inline constexpr int kTrackLayer = 20, kObstacleLayer = 21, kItemLayer = 22, kHeroLayer = 23, kSceneryLayer = 24;
inline constexpr float kSegmentLength = 30;

struct Showcase {
    engine::GameObject* camera = nullptr;
    engine::GameObject* hero = nullptr;    // the hero's drawn figure (its bones below it)
    engine::GameObject* chaser = nullptr;  // the chaser's
    engine::GameObject* lowBarrier = nullptr;   // lane -1, in front of the hero
    engine::GameObject* highBarrier = nullptr;  // lane 0, further on
    std::vector<engine::GameObject*> coins;     // a row in the hero's lane
};

// Loads everything the renderer draws from the content; the error line, or empty.
inline std::string LoadContent() { return engine::render::LoadRenderContent(engine::content::Folder()); }

// A scene theme's look with a gentle bend that drops the horizon and turns it right.
inline void ApplyTheme(const char* look = "Harbour") {
    engine::render::RenderSettings s;
    if (const engine::render::Look* l = engine::render::Looks().Find(look)) engine::render::ApplyLook(*l, s);
    s.fogStart = 45;
    s.fogEnd = 170;
    s.bend = {0.00035f, -0.0009f};
    s.bias = {12, 12};
    engine::render::Settings() = s;
}

inline engine::GameObject* Place(engine::Scene& scene, const char* mesh, glm::vec3 at, int layer,
                                 glm::vec3 rotation = glm::vec3(0), engine::GameObject* parent = nullptr) {
    engine::GameObject* o = scene.CreateObject(mesh, parent);
    o->SetLayer(layer);
    o->SetLocalPosition(at);
    o->SetLocalEulerAngles(rotation);
    o->AddComponent<engine::render::MeshRenderer>()->mesh = mesh;
    return o;
}

// A character: a figure playing one clip (with no keyframes of its own, as the game's clip
// tables make them), posed `seconds` into it. Returns the drawn object, under the character.
inline engine::GameObject* Character(engine::Scene& scene, const char* figure, const char* clip, float seconds,
                                     glm::vec3 at, int layer) {
    engine::GameObject* root = scene.CreateObject(figure);
    root->SetLayer(layer);
    root->SetLocalPosition(at);
    auto* animation = root->AddComponent<engine::Animation>();
    auto keyed = std::make_shared<engine::AnimationClip>();
    keyed->name = clip;
    keyed->length = 1;
    keyed->loop = true;
    animation->AddClip(keyed);
    animation->Play(clip);
    animation->Advance(seconds);
    engine::GameObject* model = scene.CreateObject("Model", root);
    model->SetLayer(layer);
    auto* skin = model->AddComponentConfigured<engine::render::SkinnedMeshRenderer>(
        [&](engine::render::SkinnedMeshRenderer& r) { r.mesh = figure; });
    skin->ApplyPose(*animation);
    return model;
}

// A particle effect `seconds` after it started.
inline engine::GameObject* Effect(engine::Scene& scene, const char* kind, glm::vec3 at, float seconds, int layer,
                                  engine::GameObject* parent = nullptr) {
    engine::GameObject* o = scene.CreateObject(kind, parent);
    o->SetLayer(layer);
    o->SetLocalPosition(at);
    auto* particles = o->AddComponentConfigured<engine::render::ParticleSystem>(
        [&](engine::render::ParticleSystem& p) { p.effect = kind; });
    for (float t = 0; t < seconds; t += 1.0f / 60) particles->Advance(1.0f / 60);
    return o;
}

inline Showcase Build(engine::Scene& scene) {
    for (auto [layer, name] : {std::pair{kTrackLayer, "Track"}, {kObstacleLayer, "Obstacle"}, {kItemLayer, "Item"},
                               {kHeroLayer, "Hero"}, {kSceneryLayer, "Scenery"}})
        engine::SetLayerName(layer, name);
    ApplyTheme();
    Showcase s;

    const char* buildings[] = {"building_block", "building_tower", "building_house", "building_tower", "building_block"};
    for (int k = 0; k < 7; ++k) {
        const float z = -kSegmentLength + kSegmentLength * static_cast<float>(k);
        Place(scene, "ground_segment", {0, 0, z}, kTrackLayer);
        Place(scene, "side_fence", {-12.3f, 0.22f, z}, kSceneryLayer);
        Place(scene, "side_wall", {12.4f, 0.22f, z}, kSceneryLayer);
        for (int side = 0; side < 2; ++side) {
            const float x = side ? 19.5f : -19.5f;
            const char* building = buildings[(k * 2 + side * 3) % 5];
            Place(scene, building, {x, 0, z + 8}, kSceneryLayer, {0, side ? 0.0f : 180.0f, 0});
            Place(scene, buildings[(k * 2 + side * 3 + 2) % 5], {x - (side ? -1.0f : 1.0f), 0, z + 22}, kSceneryLayer,
                  {0, side ? 0.0f : 180.0f, 0});
            Place(scene, "tree", {side ? 14.2f : -14.2f, 0.22f, z + 15}, kSceneryLayer);
            Place(scene, "street_lamp", {side ? 13.6f : -13.6f, 0.22f, z + 3}, kSceneryLayer, {0, side ? 0.0f : 180.0f, 0});
        }
    }

    s.lowBarrier = Place(scene, "barrier_low", {-5, 0, 16}, kObstacleLayer);
    s.highBarrier = Place(scene, "barrier_high", {0, 0, 34}, kObstacleLayer);
    Place(scene, "ramp", {5, 0, 17.5f}, kObstacleLayer);
    Place(scene, "train", {5, 0, 32}, kObstacleLayer);
    Place(scene, "train", {-5, 0, 58}, kObstacleLayer);
    Place(scene, "barrier_low", {0, 0, 66}, kObstacleLayer);
    for (int i = 0; i < 6; ++i) s.coins.push_back(Place(scene, "coin", {0, 0.9f, 7 + 2.6f * static_cast<float>(i)}, kItemLayer));
    for (int i = 0; i < 5; ++i) s.coins.push_back(Place(scene, "coin", {-5, 0.9f, 24 + 2.6f * static_cast<float>(i)}, kItemLayer));
    for (int i = 0; i < 5; ++i) s.coins.push_back(Place(scene, "coin", {5, 5.3f, 25 + 2.6f * static_cast<float>(i)}, kItemLayer));
    Place(scene, "key", {0, 1.1f, 46}, kItemLayer);
    Place(scene, "pickup_jetpack", {0, 1.1f, 24}, kItemLayer);
    Place(scene, "pickup_magnet", {-5, 1.1f, 38}, kItemLayer);
    Place(scene, "letter_tile", {0, 1.1f, 54}, kItemLayer);
    Place(scene, "mystery_box", {5, 0.9f, 62}, kItemLayer, {0, 20, 0});

    // The hero with a magnet in his hand and its shimmer around him, just after a coin.
    s.hero = Character(scene, "hero", "Run", 0.1f, {0, 0, 0}, kHeroLayer);
    Place(scene, "blob_shadow", {0, 0.03f, 0}, kHeroLayer, glm::vec3(0), s.hero);
    Place(scene, "item_magnet", {0, -0.1f, 0}, kHeroLayer, {-90, 0, 0}, s.hero->FindDescendant("HandR"));
    Effect(scene, "magnet_shimmer", {0, 1.2f, 0}, 0.6f, kHeroLayer, s.hero->parent());
    Effect(scene, "coin_sparkle", {0.9f, 1.7f, 0.8f}, 0.12f, kHeroLayer);
    s.chaser = Character(scene, "chaser", "Run", 0.35f, {-2.1f, 0, -2.2f}, kHeroLayer);
    Place(scene, "blob_shadow", {0, 0.03f, 0}, kHeroLayer, glm::vec3(0), s.chaser);

    s.camera = scene.CreateObject("Camera");
    s.camera->SetPosition({0, 6.2f, -8.5f});
    s.camera->SetEulerAngles({17, 0, 0});
    auto* camera = s.camera->AddComponent<engine::render::Camera>();
    camera->fieldOfView = 58;
    camera->farClip = 260;
    return s;
}

} // namespace showcase
