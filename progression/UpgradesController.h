#pragma once
// An upgrade row of the shop: the level bar of one power-up's upgrade and the price of its
// next level. Each level adds timeAddPerLevel seconds to both ends of the power-up's duration
// range, up to maxLevelItem levels.
//
// Upgrade codes: 0 jetpack (levelUpgradeRocket), 1 super sneakers (levelUpgradePower),
// 2 coin magnet (levelUpgradeMagnet), 3 score multiplier (levelUpgradeXPoint), 4 hoverbike
// (levelUpgradeCable), 5 hoverboard (levelUpgradeSkis). Children by name: "Level" (the
// filled bar), "LevelText" ("3/10"), "Price", "Note" (the error line, hidden normally).
#include <span>
#include <string_view>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Image;
class Label;
} // namespace engine

// One upgrade: its level field, how it is saved and the text key of its name.
struct UpgradeItem {
    int* level;
    void (*save)();
    std::string_view nameKey;
};
// The upgrade of a code; nullptr for codes the shop does not sell.
const UpgradeItem* UpgradeOf(int codeItem);
// The price of the level after `level`: 250 x 2^(level + 1) coins, never above maxCost.
int UpgradePrice(int level, float maxCost);

class UpgradesController : public engine::Component {
public:
    int codeItem = 0;
    engine::Image* progressBox = nullptr;
    engine::Label* textLevel = nullptr;
    engine::Label* textCost = nullptr;
    engine::Label* textNote = nullptr;
    float maxCost = 256000;

    void Configure(engine::Params& params) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override { LoadDataNow(); }
    // Price label and level bar for the current level.
    void LoadDataNow();
    int Level() const { return *UpgradeOf(codeItem)->level; }
    int NextPrice() const { return UpgradePrice(Level(), maxCost); }
};
