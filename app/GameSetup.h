#pragma once
// The game in its scene: what every session (window, headless, screenshot) starts the same
// way. The world's members are declared so that the content goes before the scene that
// copies it and the physics glue before the scene it serves.
#include <memory>
#include <string>

#include "engine/loop/Headless.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
class KeyValueStore;
}
struct TrackContent;
struct CharacterContent;

namespace app {

// What the game is made of, read and checked from the content folder once; any number of
// sessions play on it one after another. Its libraries of sounds, meshes, tables and page
// templates are the engine's and the game's process-wide ones.
struct GameContent {
    ~GameContent();  // closes the sound device
    std::unique_ptr<TrackContent> track;                // segment templates and scenes
    std::unique_ptr<engine::TemplateLibrary> screens;  // the scenes' screens (content/ui)
    std::unique_ptr<CharacterContent> characters;      // heroes, chaser and parked car
};

struct GameWorld {
    std::shared_ptr<const GameContent> content;
    engine::Scene scene;
    engine::PhysicsBridge physics{scene};
    engine::SceneLoader scenes{scene};
    engine::HeadlessGame hooks;  // the game's state, trace and report fields, physics step
};

// Registers the component types, makes the sounds and reads the content. `headless` picks the
// in-memory sound mixer instead of a device. Broken content gives nothing, with `error`
// naming file and field.
std::shared_ptr<const GameContent> LoadGameContent(bool headless, std::string& error);

// Opens the game on `content` at its gate scene, which goes on to the consent screen or the
// loading screen at the first frame. The saved data is loaded from `store` when the game
// scene starts.
std::unique_ptr<GameWorld> StartGame(std::shared_ptr<const GameContent> content, engine::KeyValueStore& store);
// Both of the above.
std::unique_ptr<GameWorld> StartGame(engine::KeyValueStore& store, bool headless, std::string& error);

} // namespace app
