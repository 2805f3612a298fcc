// The human touch: a perfect player is left alone, slips come as often as asked and the same
// seed slips the same way, and a perception delay shows the track as it was, carried forward.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "autopilot/HumanTouch.h"

namespace autopilottest {
namespace {

using autopilot::Action;
using autopilot::HumanTouch;
using autopilot::TrackAhead;

TEST(HumanTouch, APerfectPlayerActsAtOnceAndSeesTheTrackAsItIs) {
    HumanTouch perfect;
    for (Action a : {Action::left, Action::right, Action::up, Action::down, Action::board, Action::none}) {
        const autopilot::Touch t = perfect.Carry(a);
        EXPECT_EQ(t.action, a);
        EXPECT_EQ(t.lateBy, 0);
    }
    TrackAhead seen;
    seen.hazards.push_back({0, 40, 41});
    EXPECT_EQ(perfect.Perceive(seen, 0, 20, 100).hazards.front().zNear, 40);
    EXPECT_EQ(perfect.Perceive(seen, 1, 20, 100).hazards.front().zNear, 40);
}

TEST(HumanTouch, SlipsComeAsOftenAsAskedHalfLateHalfWrongTheSameForTheSameSeed) {
    HumanTouch a({0, 0.2f}, 7), b({0, 0.2f}, 7), other({0, 0.2f}, 8);
    int late = 0, wrong = 0, differs = 0;
    const int decisions = 20000;
    for (int i = 0; i < decisions; ++i) {
        const Action wanted = i % 2 ? Action::left : Action::down;
        const autopilot::Touch t = a.Carry(wanted), u = b.Carry(wanted), v = other.Carry(wanted);
        EXPECT_EQ(t.action, u.action);
        EXPECT_EQ(t.lateBy, u.lateBy);
        differs += t.action != v.action || t.lateBy != v.lateBy;
        if (t.lateBy > 0) {
            ++late;
            EXPECT_EQ(t.action, wanted);
            EXPECT_GE(t.lateBy, 0.12f);
            EXPECT_LE(t.lateBy, 0.4f);
        } else if (t.action != wanted) {
            ++wrong;
            EXPECT_EQ(t.action, wanted == Action::left ? Action::right : Action::up);
        }
    }
    EXPECT_NEAR(static_cast<double>(late + wrong) / decisions, 0.2, 0.015);
    EXPECT_NEAR(static_cast<double>(late) / (late + wrong), 0.5, 0.05);
    EXPECT_GT(differs, 0);  // another seed slips elsewhere
    EXPECT_EQ(a.Carry(Action::none).action, Action::none);  // doing nothing is never a slip
}

TEST(HumanTouch, APerceptionDelayShowsTheOldTrackCarriedForwardAtTheWorldsSpeed) {
    HumanTouch late({0.3f, 0}, 1);
    const float scroll = 20, range = 100;
    // Each frame the track is seen as it is; a train far ahead sets off towards the hero at
    // t = 0.2 s, and an obstacle near the hero passes by.
    std::map<int, TrackAhead> views;
    for (int frame = 0; frame <= 30; ++frame) {
        const double t = frame / 60.0;
        TrackAhead now;
        now.hazards.push_back({0, static_cast<float>(40 - scroll * t), static_cast<float>(41 - scroll * t)});
        const float trainFront = t < 0.2 ? 120 - scroll * static_cast<float>(t) : 116 - 30 * static_cast<float>(t - 0.2);
        now.hazards.push_back({1, trainFront, trainFront + 20, 0, 4, autopilot::Clearance::avoid, t < 0.2 ? 0.0f : 10.0f});
        now.hazards.push_back({-1, static_cast<float>(2 - scroll * t), static_cast<float>(3 - scroll * t)});
        views[frame] = late.Perceive(now, t, scroll, range);
    }
    const TrackAhead& last = views[30];  // t = 0.5: the view of t = 0.2, carried 0.3 s forward
    ASSERT_EQ(last.hazards.size(), 2u);  // the obstacle by the hero has gone past
    EXPECT_NEAR(last.hazards[0].zNear, 40 - scroll * 0.5f, 1e-3f);  // standing obstacles are where they are
    // The train is still seen standing where it set off, carried at the world's speed only.
    EXPECT_NEAR(last.hazards[1].zNear, 120 - scroll * 0.2f - scroll * 0.3f, 0.4f);
    EXPECT_GT(last.hazards[1].zNear, 116 - 30 * 0.3f);
}

} // namespace
} // namespace autopilottest
