#pragma once
// The start of the game scene.
//
// LoadDataGame, when it is created and before anything else of the scene reads saved data:
// counts the launch (plain key "SaveTotalUseGame", at most 1000), starts both reward timers
// on the very first launch, loads every saved value into the game state and publishes the
// resource object.
//
// ListResourcesGame, at the scene's first frame: hands the scene's resources to the game
// state: the effect sources below it (audioSource), every sound slot named in the sound
// slot table, the item and bonus pictures, and the "wait a moment" label's text.
#include <string>
#include <vector>

#include "engine/scene/Component.h"

class LoadDataGame : public engine::Component {
public:
    static constexpr int kMaxLaunches = 1000;
    engine::GameObject* listResources = nullptr;  // the resource object; its own object when unset

    void Awake() override;
};

class ListResourcesGame : public engine::Component {
public:
    std::vector<std::string> listIconItem, listIconBonus;  // sprite names
    std::string iconHeadStart, iconScoreBooster, iconAvatarNull;
    engine::GameObject* textWaitAMoment = nullptr;

    // "listIconItem", "listIconBonus", "iconHeadStart", "iconScoreBooster", "iconAvatarNull",
    // "textWaitAMoment" (a path from this object).
    void Configure(engine::Params& params) override;
    void Awake() override;
    void Start() override;

private:
    std::string waitPath_;
};
