/*
 * Loads the game's content once and starts game worlds on it. LoadGameContent registers the
 * components, picks the audio output, checks the files and then loads tables, sounds, meshes and
 * templates in the order they depend on each other, stopping at the first error. StartGame takes
 * the shared content and a store, fills the hooks the loop will call and starts the scene flow.
 * The content is shared and const, so several sessions can be played on one load.
 */
#include "app/GameSetup.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/GameComponents.h"
#include "core/GameHooks.h"
#include "core/ItemAddHero.h"
#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/Trace.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/base/Content.h"
#include "engine/render/RenderContent.h"
#include "flow/SceneFlow.h"
#include "flow/StartUpRegistration.h"
#include "progression/ListCharacterUse.h"
#include "progression/MissionCatalogue.h"
#include "run/CharacterContent.h"
#include "run/PowerUps.h"
#include "run/RunTrace.h"
#include "track/TrackContent.h"
#include "track/world/ScreenEffects.h"
#include "ui/ListLanguage.h"
#include "ui/PageMainGame.h"

namespace app {
namespace {

// Every file of the content folder the game is made of. Most folders are read whole, so a
// lost file would otherwise go unnoticed (a hero without a figure is simply invisible).
constexpr std::string_view kContentFiles[] = {
    "tuning.json", "languages/languages.json", "characters/characters.json", "animations/humanoid.json",
    "effects/particles.json", "figures/bodies.json", "figures/guard.json", "figures/heroes.json",
    "looks/scenes.json", "models/boards.json", "models/buildings.json", "models/effects.json",
    "models/items.json", "models/obstacles.json", "models/pickups.json", "models/track.json",
    "progression/missions.json", "ads/houseads.json", "ui/houseadvert.json", "ui/freereward.json", "ui/offers.json",
    "sounds/chase.json", "sounds/interface.json", "sounds/movement.json", "sounds/music.json",
    "sounds/pickups.json", "sounds/powerups.json", "sounds/slots.json", "track/layers.json",
    "track/models.json", "track/pieces.json", "track/scenes.json", "track/segments/canyon.json",
    "track/segments/downtown.json", "track/segments/harbour.json", "track/segments/skyroad.json",
    "ui/bonusfirst.json", "ui/buykeys.json", "ui/consent.json", "ui/counttime.json", "ui/gate.json",
    "ui/highscore.json", "ui/hud.json", "ui/itempanels.json", "ui/listlanguage.json", "ui/loading.json",
    "ui/maingame.json", "ui/openbox.json", "ui/pause.json", "ui/placeholder.json", "ui/quickmessage.json",
    "ui/findopponent.json", "ui/results.json", "ui/resultonline.json", "ui/saveme.json", "ui/settings.json", "ui/sharevideo.json",
    "ui/withdrawn.json",
};

// Returns the first missing file as a message, such as "<folder>/ui/hud.json: is missing", or an
// empty string when all are there.
std::string CheckContentFiles(const std::filesystem::path& folder) {
    for (std::string_view file : kContentFiles) {
        std::error_code ec;
        // With the error code given, a path that cannot be examined counts as missing instead of
        // throwing; so does a folder of that name.
        if (!std::filesystem::is_regular_file(folder / file, ec)) return (folder / file).string() + ": is missing";
    }
    return {};
}

// The tables everything else reads: a broken one stops start-up here, with its message.
std::string LoadTables() {
    // Each loader answers with an empty string on success, so the first message ends the chain and
    // the later tables stay unread.
    if (std::string error = engine::content::LoadTuning(); !error.empty()) return error;
    if (std::string error = CheckPowerUpDurations(); !error.empty()) return error;
    if (std::string error = languages::LoadAllLanguages(); !error.empty()) return error;
    return LoadMissionCatalogue();
}

} // namespace

// Runs when the last holder lets go of the content, which includes a load that fails after the
// object was made below.
GameContent::~GameContent() {
    engine::audio::Shutdown();
}

std::shared_ptr<const GameContent> LoadGameContent(bool headless, std::string& error) {
    RegisterGameComponents();
    // Checked right after registration, which is where hooks get filled, so a forgotten one stops
    // start-up by name.
    if (const std::vector<std::string_view> unfilled = UnfilledHooks(); !unfilled.empty()) {
        error = fmt::format("no folder fills the hooks: {}", fmt::join(unfilled, ", "));
        return nullptr;
    }
    if (headless) engine::audio::UseMemoryMixer();
    else engine::audio::UseDevice();
    // Sounds and meshes first: templates name them.
    using engine::content::Guarded;
    const std::filesystem::path& folder = engine::content::Folder();
    error = CheckContentFiles(folder);
    // From here each step runs only while error is still empty, so the message returned is that of
    // the first failure.
    if (error.empty()) error = LoadTables();
    if (error.empty())
        Guarded((folder / "sounds").string(), error, [&] { return (error = engine::Sounds().LoadFolder(folder / "sounds")).empty(); });
    if (error.empty())
        Guarded(folder.string(), error, [&] { return (error = engine::render::LoadRenderContent(folder)).empty(); });
    if (!error.empty()) return nullptr;
    engine::content::CheckNamesAgainstLibraries(true);

    // The crash flash and the chaser's siren over the picture.
    engine::render::SetOverlaySource(screen_effects::Follow);

    // Sounds, meshes and tables are loaded by now; the parts that follow are kept in this object,
    // and an early return drops it.
    auto content = std::make_shared<GameContent>();
    content->track = LoadTrackContent(folder / "track", error);
    if (!content->track) return nullptr;
    content->screens = LoadScreenTemplates(folder / "ui", error);
    if (!content->screens) return nullptr;
    const std::filesystem::path characters = folder / "characters" / "characters.json";
    content->characters = Guarded(characters.string(), error, [&] { return LoadCharacterContent(characters, error); });
    if (!content->characters) return nullptr;
    // The heroes and boards in catalogue order: the lists the menu and the characters page pick from.
    list_character_use::Publish(*content->characters);
    // Hands over plain pointers into the content, so it must outlive the pages built from them;
    // each world keeps a share of it.
    UsePageTemplates({content->screens.get(), &content->characters->library});
    return content;
}

std::unique_ptr<GameWorld> StartGame(std::shared_ptr<const GameContent> content, engine::KeyValueStore& store) {
    // Kept as a plain pointer and set before the scene flow starts, so the store must outlive the
    // world.
    Modules::store = &store;
    auto world = std::make_unique<GameWorld>();
    // The physics hook captures this pointer. It stays valid when the unique_ptr is moved, but a
    // copied hook must not be called once the world is gone.
    GameWorld* w = world.get();
    w->content = std::move(content);
    SeparateTrackLayers(w->physics.world());
    w->hooks.state = [] { return scene_flow::StatusName(); };
    w->hooks.stateNames = scene_flow::StatusNames();
    w->hooks.traceFields = [](nlohmann::json& row) {
        WriteTraceFields(row);
        WriteRunTraceFields(row);
    };
    w->hooks.reportFields = [](nlohmann::json& report) { report["scene"] = scene_flow::ActiveScene(); };
    w->hooks.stepPhysics = [w](float dt) { w->physics.Step(dt); };
    // Comes last, once the store, the content, the track layers and the hooks are in place.
    scene_flow::Start(w->scene, w->scenes, {w->content->screens.get(), w->content->track.get()});
    return world;
}

std::unique_ptr<GameWorld> StartGame(engine::KeyValueStore& store, bool headless, std::string& error) {
    std::shared_ptr<const GameContent> content = LoadGameContent(headless, error);
    // A failed load gives null, with the reason left in error by LoadGameContent.
    return content ? StartGame(std::move(content), store) : nullptr;
}

} // namespace app
