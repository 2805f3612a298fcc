#pragma once
// The game in its scene: what every session (window, headless, screenshot) starts the same
// way. Members are declared so that the physics glue goes before the scene it serves.
#include <memory>
#include <string>

#include "engine/loop/Headless.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Scene.h"

namespace engine {
class KeyValueStore;
}
struct TrackContent;

namespace app {

struct GameWorld {
    ~GameWorld();  // closes the sound device
    std::unique_ptr<TrackContent> track;  // segment templates and scenes, checked at start-up
    engine::Scene scene;
    engine::PhysicsBridge physics{scene};
    engine::HeadlessGame hooks;  // the game's state, trace fields and physics step
};

// Registers the component types, makes the sounds, loads the saved data from `store` into
// the game state and builds the game's scene. `headless` picks the in-memory sound mixer
// instead of a device. Broken content gives nothing, with `error` naming file and field.
std::unique_ptr<GameWorld> StartGame(engine::KeyValueStore& store, bool headless, std::string& error);

} // namespace app
