#pragma once
// Game-state fields of the online side: score-board opponents and social profile, the
// two-player race, rewards for adverts, service endpoints and request timing.
//
// Each entry is FIELD(type, name, initial value); Modules.h turns them into static members.
#include "core/ServiceAddresses.h"

#define MODULES_ONLINE_FIELDS(FIELD)                                                               \
    /* score-board opponents and social profile; "Null" marks an absent value */                   \
    FIELD(std::string, fbName, "Null")                                                             \
    FIELD(std::string, fbLinkAvatar, "Null")                                                       \
    FIELD(std::string, fbID, "Null")                                                               \
    FIELD(SpriteName, fbMyAvatar, "")                                                              \
    FIELD(SpriteName, fbEnemyAvatar, "")                                                           \
    FIELD(StringList, fbNameEnemy, {})    /* opponents still ahead; the last is next */            \
    FIELD(StringList, fbAvatarEnemy, {})                                                           \
    FIELD(FloatList, fbHighScore, {})                                                              \
    FIELD(Colour, colorListLine, Colour(235 / 255.0f, 235 / 255.0f, 235 / 255.0f, 1.0f))           \
    FIELD(std::string, bonusFacebook, "No")                                                        \
    FIELD(int, coinBonusInvite, 300)                                                               \
    FIELD(int, coinMaxInvite, 5000)       /* invite coins still payable today */                   \
    FIELD(int, allowLocation, 0)          /* 1: the player lets the game ask for the position */   \
    /* two-player race */                                                                          \
    FIELD(std::string, namePlayOnline, "")                                                         \
    FIELD(std::string, nameRoomOnline, "")                                                         \
    FIELD(StringList, listNamePlayer, {})                                                          \
    FIELD(int, winNow, 0)                                                                          \
    FIELD(int, loseNow, 0)                                                                         \
    FIELD(int, failNow, 0)                                                                         \
    FIELD(int, bonusFirst, 0)             /* 1 once the first-play bonus was given */              \
    FIELD(int, bonusWin, 0)                                                                        \
    FIELD(int, totalWin, 0)                                                                        \
    FIELD(TypeMessage, oldTypeMessage, TypeMessage::bonusRoad) /* the last banner shown */        \
    /* rewards for watching adverts */                                                             \
    FIELD(std::string, itemBonusViewAds, "Skis")                                                   \
    FIELD(FloatPair, numberSkisBonus, FloatPair(1, 3))                                             \
    FIELD(FloatPair, numberKeyBonus, FloatPair(1, 2))                                              \
    FIELD(int, timeShowInterstitial, 2)                                                            \
    FIELD(int, runTimeShowInterstitial, 0)                                                         \
    /* endpoints (see Modules::SetServiceAddresses) and request timing */                          \
    FIELD(std::string, linkPost, ScoreServiceLink(service_paths::kPostScore))                      \
    FIELD(std::string, linkGet, ScoreServiceLink(service_paths::kGetScore))                        \
    FIELD(std::string, linkGetCountry, ScoreServiceLink(service_paths::kGetScoreCountry))          \
    FIELD(std::string, linkGetDataMultiplayer, ScoreServiceLink(service_paths::kGetDataMultiplayer)) \
    FIELD(std::string, linkGetMissions, ScoreServiceLink(service_paths::kGetMissions))             \
    FIELD(std::string, linkGetChallenge, ScoreServiceLink(service_paths::kGetChallenge))           \
    FIELD(std::string, linkUploadVideo, ScoreServiceLink(service_paths::kUploadVideo))             \
    FIELD(std::string, linkPostRunRecord, ScoreServiceLink(service_paths::kPostRunRecord))         \
    FIELD(std::string, linkGeocode, std::string(SKYLINE_GEOCODER) + std::string(service_paths::kGeocode)) \
    FIELD(std::string, linkChange, LinkServerLink(service_paths::kChangeLink))                     \
    FIELD(std::string, linkStoreGame, "?index=0") /* query appended to linkChange */               \
    FIELD(std::string, linkIconGame, LinkServerLink(service_paths::kIconGame))                     \
    FIELD(float, requestTime, 0.1f)       /* seconds between polls of a pending request */         \
    FIELD(float, maxTime, 10.0f)          /* seconds of polling before waiting without limit */
