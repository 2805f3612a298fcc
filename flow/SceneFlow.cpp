#include "flow/SceneFlow.h"

#include <cctype>

#include "core/Modules.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "flow/LoadController.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"
#include "track/TrackContent.h"

namespace scene_flow {
namespace {

// The start-up screens, in the order of their scene numbers.
constexpr std::string_view kScreenScenes[] = {"Loading", "Gate", "Withdrawn", "Consent"};

struct FlowState {
    engine::SceneLoader* loader = nullptr;
    bool acceptForPlayer = false;
};

FlowState& State() {
    static FlowState state;
    return state;
}

// Moves asynchronous scene loads on, once a frame, after the frame's other work. It lives as
// long as the scene the loader serves: when it goes, loads by number stop reaching a loader
// that may be gone with it.
class ScenePump : public engine::Component {
public:
    engine::SceneLoader* loader = nullptr;
    void LateUpdate() override {
        if (loader) loader->Pump();
    }
    void OnDestroy() override {
        if (State().loader == loader) State().loader = nullptr;
    }
};

engine::GameObject* Screen(engine::Scene& scene, const Content& content, std::string_view name) {
    const engine::ObjectTemplate* screen = content.screens ? content.screens->Find(name) : nullptr;
    if (!screen) {
        engine::log::Error("scene '{}' has no screen template of that name; it stays empty", name);
        return nullptr;
    }
    return scene.Instantiate(*screen);
}

// The pools live for the whole process: made on the first visit of the loading screen and
// found again on a later one (after a withdrawal and a new acceptance).
engine::GameObject* KeptRoot(engine::Scene& scene, std::string_view name) {
    if (engine::GameObject* found = scene.FindRoot(name)) return found;
    engine::GameObject* root = scene.CreateObject(std::string(name));
    scene.KeepAcrossScenes(root);
    return root;
}

void BuildLoading(engine::Scene& scene, const Content& content) {
    engine::GameObject* segments = KeptRoot(scene, "PoolTerrains");
    if (!segments->GetComponent<CreatePoolTerrains>()) {
        auto* pool = segments->AddComponent<CreatePoolTerrains>();
        if (content.track) UseTrackContent(*pool, *content.track);
    }
    engine::GameObject* others = KeptRoot(scene, "PoolOthers");
    engine::GameObject* screen = Screen(scene, content, "Loading");
    auto* controller = screen ? screen->GetComponentInChildren<LoadController>(true) : nullptr;
    if (!controller) {
        engine::log::Error("scene 'Loading' has no LoadController; the game cannot go on");
        return;
    }
    controller->poolTerrains = segments;
    controller->poolOthers = others;
}

void BuildMainGame(engine::Scene& scene, const Content& content) {
    if (!Screen(scene, content, kMainGame)) return;
    // The track controller rides on the main camera and takes its pool from the game state.
    if (engine::GameObject* camera = scene.FindWithTag("MainCamera"); camera && !camera->GetComponent<TerrainController>())
        camera->AddComponent<TerrainController>();
}

} // namespace

void Start(engine::Scene& scene, engine::SceneLoader& loader, const Content& content) {
    State().loader = &loader;
    loader.Add(std::string(kScreenScenes[0]), [content](engine::Scene& s) { BuildLoading(s, content); });
    for (std::string_view screen : {kScreenScenes[1], kScreenScenes[2], kScreenScenes[3]})
        loader.Add(std::string(screen), [content, screen](engine::Scene& s) { Screen(s, content, screen); });
    loader.Add(std::string(kMainGame), [content](engine::Scene& s) { BuildMainGame(s, content); });
    loader.SetBeforeUnload([](engine::Scene& s) { Modules::ClearUnloadedSlots(s); });
    engine::GameObject* flow = scene.CreateObject("SceneFlow");
    scene.KeepAcrossScenes(flow);
    flow->AddComponent<ScenePump>()->loader = &loader;
    loader.Load(kGate);
}

bool Load(int index) {
    if (!State().loader) {
        engine::log::Error("scene {} cannot load: the scenes are not set up", index);
        return false;
    }
    return State().loader->Load(index);
}

std::shared_ptr<engine::AsyncLoad> LoadAsync(std::string_view name) {
    if (!State().loader) {
        engine::log::Error("scene '{}' cannot load: the scenes are not set up", name);
        return nullptr;
    }
    return State().loader->LoadAsync(name);
}

std::string ActiveScene() { return State().loader ? State().loader->activeName() : std::string(); }

void SetAcceptForPlayer(bool accept) { State().acceptForPlayer = accept; }
bool AcceptForPlayer() { return State().acceptForPlayer; }

namespace {
std::string SceneStatus(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}
} // namespace

std::string StatusName() {
    const std::string active = ActiveScene();
    if (active.empty() || active == kMainGame) return StatusGameName(Modules::statusGame);
    return SceneStatus(active);
}

std::vector<std::string> StatusNames() {
    std::vector<std::string> names;
    for (int status = static_cast<int>(StatusGame::menu); status <= static_cast<int>(StatusGame::stop); ++status)
        names.emplace_back(StatusGameName(static_cast<StatusGame>(status)));
    for (std::string_view scene : kScreenScenes) names.push_back(SceneStatus(std::string(scene)));
    return names;
}

} // namespace scene_flow
