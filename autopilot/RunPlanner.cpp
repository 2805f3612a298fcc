#include "autopilot/RunPlanner.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "run/HeroController.h"

namespace autopilot {
namespace {

constexpr float kFrameLength = 1.0f / 60.0f;
constexpr float kHorizon = 2.6f;          // seconds of track a plan looks at
constexpr float kTimeMargin = 0.03f;      // on every obstacle's window
constexpr float kHeightMargin = 0.15f;    // above a jumped obstacle's top
constexpr float kRollLead = 0.08f;        // a roll starts this long before its obstacle
constexpr float kDropSeconds = 0.12f;     // a roll in the air first drops the hero
constexpr float kUnsafe = 1e6f;
constexpr std::array<float, 9> kDelays = {0, 0.1f, 0.2f, 0.35f, 0.5f, 0.75f, 1.0f, 1.4f, 1.9f};

// Seconds until depth z reaches the hero.
float TimeTo(float z, float ownSpeed, const HeroTiming& t) {
    if (ownSpeed <= 0) return z / t.scroll;
    if (z > t.rangeRunObj) return (z - t.rangeRunObj) / t.scroll + t.rangeRunObj / (t.scroll + ownSpeed);
    return z / (t.scroll + ownSpeed);
}

struct Span {
    int lane;
    float from, to;  // seconds
};

// A plan passes through at most three lanes, and the one a lane change under way leaves.
constexpr std::size_t kMostMoves = 2, kMostSpans = kMostMoves + 2;

// Up to N values in place: a plan's lists, filled and cleared every frame.
template <typename T, std::size_t N>
class Few {
public:
    void push_back(const T& value) { items_.at(size_++) = value; }
    void clear() { size_ = 0; }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    const T& front() const { return items_[0]; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + size_; }

private:
    std::array<T, N> items_{};
    std::size_t size_ = 0;
};

struct Window {
    float from, to;
    Clearance clearance;
    float bottom, top;
};

struct Plan {
    int target = 0;
    float delay = 0;
    Few<float, kMostMoves> moveStarts;
    Few<Span, kMostSpans> spans;
    int pickups = 0;
    float least = 0;  // the least its cost can be: with no jump or roll asked for
    float cost = 0;
    float danger = std::numeric_limits<float>::infinity();
    Action firstVertical = Action::none;
    float firstVerticalAt = 0;
};

// Where the hero is over time when it changes lanes towards `target` after `delay`.
void Occupy(Plan& plan, const HeroState& hero, const HeroTiming& t) {
    float now = 0;
    if (hero.moveRemaining > 0) {
        plan.spans.push_back({hero.fromLane, 0, hero.moveRemaining + kTimeMargin});
        now = hero.moveRemaining;
    }
    int lane = hero.lane;
    float start = std::max(plan.delay, now);
    const int step = plan.target > lane ? 1 : -1;
    float occupiedFrom = -1;  // a lane the hero is already in counts from before now
    while (lane != plan.target) {
        plan.spans.push_back({lane, occupiedFrom, start + t.laneSeconds + kTimeMargin});
        plan.moveStarts.push_back(start);
        occupiedFrom = start;
        lane += step;
        start += t.laneSeconds;
    }
    plan.spans.push_back({lane, occupiedFrom, kHorizon + 1});
}

// Height of a jump `since` seconds after take-off (0 before and after it).
float JumpHeight(const HeroTiming& t, float since) {
    if (since < 0 || t.jump.empty()) return 0;
    const auto i = static_cast<std::size_t>(since / kFrameLength);
    return i < t.jump.size() ? t.jump[i] : 0;
}

// First time after take-off at which the jump is at least h high.
float RiseTime(const HeroTiming& t, float h) {
    for (std::size_t i = 0; i < t.jump.size(); ++i)
        if (t.jump[i] >= h) return static_cast<float>(i) * kFrameLength;
    return -1;
}

// Schedules the jumps and rolls the windows ask for; returns the first time one cannot be
// cleared (infinity when all can), counting the actions into the plan's cost. `merged` is a
// buffer to work in.
float ScheduleVertical(std::vector<Window>& windows, std::vector<Window>& merged, Plan& plan, const HeroState& hero,
                       const HeroTiming& t, int& actions) {
    std::sort(windows.begin(), windows.end(), [](const Window& a, const Window& b) { return a.from < b.from; });
    // Overlapping windows of one kind are cleared by one action.
    merged.clear();
    for (const Window& w : windows) {
        if (!merged.empty() && merged.back().clearance == w.clearance && w.from <= merged.back().to + 0.05f) {
            Window& m = merged.back();
            m.to = std::max(m.to, w.to);
            m.top = std::max(m.top, w.top);
            m.bottom = std::min(m.bottom, w.bottom);
        } else {
            merged.push_back(w);
        }
    }
    float nextJump = hero.grounded ? 0 : hero.airRemaining;  // earliest take-off
    float heldUntil = 0;  // the previous action must keep the hero clear until then
    bool first = true;
    const float airTime = static_cast<float>(t.jump.size()) * kFrameLength;
    for (const Window& w : merged) {
        if (w.clearance == Clearance::jump) {
            const float h = w.top + kHeightMargin - hero.y;
            const float rise = RiseTime(t, h);
            if (rise < 0) return w.from;
            float takeOff = std::max({w.from - rise - kTimeMargin, nextJump, heldUntil});
            // Clear at the front face and a little after it (touching the top later is a landing).
            if (JumpHeight(t, w.from - takeOff) < h || JumpHeight(t, std::min(w.to, w.from + 0.08f) - takeOff) < h)
                return w.from;
            if (first) plan.firstVertical = Action::up, plan.firstVerticalAt = takeOff;
            nextJump = takeOff + airTime;
            heldUntil = w.to;
        } else {
            const bool airborne = w.from - kRollLead < nextJump;
            float start = std::max(heldUntil, w.from - kRollLead - (airborne ? kDropSeconds : 0));
            const bool underWay = first && hero.rolling;  // the roll already runs: no new one until it ends
            if (underWay) {
                if (hero.rollRemaining < w.to + kTimeMargin) return std::max(hero.rollRemaining, w.from);
                start = 0;
            } else if (start > w.from - 0.01f || start + t.rollSeconds < w.to + kTimeMargin) {
                return w.from;
            }
            for (float s : plan.moveStarts)
                if (s > start - kFrameLength && s < w.to) return std::max(s, w.from);  // a lane change ends the roll
            if (!underWay && first) plan.firstVertical = Action::down, plan.firstVerticalAt = start;
            nextJump = start;
            heldUntil = w.to;
        }
        ++actions;
        first = false;
    }
    return std::numeric_limits<float>::infinity();
}

// A hazard within the horizon, with the seconds over which it reaches the hero.
struct TimedHazard {
    const Hazard* hazard;
    float from, to;
};

// What every plan looks at, worked out once for all of them: the hazards within the horizon,
// and per lane (-1, 0, 1) the seconds at which the pickups in reach there reach the hero, in
// order.
struct Ahead {
    std::vector<TimedHazard> hazards;
    std::array<std::vector<float>, 3> pickupTimes;
};

// The buffers a decision works in, kept from one frame to the next so deciding allocates
// nothing once they have grown (the planner runs every frame).
constexpr std::size_t kMostPlans = 3 * kDelays.size();

struct Scratch {
    Ahead timed;
    std::array<Plan, kMostPlans> plans;
    std::vector<Window> windows, merged;
};

void Clear(Plan& plan, int target, float delay) {
    plan.target = target;
    plan.delay = delay;
    plan.moveStarts.clear();
    plan.spans.clear();
    plan.pickups = 0;
    plan.least = 0;
    plan.cost = 0;
    plan.danger = std::numeric_limits<float>::infinity();
    plan.firstVertical = Action::none;
    plan.firstVerticalAt = 0;
}

void TimeAhead(Ahead& timed, const TrackAhead& ahead, const HeroState& hero, const HeroTiming& t) {
    timed.hazards.clear();
    for (std::vector<float>& times : timed.pickupTimes) times.clear();
    // On a roof the hero is above whatever it would land on beside it.
    const bool onRoof = hero.y > 2.5f;
    for (const Hazard& h : ahead.hazards) {
        const float from = TimeTo(h.zNear - t.halfDepth, h.ownSpeed, t) - kTimeMargin;
        const float to = TimeTo(h.zFar + t.halfDepth, h.ownSpeed, t) + kTimeMargin;
        if (to < 0 || from > kHorizon) continue;
        if (onRoof && h.top <= hero.y + 0.3f) continue;
        timed.hazards.push_back({&h, from, to});
    }
    for (const Pickup& p : ahead.pickups) {
        const float at = TimeTo(p.z, 0, t);
        if (at < 0 || at > kHorizon || p.y > hero.y + 2.6f || p.lane < -1 || p.lane > 1) continue;
        timed.pickupTimes[static_cast<std::size_t>(p.lane + 1)].push_back(at);
    }
    for (std::vector<float>& times : timed.pickupTimes) std::sort(times.begin(), times.end());
}

// The pickups the plan's spans pass through, each counted once: per lane, the spans in it
// joined where they meet, and the sorted times within each joined stretch counted.
int PickupsOnTheWay(const Plan& plan, const Ahead& ahead) {
    int pickups = 0;
    for (int lane = -1; lane <= 1; ++lane) {
        const std::vector<float>& times = ahead.pickupTimes[static_cast<std::size_t>(lane + 1)];
        if (times.empty()) continue;
        std::array<Span, kMostSpans> stretches{};
        std::size_t count = 0;
        for (const Span& s : plan.spans)
            if (s.lane == lane && s.from <= s.to) stretches[count++] = s;
        for (std::size_t i = 1; i < count; ++i)  // by start
            for (std::size_t j = i; j > 0 && stretches[j - 1].from > stretches[j].from; --j) std::swap(stretches[j - 1], stretches[j]);
        for (std::size_t i = 0; i < count;) {
            float from = stretches[i].from, to = stretches[i].to;
            for (++i; i < count && stretches[i].from <= to; ++i) to = std::max(to, stretches[i].to);
            pickups += static_cast<int>(std::upper_bound(times.begin(), times.end(), to) -
                                        std::lower_bound(times.begin(), times.end(), from));
        }
    }
    return pickups;
}

// A safe plan's cost: lane changes and actions cost, pickups gain, a later start and an outer
// lane cost a little. Each term only adds, and a rounded sum never falls as a term rises, so
// with no actions this is the least the plan can cost.
float SafeCost(const Plan& plan, int actions) {
    const float moves = static_cast<float>(plan.moveStarts.size());
    return 6 * moves + 1.5f * static_cast<float>(actions) - 2.0f * static_cast<float>(plan.pickups) +
           0.2f * (moves > 0 ? plan.delay : 0) + 0.3f * static_cast<float>(std::abs(plan.target));
}

// The plan's lanes over time and the pickups on its way, with the least it can cost.
void Lay(Plan& plan, const Ahead& ahead, const HeroState& hero, const HeroTiming& t) {
    Occupy(plan, hero, t);
    plan.pickups = PickupsOnTheWay(plan, ahead);
    plan.least = SafeCost(plan, 0);
}

// What the obstacles on a laid plan's way ask for, and its cost: an unsafe plan costs more than
// any safe one, the later its danger the less.
void Evaluate(Plan& plan, const Ahead& ahead, const HeroState& hero, const HeroTiming& t, Scratch& scratch) {
    std::vector<Window>& windows = scratch.windows;
    windows.clear();
    float danger = std::numeric_limits<float>::infinity();
    for (const auto& [hazard, from, to] : ahead.hazards) {
        const Hazard& h = *hazard;
        for (const Span& s : plan.spans) {
            if (s.lane != h.lane || s.to < from || s.from > to) continue;
            switch (h.clearance) {
                case Clearance::avoid: danger = std::min(danger, std::max(from, s.from)); break;
                case Clearance::runOn:
                    // Only up the ramp, from its foot; a lane left on the roof is a fall, not a crash.
                    if (s.from > from && s.from >= 0) danger = std::min(danger, s.from);
                    break;
                case Clearance::jump:
                case Clearance::roll:
                    windows.push_back({std::max(from, s.from), std::min(to, s.to), h.clearance, h.bottom, h.top});
                    break;
            }
        }
    }
    int actions = 0;
    danger = std::min(danger, ScheduleVertical(windows, scratch.merged, plan, hero, t, actions));
    plan.danger = danger;
    plan.cost = danger < kHorizon + 1 ? kUnsafe - 1000 * danger : SafeCost(plan, actions);
}

} // namespace

HeroTiming TimingOf(const HeroController& hero, float scroll, float speedGame, float gravity) {
    HeroTiming t;
    t.scroll = std::max(scroll, 1.0f);
    t.laneSeconds = hero.moveLeftRight / std::max(hero.numSpeedAct * hero.speedMoveLeftRight, 1e-3f);
    // The roll lasts its clip at the roll's speed; the shortest of the style's clips counts.
    const auto& rolls = hero.clips[static_cast<std::size_t>(TypeAniRun::downNormal)];
    float shortest = 0;
    for (const std::string& clip : rolls)
        for (std::size_t i = 0; i < hero.clipNames.size() && i < hero.clipLengths.size(); ++i)
            if (hero.clipNames[i] == clip && (shortest == 0 || hero.clipLengths[i] < shortest)) shortest = hero.clipLengths[i];
    if (shortest > 0) t.rollSeconds = shortest / std::max(hero.numSpeedAni, 1e-3f);
    // The jump as the hero runs it: a rise that slows frame by frame, the hang at the apex,
    // then a push down and gravity.
    const float speed = hero.numSpeedAct * hero.speedJumpNormal;
    float y = 0, slow = 1;
    while (y < hero.jumpNormalHeight && t.jump.size() < 600) {
        slow = std::min(slow + 0.01f, 1.5f);
        y = std::min(y + kFrameLength * speed / slow, hero.jumpNormalHeight);
        t.jump.push_back(y);
    }
    for (float hang = 0; hang < hero.timeFallNormal; hang += kFrameLength) t.jump.push_back(y);
    float v = -7.0f * speedGame * hero.numSpeedAct;
    while (y > 0 && t.jump.size() < 600) {
        v -= std::abs(gravity) * kFrameLength;
        y = std::max(0.0f, y + v * kFrameLength);
        t.jump.push_back(y);
    }
    return t;
}

Decision Decide(const TrackAhead& ahead, const HeroState& hero, const HeroTiming& timing) {
    Decision decision;
    decision.targetLane = hero.lane;
    if (hero.flying) return decision;
    thread_local Scratch scratch;
    TimeAhead(scratch.timed, ahead, hero, timing);
    std::size_t count = 0;
    for (int target = -1; target <= 1; ++target) {
        for (float delay : kDelays) {
            if (target == hero.lane && delay > 0) break;  // staying has no delay to vary
            Plan& plan = scratch.plans[count++];
            Clear(plan, target, delay);
            Lay(plan, scratch.timed, hero, timing);
        }
    }
    // The cheapest plan wins, the first of equal ones. The one that may cost least is looked at
    // first; after it, a plan that cannot cost less than the best so far (or as little, coming
    // after it) is passed over.
    std::size_t likeliest = 0;
    for (std::size_t i = 1; i < count; ++i)
        if (scratch.plans[i].least < scratch.plans[likeliest].least) likeliest = i;
    std::size_t chosen = count;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = k == 0 ? likeliest : k <= likeliest ? k - 1 : k;
        Plan& plan = scratch.plans[i];
        if (chosen < count) {
            const float bar = scratch.plans[chosen].cost;
            if (plan.least > bar || (plan.least == bar && i > chosen)) continue;
        }
        Evaluate(plan, scratch.timed, hero, timing, scratch);
        if (chosen == count || plan.cost < scratch.plans[chosen].cost || (plan.cost == scratch.plans[chosen].cost && i < chosen))
            chosen = i;
    }
    const Plan& best = scratch.plans[chosen];
    decision.targetLane = best.target;
    decision.danger = best.danger;
    const bool moveDue = !best.moveStarts.empty() && best.moveStarts.front() <= kFrameLength * 0.5f && hero.moveRemaining <= 0;
    if (moveDue) decision.action = best.target < hero.lane ? Action::left : Action::right;
    else if (best.firstVertical != Action::none && best.firstVerticalAt <= kFrameLength * 0.5f &&
             (best.firstVertical == Action::down || hero.grounded))
        decision.action = best.firstVertical;
    else if (best.danger < 0.5f && hero.mayBoard)
        decision.action = Action::board;
    return decision;
}

} // namespace autopilot
