#pragma once
// What makes the autopilot play like a person rather than a machine, for measuring how hard
// the track is:
//   reaction  seconds of perception delay: the autopilot acts on the track as it saw it that
//             long ago, carried forward at the world's speed, so what changed since (a train
//             that set off, an obstacle that came into view) is not yet known to it;
//   slip      the chance per decision of a slip: half of the slips come late (the gesture
//             waits a moment), the other half are wrong (the other way, a jump for a roll).
// With both 0 it changes nothing and draws nothing: the perfect player of old. Its draws come
// from a generator of its own, seeded from the run's seed, so the same seed slips the same
// way and the game's own random numbers are left alone.
#include <cstdint>
#include <deque>

#include "autopilot/RunPlanner.h"
#include "autopilot/TrackAhead.h"
#include "engine/base/Random.h"

namespace autopilot {

struct Style {
    float reaction = 0;  // seconds
    float slip = 0;      // 0 .. 1
};

// A decision after the touch: the action to make, and how long after now to make it.
struct Touch {
    Action action = Action::none;
    float lateBy = 0;
};

class HumanTouch {
public:
    explicit HumanTouch(Style style = {}, std::uint64_t seed = 1);
    const Style& style() const { return style_; }

    // The view to decide on at `now`, given the view seen now; `scroll` is the world's speed
    // in units a second and `rangeRunObj` where oncoming trains start to drive.
    TrackAhead Perceive(TrackAhead seen, double now, float scroll, float rangeRunObj);
    // Forgets the views seen (a new camera, or a run that starts over).
    void Forget() { seen_.clear(); }
    // The planner's action as the hand carries it out.
    Touch Carry(Action wanted);

private:
    struct Seen {
        double at;
        TrackAhead view;
    };
    Style style_;
    engine::Random random_;
    std::deque<Seen> seen_;
};

} // namespace autopilot
