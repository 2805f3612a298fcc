/*
 * Runs the loading screen as a chain of delayed calls: publish the pools, start building the
 * segment pool, poll its progress into the bar, close the curtain, then load the next scene. Each
 * step schedules the next with Invoke by name. With a full or missing pool the delays alone add up
 * to about 1 + 0.02 + 1.2 = 2.22 seconds.
 */
#include "flow/LoadController.h"

#include <glm/common.hpp>

#include "core/Modules.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"
#include "engine/widgets/Widgets.h"
#include "flow/RunEffectPanel.h"
#include "flow/SceneFlow.h"
#include "track/CreatePoolTerrains.h"
#include "track/SegmentPiece.h"

namespace {

constexpr float kPollSeconds = 0.02f;
constexpr float kSceneDelaySeconds = 1.2f;

// An absent or empty list keeps the colour already in `out`; any other length than four is
// reported as a failure and also leaves it unchanged.
void ReadColour(engine::Params& params, std::string_view key, Colour& out) {
    std::vector<float> rgba;
    params.ReadOptional(key, rgba);
    if (rgba.empty()) return;
    if (rgba.size() != 4) return params.Fail(key, "is not four numbers");
    out = {rgba[0], rgba[1], rgba[2], rgba[3]};
}

CreatePoolTerrains* PoolOf(engine::GameObject* object) {
    return object ? object->GetComponent<CreatePoolTerrains>() : nullptr;
}

} // namespace

void LoadController::Configure(engine::Params& params) {
    params.ReadOptional("nameSceneLoad", nameSceneLoad);
    params.ReadOptional("imgProgress", progressPath_);
    params.ReadOptional("effectPanel", effectPath_);
    ReadColour(params, "colorStart", colorStart);
    ReadColour(params, "colorEnd", colorEnd);
    params.ReadOptional("autoStart", autoStart);
}

void LoadController::Awake() {
    // The bar and the panel are both optional: an empty path leaves the pointer as it was, and
    // later steps test it before use.
    if (!progressPath_.empty())
        if (engine::GameObject* bar = FindByPath(gameObject(), progressPath_)) imgProgress = bar->GetComponent<engine::Image>();
    if (!effectPath_.empty()) effectPanel = FindByPath(gameObject(), effectPath_);
}

void LoadController::Start() {
    if (autoStart) CallStart();
}

std::span<const engine::NamedMethod> LoadController::NamedMethods() const {
    // Every name passed to Invoke in this class must be listed here; CallStart is called directly
    // and needs no entry.
    static const engine::NamedMethod methods[] = {
        engine::Named<&LoadController::CallRun>("CallRun"),
        engine::Named<&LoadController::CheckProgress>("CheckProgress"),
        engine::Named<&LoadController::NextScene>("NextScene"),
    };
    return methods;
}

void LoadController::CallStart() {
    // Published a second before CallRun starts the build, so the shared pointers are already set
    // by then.
    Modules::poolTerrains = poolTerrains;
    Modules::poolOthers = poolOthers;
    Invoke("CallRun", 1.0f);
}

void LoadController::CallRun() {
    // The pool is built once per process; a second visit of this screen only shows it full.
    CreatePoolTerrains* pool = PoolOf(poolTerrains);
    // Skipped only when the pool has both started and reached 100 percent.
    if (pool && !(pool->mesStart && pool->GetPercent() >= 1.0f)) pool->CallStart();
    if (!pool) engine::log::Error("loading: no segment pool to build; the track will be empty");
    Invoke("CheckProgress", kPollSeconds);
}

void LoadController::CheckProgress() {
    const CreatePoolTerrains* pool = PoolOf(poolTerrains);
    // No pool counts as full, so the screen moves on instead of polling forever.
    const float fill = pool ? pool->GetPercent() : 1.0f;
    if (imgProgress) {
        imgProgress->fillAmount = fill;
        // A linear blend: at fill 0.25 the bar is three quarters colorStart and one quarter
        // colorEnd.
        imgProgress->color = glm::mix(colorStart, colorEnd, fill);
    }
    if (fill < 1.0f) {
        // Each poll schedules just one successor, and the return keeps the closing steps from
        // running before the pool is full.
        Invoke("CheckProgress", kPollSeconds);
        return;
    }
    if (effectPanel) {
        effectPanel->SetActive(true);
        if (auto* curtain = effectPanel->GetComponent<RunEffectPanel>()) curtain->CallClose();
    }
    // The delay leaves the curtain time to close before the scene changes.
    Invoke("NextScene", kSceneDelaySeconds);
}

void LoadController::NextScene() {
    // Drops any calls still scheduled on this component before the next scene is requested.
    CancelInvoke();
    scene_flow::LoadAsync(nameSceneLoad);
}
