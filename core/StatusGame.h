#pragma once
// The two enumerations every subsystem shares. Their numbers are part of the trace and of
// the race messages, so they never change.
#include <cstdint>

// The game's state, held in Modules::statusGame. Every per-frame routine checks it first.
enum class StatusGame : std::int32_t {
    menu = 0,         // on the main page or another page
    start = 1,        // the opening of a run, before control is given
    play = 2,         // the run is under way
    pause = 3,        // declared; pausing is done by the time scale instead
    flyScene = 4,     // the balloon carries the hero into the next scene
    over = 5,         // the run has ended (crash or fall); also after an unlock on the character page
    bonusEffect = 6,  // the bonus road is running
    stop = 7,         // the hero was stopped at the end of a two-player race
};

// Kinds of pickups, power-ups and track events. The kind is the key of durations, upgrade
// levels and timer panels (see ItemKinds.h).
enum class TypeItems : std::int32_t {
    coin = 0,
    key = 1,
    sneaker = 2,
    magnet = 3,
    jetpack = 4,
    trampoline = 5,
    xpoint = 6,
    hoverboard = 7,
    scoreBooster = 8,
    headStart = 9,
    mysteryBox = 10,
    hoverbike = 11,
    balloon = 12,
    missions = 13,
    challenge = 14,
    nextGate = 15,
    roadBonus = 16,
    boxBonus = 17,
    startTunner = 18,
    endTunner = 19,
};

// The state's name as the code writes it ("menu", "play", "flyScene", ...), for reports and
// input-script anchors.
const char* StatusGameName(StatusGame status);
