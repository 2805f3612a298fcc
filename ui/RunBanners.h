#pragma once
// The run's banners: the one-time bonus for the first declined revival, the bonus road's
// banner and the race's win or lose banner.
#include <string>

#include "core/Modules.h"

struct RunBanners : Modules {
    // The one-time bonus for the first declined revival: coins, a board, the bonus box.
    static void ShowBonusFirst();
    // The bonus-road banner (typeMessage 2), unless one is already showing.
    static void ShowMessageBonusRoad(int typeMessage);
    // The race's win (0) or lose (1) banner, with a bonus line paying valueBonus coins.
    static void ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus);
};
