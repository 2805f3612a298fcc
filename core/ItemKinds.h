#pragma once
// Which game-state fields belong to each power-up kind: the flag set while it is in force,
// the tuning key of its duration range, its upgrade level, and how the level is saved.
#include <string_view>

#include "core/Modules.h"

struct ItemKindFields {
    TypeItems kind;
    bool* flag;                    // set while the power-up is in force
    std::string_view durationKey;  // tuning key of its duration range; empty for untimed kinds
    int* level;                    // upgrade level 0..maxLevelItem; nullptr for untimed kinds
    std::string_view levelKey;     // saved key of the level; empty for untimed kinds
    void (*saveLevel)();           // the save operation of the level; nullptr for untimed kinds
};

inline constexpr ItemKindFields kItemKinds[] = {
    {TypeItems::sneaker, &Modules::usePower, "timeUsePower", &Modules::levelUpgradePower,
     "SaveLevelPower", &Modules::SaveLevelPower},
    {TypeItems::magnet, &Modules::useMagnet, "timeUseMagnet", &Modules::levelUpgradeMagnet,
     "SaveLevelMagnet", &Modules::SaveLevelMagnet},
    {TypeItems::jetpack, &Modules::useRocket, "timeUseRocket", &Modules::levelUpgradeRocket,
     "SaveLevelRocket", &Modules::SaveLevelRocket},
    {TypeItems::xpoint, &Modules::useXPoint, "timeUseXPoint", &Modules::levelUpgradeXPoint,
     "SaveLevelXPoint", &Modules::SaveLevelXPoint},
    {TypeItems::hoverbike, &Modules::useCable, "timeUseCable", &Modules::levelUpgradeCable,
     "SaveLevelCable", &Modules::SaveLevelCable},
    {TypeItems::hoverboard, &Modules::useSkis, "timeUseSkis", &Modules::levelUpgradeSkis,
     "SaveLevelSkis", &Modules::SaveLevelSkis},
    {TypeItems::trampoline, &Modules::useJumper, "", nullptr, "", nullptr},
    {TypeItems::roadBonus, &Modules::useBonus, "", nullptr, "", nullptr},
};

// The flag of a kind, or nullptr for kinds that have none (coins, keys, ...).
bool* PowerUpFlag(TypeItems kind);

// The duration and level of a timed kind; every kind without its own (trampoline, coins,
// ...) answers with the hoverboard's, as the duration lookup of a run expects.
const ItemKindFields& TimedItemFields(TypeItems kind);
