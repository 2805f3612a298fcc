#pragma once
// Game-state fields that belong to one run. Every field in MODULES_RUN_FIELDS is set back to
// its initial value before each run (Modules::ResetRunFields, called by ResetGame); the
// fields in MODULES_RUN_KEPT_FIELDS live through a run but are not reset with it.
//
// Each entry is FIELD(type, name, initial value); Modules.h turns them into static members.

#define MODULES_RUN_FIELDS(FIELD)                                                                  \
    FIELD(StatusGame, statusGame, StatusGame::menu)                                                \
    FIELD(int, coinPlayer, 0)             /* coins collected in this run */                        \
    FIELD(float, scorePlayer, 0.0f)       /* distance times multiplier, this run */                \
    FIELD(int, xPointPlayer, 1)           /* score multiplier in force */                          \
    FIELD(int, numberXpoint, 1)           /* how much the multiplier power-up raised it */         \
    FIELD(int, timeSaveMe, 0)             /* revivals bought this run; prices the next */          \
    FIELD(bool, showScorePlay, false)     /* the results page shows this run's score */            \
    FIELD(bool, startBonusRoad, false)    /* the bonus road is laid out, the hero may drop */      \
    FIELD(int, distanceEnemy, 1)          /* chaser: 2 far, 1 near, 0 caught */                    \
    FIELD(float, speedAddMoreUse, 1.0f)   /* extra factor on the world speed */                    \
    FIELD(bool, runGameOverEffect, false) /* the end-of-run slide has finished */                  \
    FIELD(bool, getPointFirst, false)     /* the end-of-run slide recorded its start */            \
    FIELD(float, pitchCoin, 0.95f)        /* current pitch of the coin sound */                    \
    FIELD(float, oldTime, 0.0f)           /* time of the previous coin sound of a chain */         \
    FIELD(bool, startViewOnline, false)   /* a race runs and the opponent view is live */          \
    FIELD(int, totalMysteryBox, 0)        /* boxes picked up this run, not yet opened */           \
    FIELD(float, speedGame, 0.78f)        /* world speed factor, raised during the run */          \
    FIELD(bool, allowUseHoverbike, true)  /* the head start may be used now */                     \
    /* power-up flags, set while the power-up is in force (see ItemKinds.h) */                     \
    FIELD(bool, usePower, false)          /* sneakers */                                           \
    FIELD(bool, useMagnet, false)                                                                  \
    FIELD(bool, useRocket, false)         /* jetpack */                                            \
    FIELD(bool, useXPoint, false)         /* score multiplier */                                   \
    FIELD(bool, useCable, false)          /* hoverbike */                                          \
    FIELD(bool, useSkis, false)           /* hoverboard */                                         \
    FIELD(bool, useJumper, false)         /* trampoline */                                         \
    FIELD(bool, useBonus, false)          /* bonus road */

#define MODULES_RUN_KEPT_FIELDS(FIELD)                                                             \
    FIELD(bool, runAffterDownBonus, false) /* the hero dropped back from the bonus road */         \
    FIELD(int, stepGuide, 0)               /* step of the first-run guide; ResetGame sets it       \
                                              to 0 only while the guide is still to be shown */    \
    FIELD(float, oldTimePlayCoin, 0.0f)    /* time the coin sound last started */
