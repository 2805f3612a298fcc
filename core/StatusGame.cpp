/*
 * Maps a game state to its fixed text.
 */
#include "core/StatusGame.h"

const char* StatusGameName(StatusGame status) {
    switch (status) {
        case StatusGame::menu: return "menu";
        case StatusGame::start: return "start";
        case StatusGame::play: return "play";
        case StatusGame::pause: return "pause";
        case StatusGame::flyScene: return "flyScene";
        case StatusGame::over: return "over";
        case StatusGame::bonusEffect: return "bonusEffect";
        case StatusGame::stop: return "stop";
    }
    // Reached only by a number cast to the enumeration that no case lists, such as 8.
    return "unknown";
}
