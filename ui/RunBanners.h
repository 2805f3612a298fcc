#pragma once
// The run's banners: the one-time bonus for the first declined revival, the bonus road's
// banner and the race's win or lose banner.
#include <memory>
#include <string>

#include "core/Modules.h"
#include "engine/anim/Animator.h"

struct RunBanners : Modules {
    // The one-time bonus for the first declined revival: coins, a board, the bonus box.
    static void ShowBonusFirst();
    // The bonus-road banner, unless a race's banner is showing.
    static void ShowMessageBonusRoad(TypeMessage typeMessage);
    // The race's win or lose banner (or, for another kind, the title line in the current
    // language's font), with the lines of a bonus of valueBonus coins. The bonus was paid and
    // saved with the streak that earned it, so leaving before the banner loses nothing.
    static void ShowMessageWinLose(TypeMessage typeMessage, const std::string& textTitle, int valueBonus);
};

// The banners' animation ("RunBanner"): the bonus road's banner pops in, holds and fades out
// ("TextEffectBonusRoadRun", then "Done"); the race's pops in and stays ("TextEffectWinLoseRun").
std::shared_ptr<const engine::AnimatorController> RunBannerAnimation();
