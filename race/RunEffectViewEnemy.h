#pragma once
// The opponent strip of a race: the opponent's picture until its live view arrives, the live
// view itself, and at the end the win or lose effect with its sound, after which the race's
// banner, the result stage (the player's hero, waving on a win and dismayed on a loss, before
// the win or lose backdrop) and the result dialog open.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "race/WinStreak.h"

class RunEffectViewEnemy : public engine::Component {
public:
    float effectSeconds = 2.5f;  // the effect plays this long before the result dialog
    bool statusRun = false;      // this race's effect has started
    bool mesWin = true;
    StreakBonus bonus;           // the streak tier this win paid, for the banner
    std::string audioWin, audioLose;  // sound names, played as the effect starts
    engine::GameObject* modelResultOnline = nullptr;  // the hero on the result stage

    void Configure(engine::Params& p) override;
    void Update() override;
    void ResetView();
    // The race's result on the strip; `bonus` is the streak tier the win paid.
    void StartView(bool gameWin, StreakBonus paid);
    void HideEffect();
    std::span<const engine::NamedMethod> NamedMethods() const override;

private:
    void ShowResultStage();
    std::uint64_t framesAtReset_ = 0;
};

// The strip of the main page, when there is one.
RunEffectViewEnemy* OpponentStrip();

// The strip's animation ("RaceStrip"): waiting, then a win's bounce on "TriWin" or a loss's
// fading shrink on "TriLose"; "TriClose" returns it to waiting.
std::shared_ptr<const engine::AnimatorController> RaceStripAnimation();
