#pragma once
// The autopilot's decisions during a run: which gesture, if any, to make this frame.
//
// Everything ahead is turned into time: when each obstacle's front and back reach the hero
// at the world's speed (plus its own, for a train driving at the hero). A plan is a target
// lane, reached by lane changes starting after some delay, and the jumps and rolls the
// obstacles in the lanes it passes through then ask for, scheduled one after another the way
// the hero can do them (one jump at a time, a roll ended by any lane change or jump). Plans
// that meet an obstacle no action clears are dropped; of the rest the one with the fewest
// actions and the most pickups wins, and its first step is made when it is due.
//
// A pure function of what it is given, so the same track and hero give the same gesture.
#include <limits>
#include <vector>

#include "autopilot/TrackAhead.h"

class HeroController;

namespace autopilot {

struct HeroState {
    int lane = 0;              // the lane the hero is in or moving to
    int fromLane = 0;          // the lane it leaves while a lane change runs
    float moveRemaining = 0;   // seconds until that lane change ends
    bool grounded = true;      // may jump now
    float airRemaining = 0;    // seconds until it lands when not grounded
    bool rolling = false;
    float rollRemaining = 0;   // seconds the roll under way still lasts
    float y = 0;               // height of the hero's feet
    bool flying = false;       // jetpack, trampoline or hoverbike: nothing on the road matters
    bool mayBoard = false;     // a hoverboard can be called up now
};

struct HeroTiming {
    float scroll = 15;          // units a second the track comes at the hero
    float laneSeconds = 0.2f;   // one lane change
    float rollSeconds = 0.6f;   // the shortest roll
    float rangeRunObj = 100;    // a driving train starts this far ahead
    std::vector<float> jump;    // height above take-off every 1/60 s, from take-off to landing
    float halfDepth = 0.45f;    // the hero's collider around z = 0
    float rolledHeight = 1.1f;  // the collider's height while rolling
};

// The timing of this hero at the world speed `speedGame` (gravity in units a second squared).
HeroTiming TimingOf(const HeroController& hero, float scroll, float speedGame, float gravity);

enum class Action { none, left, right, up, down, board };

struct Decision {
    Action action = Action::none;
    int targetLane = 0;
    // Seconds until the best plan meets an obstacle it cannot clear; infinity when it is safe.
    float danger = std::numeric_limits<float>::infinity();
};

Decision Decide(const TrackAhead& ahead, const HeroState& hero, const HeroTiming& timing);

} // namespace autopilot
