#pragma once
// Game-state slots: references to shared scene objects, templates, pictures and sounds,
// empty at first and filled by the component that owns the object when it is created.
// They are never saved. Sound tuning sits here too, next to the pool it drives.
//
// Each entry is FIELD(type, name, initial value); Modules.h turns them into static members.

#define MODULES_SLOT_FIELDS(FIELD)                                                                 \
    /* the key-value store the saves go to, set by start-up before LoadDataSave */                 \
    FIELD(engine::KeyValueStore*, store, nullptr)                                                  \
    /* sound: the pool of effect sources and the coin pitch chain */                               \
    FIELD(AudioSourceList, audioSource, {})                                                        \
    FIELD(float, maxPitchCoin, 0.95f)                                                              \
    FIELD(float, minPitchCoin, 0.75f)                                                              \
    FIELD(float, numChangePith, 0.04f)    /* pitch step per coin of a chain */                     \
    FIELD(ClipSlot, audioBackgrond, nullptr)                                                       \
    FIELD(ClipSlot, audioRoadBonus, nullptr)                                                       \
    FIELD(ClipSlot, audioButton, nullptr)                                                          \
    FIELD(ClipSlot, audioTapPlay, nullptr)                                                         \
    FIELD(ClipSlot, audioOpenBox, nullptr)                                                         \
    FIELD(ClipSlot, audioSwipeMove, nullptr)                                                       \
    FIELD(ClipSlot, audioSwipeUp, nullptr)                                                         \
    FIELD(ClipSlot, audioSwipeDown, nullptr)                                                       \
    FIELD(ClipSlot, audioUpSkis, nullptr)                                                          \
    FIELD(ClipSlot, audioCollider, nullptr)                                                        \
    FIELD(ClipSlot, audioSurprise, nullptr)                                                        \
    FIELD(ClipSlot, audioShowMessage, nullptr)                                                     \
    FIELD(ClipSlot, audioRocket, nullptr)                                                          \
    FIELD(ClipSlot, audioCable, nullptr)                                                           \
    FIELD(ClipSlot, audioTrapoline, nullptr)                                                       \
    FIELD(ClipSlot, audioBrokenGlass, nullptr)                                                     \
    FIELD(ClipSlot, audioParReborn, nullptr)                                                       \
    FIELD(ClipSlot, audioParColSkis, nullptr)                                                      \
    FIELD(ClipSlot, audioBonusText, nullptr)                                                       \
    FIELD(ClipSlot, audioEatBonusBox, nullptr)                                                     \
    FIELD(ClipSlot, audioPoStart, nullptr)                                                         \
    FIELD(ClipSlot, audioPoNear, nullptr)                                                          \
    FIELD(ClipSlot, audioPoFar, nullptr)                                                           \
    /* published by the main page when it is created */                                            \
    FIELD(SwipeThresholds*, mainPageSwipe, nullptr)                                                \
    FIELD(ObjectSlot, textCoinPlay, nullptr)                                                       \
    FIELD(ObjectSlot, textScorePlay, nullptr)                                                      \
    FIELD(ObjectSlot, textXPointPlay, nullptr)                                                     \
    FIELD(ObjectSlot, textHighScore, nullptr)                                                      \
    FIELD(TemplateSlot, itemShoeLeft, nullptr)   /* item models worn by the hero */                \
    FIELD(TemplateSlot, itemShoeRight, nullptr)                                                    \
    FIELD(TemplateSlot, itemMagnet, nullptr)                                                       \
    FIELD(TemplateSlot, itemRocket, nullptr)                                                       \
    FIELD(TemplateSlot, itemCable, nullptr)                                                        \
    FIELD(TemplateSlot, panelShowEatItemsLeft, nullptr)  /* power-up timer panel templates */      \
    FIELD(TemplateSlot, panelShowEatItemsRight, nullptr)                                           \
    FIELD(TemplateSlot, panelEffectAddPoint, nullptr)    /* the floating "+N" figure */            \
    FIELD(ObjectSlot, panelHighScoreNow, nullptr)                                                  \
    FIELD(ObjectSlot, panelViewEnemy, nullptr)                                                     \
    FIELD(ObjectSlot, containUIPlay, nullptr)     /* the main page's in-run layer */               \
    FIELD(ObjectSlot, panelGameGuide, nullptr)                                                     \
    FIELD(ObjectSlot, panelMissions, nullptr)                                                      \
    FIELD(ObjectSlot, panelChallenge, nullptr)                                                     \
    FIELD(ObjectSlot, panelBonus, nullptr)                                                         \
    FIELD(ObjectSlot, panelCrackGlass, nullptr)                                                    \
    FIELD(ObjectSlot, panelBGEffectBonus, nullptr)                                                 \
    FIELD(ObjectSlot, panelTextEffectBonus, nullptr)                                               \
    FIELD(ObjectSlot, panelTextEffectWinLose, nullptr)                                             \
    FIELD(ObjectSlot, parentResultOnline, nullptr)                                                 \
    FIELD(ObjectSlot, panelFakeCity, nullptr)                                                      \
    FIELD(ObjectSlot, containMesItems, nullptr)                                                    \
    FIELD(ObjectSlot, containButtonBuy, nullptr)                                                   \
    FIELD(ObjectSlot, containEffectAddPoint, nullptr)                                              \
    FIELD(ObjectSlot, mesSaveMeBox, nullptr)                                                       \
    FIELD(ObjectSlot, mesNotEnoughKey, nullptr)                                                    \
    FIELD(ObjectSlot, mesPauseGame, nullptr)                                                       \
    FIELD(ObjectSlot, mesCountTime, nullptr)                                                       \
    FIELD(ObjectSlot, mesSetting, nullptr)                                                         \
    FIELD(ObjectSlot, listLanguageBox, nullptr)                                                    \
    FIELD(ObjectSlot, loginFBBox, nullptr)        /* our own log-in dialog */                      \
    FIELD(ObjectSlot, bonusFirstBox, nullptr)                                                      \
    FIELD(ObjectSlot, resultOnlineBox, nullptr)                                                    \
    FIELD(ObjectSlot, containMainGame, nullptr)                                                    \
    FIELD(ObjectSlot, containHeroConstruct, nullptr)                                               \
    FIELD(ObjectSlot, containAchievement, nullptr)                                                 \
    FIELD(ObjectSlot, containShopItem, nullptr)                                                    \
    FIELD(ObjectSlot, containHighScore, nullptr)                                                   \
    FIELD(ObjectSlot, containOpenBox, nullptr)                                                     \
    FIELD(ObjectSlot, parReborn, nullptr)                                                          \
    FIELD(ObjectSlot, parSkisCollider, nullptr)                                                    \
    FIELD(ObjectSlot, parSpeedFly, nullptr)                                                        \
    /* the hero, built by the main page */                                                         \
    FIELD(ObjectSlot, mainCharacter, nullptr)                                                      \
    /* the character list: character and board templates in catalogue order */                     \
    FIELD(TemplateList, listHeroUse, {})                                                           \
    FIELD(TemplateList, listSkisUse, {})                                                           \
    /* the resource list */                                                                        \
    FIELD(StringList, listIconItem, {})                                                            \
    FIELD(StringList, listIconBonus, {})                                                           \
    FIELD(SpriteName, iconHeadStart, "")                                                           \
    FIELD(SpriteName, iconScoreBooster, "")                                                        \
    FIELD(SpriteName, iconAvatarNull, "")                                                          \
    /* start-up and loading scenes */                                                              \
    FIELD(ObjectSlot, listResources, nullptr)   /* resource list and score-board loader */         \
    FIELD(ObjectSlot, poolTerrains, nullptr)    /* the segment pool */                             \
    FIELD(ObjectSlot, poolOthers, nullptr)      /* the pickup and effect pool */                   \
    /* controllers of other subsystems */                                                          \
    FIELD(ObjectSlot, facebookController, nullptr)                                                 \
    FIELD(ObjectSlot, networkManager, nullptr)                                                     \
    FIELD(ObjectSlot, textDebug, nullptr)
