#pragma once
// The game's scenes and the way between them. The game starts at the gate, which sends a
// player who has not accepted the privacy notice to the consent screen; after acceptance the
// loading screen builds the segment pool and loads "MainGame", where the game is played.
//
// Scenes are loaded by number or, for the game scene, by name:
//   0 "Loading"    the loading screen
//   1 "Gate"       the first scene: decides between the consent screen and loading
//   2 "Withdrawn"  shown after the player withdrew consent from within the game
//   3 "Consent"    the privacy notice with its accept and refuse buttons
//   4 "MainGame"   the game
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
class SceneLoader;
class TemplateLibrary;
struct AsyncLoad;
} // namespace engine
struct TrackContent;

namespace scene_flow {

inline constexpr int kLoading = 0;
inline constexpr int kGate = 1;
inline constexpr int kWithdrawn = 2;
inline constexpr int kConsent = 3;
inline constexpr std::string_view kMainGame = "MainGame";

// What the scenes are made of: the screen templates (named "Gate", "Consent", "Withdrawn",
// "Loading" and "MainGame") and the track content the segment pool is built from. Both must
// outlive the scene.
struct Content {
    const engine::TemplateLibrary* screens = nullptr;
    const TrackContent* track = nullptr;
};

// Adds the scenes to the loader in their order, keeps an object that moves asynchronous
// loads on every frame, and loads the gate. The loader must outlive the scene's frames.
void Start(engine::Scene& scene, engine::SceneLoader& loader, const Content& content);

// Loads through the loader given to Start; false (one log line) before Start or for an
// unknown scene.
bool Load(int index);
std::shared_ptr<engine::AsyncLoad> LoadAsync(std::string_view name);
// The active scene's name; empty before Start.
std::string ActiveScene();

// The consent screen accepts the privacy notice at once, on the player's behalf (a session
// started with that instruction). Off by default.
void SetAcceptForPlayer(bool accept);
bool AcceptForPlayer();

// What the game is doing, for reports and input scripts: the screen in lower case ("gate",
// "consent", "withdrawn", "loading") until the game scene runs, then the game state's name
// ("menu", "play", ...).
std::string StatusName();
// Every name StatusName can give: what an input script may anchor its lines to.
std::vector<std::string> StatusNames();

} // namespace scene_flow
