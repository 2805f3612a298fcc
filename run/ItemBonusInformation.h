#pragma once
// What a mystery-box prize object stands for: its bonus kind (0 coins, 1 keys, 2 boards,
// 3 head starts, 4 score boosters), which of the box's prize lines it fills, and the range
// the amount is drawn from. Plain data read by the box page.
#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Params.h"

class ItemBonusInformation : public engine::Component {
public:
    int codeItem = 0;
    int indexInfo = 0;
    glm::vec2 valueItem{0, 0};

    void Configure(engine::Params& params) override {
        params.ReadOptional("codeItem", codeItem);
        params.ReadOptional("indexInfo", indexInfo);
        params.ReadOptional("valueItem", valueItem);
        if (codeItem < 0 || codeItem > 4) params.Fail("codeItem", "is not a bonus kind 0..4");
    }
};
