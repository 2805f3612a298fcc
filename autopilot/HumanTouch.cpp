/*
 * Spoils the planner's input and output separately: Perceive swaps the current view for an older
 * one moved up to the present, and Carry may delay or replace the chosen action. They share only
 * the style, so the queue of views never affects the random draws. Perceive needs calls in time
 * order.
 */
#include "autopilot/HumanTouch.h"

#include <algorithm>

namespace autopilot {
namespace {

constexpr float kLateLeast = 0.12f, kLateMost = 0.4f;  // how late a late gesture comes, seconds
constexpr float kBehind = -3;                          // what has gone this far past is dropped

Action WrongFor(Action wanted) {
    switch (wanted) {
        case Action::left: return Action::right;
        case Action::right: return Action::left;
        case Action::up: return Action::down;
        case Action::down: return Action::up;
        case Action::board:
        case Action::none: break;
    }
    return Action::none;  // the hoverboard forgotten
}

} // namespace

HumanTouch::HumanTouch(Style style, std::uint64_t seed) : style_(style), random_(seed ^ 0x5eed7ac7u) {}

TrackAhead HumanTouch::Perceive(TrackAhead seen, double now, float scroll, float rangeRunObj) {
    if (style_.reaction <= 0) return seen;
    seen_.push_back({now, std::move(seen)});
    // Keep the newest view that is at least `reaction` old, and everything after it.
    while (seen_.size() > 1 && now - seen_[1].at >= style_.reaction) seen_.pop_front();
    // A copy, since the stored view may serve later frames and must age from its own time. Until
    // one is old enough, the oldest held serves.
    Seen old = seen_.front();
    const float age = static_cast<float>(now - old.at);
    for (Hazard& h : old.view.hazards) {
        // Judged at the old position: with scroll 20, own speed 10 and age 0.2, a hazard moves 6
        // units within range, 4 beyond it.
        const float driving = h.ownSpeed > 0 && h.zNear <= rangeRunObj ? h.ownSpeed : 0;
        const float moved = (scroll + driving) * age;
        h.zNear -= moved, h.zFar -= moved;
    }
    for (Pickup& p : old.view.pickups) p.z -= scroll * age;
    auto& hazards = old.view.hazards;
    hazards.erase(std::remove_if(hazards.begin(), hazards.end(), [](const Hazard& h) { return h.zFar < kBehind; }),
                  hazards.end());
    auto& pickups = old.view.pickups;
    pickups.erase(std::remove_if(pickups.begin(), pickups.end(), [](const Pickup& p) { return p.z < kBehind; }),
                  pickups.end());
    return std::move(old.view);
}

Touch HumanTouch::Carry(Action wanted) {
    // Returns before drawing, so idle frames don't shift the random sequence.
    if (wanted == Action::none || style_.slip <= 0) return {wanted, 0};
    if (random_.Value() >= style_.slip) return {wanted, 0};
    if (random_.Value() < 0.5f) return {wanted, random_.Range(kLateLeast, kLateMost)};
    return {WrongFor(wanted), 0};
}

} // namespace autopilot
