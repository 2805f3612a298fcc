#pragma once
// The two kinds of in-run panel the game state creates and finds: the timer panel of a
// power-up in force and the button that spends an owned head start or score booster. They
// hold what the game state sets and reads; their drawing and counting come with the in-run
// item buttons.
#include <string>

#include "core/ModulesTypes.h"
#include "core/StatusGame.h"
#include "engine/scene/Component.h"

class PanelShowUseItem : public engine::Component {
public:
    int numberSlot = 0;  // even slots form the left column, odd the right; row = slot / 2
    TypeItems codeItemNow = TypeItems::coin;
    FloatPair timeUseItem{0, 0};  // seconds, shortest and longest

    // The same power-up was taken again: the timer restarts with this range.
    void ResetTime(FloatPair newTime) { timeUseItem = newTime; }
};

class ButtonItemBuy : public engine::Component {
public:
    std::string codeItem;  // "headStart" or "scoreBooster"
};
