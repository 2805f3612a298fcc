#pragma once
// The opponent strip of a race: the opponent's picture until its live view arrives, the live
// view itself, and at the end the win or lose effect, after which the race's banner and the
// result dialog open.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "race/WinStreak.h"

class RunEffectViewEnemy : public engine::Component {
public:
    float effectSeconds = 2.5f;  // the effect plays this long before the result dialog
    bool statusRun = false;      // this race's effect has started
    bool mesWin = true;
    StreakBonus bonus;           // the streak tier this win paid, for the banner

    void Configure(engine::Params& p) override;
    void Update() override;
    void ResetView();
    // The race's result on the strip; `bonus` is the streak tier the win paid.
    void StartView(bool gameWin, StreakBonus paid);
    void HideEffect();
    std::span<const engine::NamedMethod> NamedMethods() const override;

private:
    std::uint64_t framesAtReset_ = 0;
};

// The strip of the main page, when there is one.
RunEffectViewEnemy* OpponentStrip();
