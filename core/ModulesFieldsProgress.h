#pragma once
// Game-state fields the player owns and keeps: totals, upgrades and durations, selection,
// settings, the saved track position, missions and challenges. Most are saved (SaveData.cpp
// names the key of each); the rest are tuning that never changes during play.
//
// Each entry is FIELD(type, name, initial value); Modules.h turns them into static members.

#define MODULES_PROGRESS_FIELDS(FIELD)                                                             \
    /* totals and currencies */                                                                    \
    FIELD(int, versionCode, 2)            /* format of the saved track position */                 \
    FIELD(int, totalCoin, 0)                                                                       \
    FIELD(int, totalKey, 10)                                                                       \
    FIELD(float, totalScore, 100.0f)      /* best score */                                         \
    FIELD(float, totalScoreNow, 0.0f)     /* score of the next score-board opponent to pass */     \
    FIELD(int, totalSkis, 5)              /* hoverboards */                                        \
    FIELD(int, totalHeadStart, 0)                                                                  \
    FIELD(int, totalScoreBooster, 0)                                                               \
    /* upgrade levels (the durations they lengthen are tuning) */                    \
    FIELD(int, levelUpgradePower, 0)                                                               \
    FIELD(int, levelUpgradeMagnet, 0)                                                              \
    FIELD(int, levelUpgradeRocket, 0)                                                              \
    FIELD(int, levelUpgradeXPoint, 0)                                                              \
    FIELD(int, levelUpgradeCable, 0)                                                               \
    FIELD(int, levelUpgradeSkis, 0)                                                                \
    FIELD(int, maxLevelItem, 10)                                                                   \
    FIELD(float, timeAddPerLevel, 3.0f)   /* added to both ends of a range per level */            \
    FIELD(int, maxHoverboard, 9999)       /* caps applied by rewards */                            \
    FIELD(int, maxHeadstart, 10)                                                                   \
    FIELD(int, maxScorebooster, 7)                                                                 \
    /* speeds, distances and timings */                                                            \
    FIELD(float, maxSpeedGame, 1.5f)                                                               \
    FIELD(float, moreSpeedAni, 0.0f)      /* addition to the run-animation speed */                \
    FIELD(float, maxSpeedAni, 1.75f)                                                               \
    FIELD(int, timeFarEnemy, 5)           /* seconds until the chaser drops back a step */         \
    FIELD(float, speedSlowCollider, 0.0f) /* world speed factor set by a stumble */                \
    FIELD(float, speedAddUseRocket, 2.0f) /* world speed factor while flying */                    \
    FIELD(float, rangeReborn, 100.0f)                                                              \
    FIELD(float, rangeRunObj, 100.0f)                                                              \
    FIELD(float, rangeShowCoin, 50.0f)                                                             \
    FIELD(float, rangeTakeOff, 30.0f)                                                              \
    FIELD(float, rangeHireBack, 10.0f)                                                             \
    FIELD(float, timeShowChest, 1.5f)     /* length of the bonus-road overview */                  \
    FIELD(FloatPair, KTCScenes, FloatPair(480, 800)) /* reference screen size */                   \
    /* character and board selection */                                                            \
    FIELD(std::string, codeHeroUse, "001")                                                         \
    FIELD(std::string, codeSkisUse, "001")                                                         \
    FIELD(StringList, listHeroUnlock, StringList{"001"})                                           \
    FIELD(StringList, listSkisUnlock, StringList{"001"})                                           \
    FIELD(std::string, codeHeroReward, "002")                                                      \
    FIELD(std::string, codeSkisReward, "002")                                                      \
    /* settings */                                                                                 \
    FIELD(int, indexLanguage, 0)                                                                   \
    FIELD(int, autoCheckLang, 1)          /* 1: try the device language at the next start */       \
    FIELD(int, volumeBackground, 1)                                                                \
    FIELD(int, volumeAction, 1)                                                                    \
    FIELD(int, reducedEffect, 0)          /* 0 all effects, 1 medium, 2 lowest */                  \
    FIELD(int, skyEffect, 0)                                                                       \
    FIELD(int, valueSensitivity, 60)                                                               \
    FIELD(int, countryEnemy, 1)           /* 1: opponents from the country board */                \
    FIELD(int, curvedWorld, 1)                                                                     \
    FIELD(int, reducedMotion, -1)         /* 1: calmer motion; -1 until chosen: the desktop's */   \
    FIELD(int, safeColours, 0)            /* 1: hazards and rewards in colour-blind-safe colours */\
    FIELD(int, remindersOn, 1)                                                                     \
    FIELD(int, adsEnabled, 1)             /* 0: no interstitial adverts */                         \
    FIELD(std::string, keyBindings, "")   /* the run's keys; "" or damaged: the defaults */        \
    FIELD(int, clickRate, 0)                                                                       \
    FIELD(int, totalUseGame, 0)           /* game starts, capped at 1000 */                        \
    FIELD(std::string, gameGuide, "YES")  /* "YES" while the first-run guide is due */             \
    /* page navigation */                                                                          \
    FIELD(bool, autoTapPlay, false)                                                                \
    FIELD(std::string, nextPageOpenBox, "ShowAchievement")                                         \
    /* saved track position */                                                                     \
    FIELD(int, indexTypeTerrain, 0)                                                                \
    FIELD(int, indexRunTerrain, 0)                                                                 \
    FIELD(float, pointRunTerrain, 0.0f)                                                            \
    FIELD(float, pointHeroTerrain, 0.0f)                                                           \
    FIELD(std::string, listCodeTerrain, "")                                                        \
    /* missions and challenges */                                                                  \
    FIELD(std::vector<ListMissionsClass>, listMissions, {})                                        \
    FIELD(std::vector<ListChallengeClass>, listChallenge, {})                                      \
    FIELD(bool, newMissions, false)                                                                \
    FIELD(bool, newChallenge, false)                                                               \
    FIELD(std::string, dataMissionsUse, "")                                                        \
    FIELD(std::string, dataChallengeUse, "")                                                       \
    FIELD(std::string, dataMissionsNew, "")                                                        \
    FIELD(std::string, dataChallengeNew, "")                                                       \
    FIELD(std::string, dataMissionsOld, "")                                                        \
    FIELD(std::string, dataChallengeOld, "")                                                       \
    FIELD(int, indexItemMissions, 0)                                                               \
    FIELD(int, totalItemMissions, 0)                                                               \
    FIELD(int, runItemMissions, 0)                                                                 \
    FIELD(int, indexBonusMissions, 0)                                                              \
    FIELD(int, totalBonusMissions, 0)                                                              \
    FIELD(int, indexBonusChallenge, 0)                                                             \
    FIELD(int, totalBonusChallenge, 0)                                                             \
    FIELD(StringList, listTextRequire, {})                                                         \
    FIELD(StringList, listTextColect, {})                                                          \
    FIELD(bool, autoGetMissions, true)                                                             \
    FIELD(bool, autoGetChallenge, true)
