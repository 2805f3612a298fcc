#include "app/GameSetup.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/GameComponents.h"
#include "core/GameHooks.h"
#include "core/ItemAddHero.h"
#include "core/Modules.h"
#include "core/Trace.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/base/Content.h"
#include "engine/render/RenderContent.h"
#include "flow/SceneFlow.h"
#include "flow/StartUpRegistration.h"
#include "run/CharacterContent.h"
#include "run/RunTrace.h"
#include "track/TrackContent.h"
#include "track/world/ScreenEffects.h"
#include "ui/ListLanguage.h"
#include "ui/PageMainGame.h"

namespace app {

GameWorld::~GameWorld() {
    engine::audio::Shutdown();
}

std::unique_ptr<GameWorld> StartGame(engine::KeyValueStore& store, bool headless, std::string& error) {
    RegisterGameComponents();
    if (const std::vector<std::string_view> unfilled = UnfilledHooks(); !unfilled.empty()) {
        error = fmt::format("no folder fills the hooks: {}", fmt::join(unfilled, ", "));
        return nullptr;
    }
    if (headless) engine::audio::UseMemoryMixer();
    else engine::audio::UseDevice();
    // Sounds and meshes first: templates name them.
    error = engine::Sounds().LoadFolder(engine::content::Folder() / "sounds");
    if (error.empty()) error = engine::render::LoadRenderContent(engine::content::Folder());
    if (!error.empty()) return nullptr;

    // The crash flash and the chaser's siren over the picture.
    engine::render::SetOverlaySource(screen_effects::Follow);

    Modules::store = &store;
    auto world = std::make_unique<GameWorld>();
    GameWorld* w = world.get();
    w->track = LoadTrackContent(engine::content::Folder() / "track", error);
    if (!w->track) return nullptr;
    w->screens = LoadScreenTemplates(engine::content::Folder() / "ui", error);
    if (!w->screens) return nullptr;
    w->characters = LoadCharacterContent(engine::content::Folder() / "characters" / "characters.json", error);
    if (!w->characters) return nullptr;
    // The heroes in catalogue order are the character list the menu picks the hero from.
    Modules::listHeroUse.assign(w->characters->heroes.begin(), w->characters->heroes.end());
    Modules::listSkisUse.assign(w->characters->boards.begin(), w->characters->boards.end());
    UsePageTemplates({w->screens.get(), &w->characters->library});
    SeparateTrackLayers(w->physics.world());
    w->hooks.state = [] { return scene_flow::StatusName(); };
    w->hooks.traceFields = [](nlohmann::json& row) {
        WriteTraceFields(row);
        WriteRunTraceFields(row);
    };
    w->hooks.reportFields = [](nlohmann::json& report) { report["scene"] = scene_flow::ActiveScene(); };
    w->hooks.stepPhysics = [w](float dt) { w->physics.Step(dt); };
    scene_flow::Start(w->scene, w->scenes, {w->screens.get(), w->track.get()});
    return world;
}

} // namespace app
