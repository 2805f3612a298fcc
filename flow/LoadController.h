#pragma once
// The loading screen: hands the pools to the game state, builds the segment pool (one
// segment per physics step) while the bar fills from colorStart to colorEnd, plays the
// closing effect and, 1.2 s after the bar is full, loads the game scene. The pools are kept
// across the change.
//
// In a template: { "type": "LoadController", "imgProgress": "Bar", "effectPanel":
// "EffectPanel", "colorStart": [r, g, b, a], "colorEnd": [...], "nameSceneLoad": "MainGame",
// "autoStart": true }, the paths as FindByPath reads them from the component's object. The
// scene sets poolTerrains and poolOthers when it builds the screen.
#include <string>

#include "core/ModulesTypes.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

class LoadController : public engine::Component {
public:
    std::string nameSceneLoad = "MainGame";
    engine::GameObject* poolTerrains = nullptr;  // holds the CreatePoolTerrains
    engine::GameObject* poolOthers = nullptr;
    engine::Image* imgProgress = nullptr;
    Colour colorStart{1, 1, 1, 1};
    Colour colorEnd{1, 1, 1, 1};
    engine::GameObject* effectPanel = nullptr;  // shown, with its closing effect, once the bar is full
    bool autoStart = false;                     // CallStart at the screen's first frame

    void Configure(engine::Params& params) override;
    void Awake() override;
    void Start() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    void CallStart();
    void CallRun();
    void CheckProgress();
    void NextScene();

private:
    std::string progressPath_, effectPath_;
};
