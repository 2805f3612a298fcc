#pragma once
// The hero's small enumerations. Their numbers appear in the trace and are read by the chaser,
// so they never change.
#include <cstdint>

// The hero's coarse state, copied by the chaser and written to the trace.
enum class StatusHero : std::int32_t {
    idle = 0,   // declared, never entered
    run = 1,
    jump = 2,
    down = 3,   // declared, never entered
    left = 4,   // declared, never entered
    right = 5,  // declared, never entered
    fall = 6,   // a fall clip started
    fallA = 7,  // crashed head-on or from behind
    fallB = 8,  // crashed into the scenery, or stopped at the end of a race
    fallC = 9,  // caught by the chaser
};

// The side of the hero a contact came from, as the contact handling reads it.
enum class TypeCollider : std::int32_t {
    top = 0,  // declared, never produced
    bottom = 1,
    right = 2,
    left = 3,
    front = 4,
    slower = 5,
};

// The one action a refused swipe leaves queued for the hero.
enum class QueuedMove : std::int32_t { none = 0, left = 1, right = 2, up = 3, down = 4 };

// A hoverboard wall ride, by the side the wall is on.
enum class WallRide : std::int32_t { none = 0, wallLeft = 1, wallRight = 2 };

// Why the bonus road ends.
enum class BonusRoadEnd : std::int32_t { fellOff = 0, crash = 1, bonusBox = 2 };
