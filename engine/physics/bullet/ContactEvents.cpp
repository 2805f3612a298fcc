// Turns Bullet's contact manifolds into per-part enter / stay / exit events.
#include <algorithm>
#include <tuple>

#include "engine/physics/bullet/WorldState.h"

namespace engine::physics {
namespace {

// Points count as touching up to this gap: Bullet keeps points of shapes a hair apart, and a
// resting body bobs around zero separation by about that much from step to step.
constexpr float kTouchSlop = 0.01f;

// Lexicographic by part ids, so a pair (2, 9) sorts before (3, 1). Sorting and the walk in
// CollectEvents must share this order, or a lasting pair could come out as an exit and an enter.
bool Before(const Touch& x, const Touch& y) { return std::tie(x.a.id, x.b.id) < std::tie(y.a.id, y.b.id); }
bool SamePair(const Touch& x, const Touch& y) { return x.a.id == y.a.id && x.b.id == y.b.id; }

// Bullet's normal on B points from B towards A. When the pair was swapped, Bullet's B is our a, so
// the points trade places and the normal is negated, which keeps it pointing from our b towards
// our a.
ContactPoint PointOf(const btManifoldPoint& point, bool swapped, const btTransform& partA, const btTransform& partB) {
    const btVector3 onA = swapped ? point.getPositionWorldOnB() : point.getPositionWorldOnA();
    const btVector3 onB = swapped ? point.getPositionWorldOnA() : point.getPositionWorldOnB();
    ContactPoint out;
    out.position = ToGlm((onA + onB) * 0.5f);
    out.normal = ToGlm(swapped ? -point.m_normalWorldOnB : point.m_normalWorldOnB);
    out.separation = point.getDistance();
    out.localA = ToGlm(partA.invXform(onA));
    out.localB = ToGlm(partB.invXform(onB));
    return out;
}

void AddManifold(const btPersistentManifold& manifold, std::vector<Touch>& touches) {
    const btCollisionObject& object0 = *manifold.getBody0();
    const btCollisionObject& object1 = *manifold.getBody1();
    const auto* body0 = static_cast<const BodyState*>(object0.getUserPointer());
    const auto* body1 = static_cast<const BodyState*>(object1.getUserPointer());
    if (!body0 || !body1) return;
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        // The distance is negative for overlapping shapes, so penetration always passes; a gap of
        // 0.005 counts, one of 0.02 does not.
        if (point.getDistance() > kTouchSlop) continue;
        std::uint32_t index0 = 0;
        std::uint32_t index1 = 0;
        const PartState* part0 = PartAt(*body0, object0, point.m_index0, index0);
        const PartState* part1 = PartAt(*body1, object1, point.m_index1, index1);
        if (!part0 || !part1) continue;
        Touch found{RefOf(*body0, *part0, index0), RefOf(*body1, *part1, index1)};
        // Bullet may list the two bodies in either order; putting the smaller id in a gives a pair
        // the same key from step to step.
        const bool swapped = found.b.id < found.a.id;
        if (swapped) std::swap(found.a, found.b);
        // A manifold holds the points of one pair of children, so the pair is nearly always the last one.
        if (touches.empty() || !SamePair(touches.back(), found)) touches.push_back(found);
        Touch& touch = touches.back();
        // The touch is already recorded here, so a trigger pair still gets its events, just with
        // no points, and a pair with four points ignores further ones.
        if (touch.a.trigger || touch.b.trigger || touch.pointCount == static_cast<int>(touch.points.size())) continue;
        const BodyState& bodyA = swapped ? *body1 : *body0;
        const BodyState& bodyB = swapped ? *body0 : *body1;
        touch.points[touch.pointCount++] =
            PointOf(point, swapped, PartWorldTransform(bodyA, swapped ? *part1 : *part0),
                    PartWorldTransform(bodyB, swapped ? *part0 : *part1));
    }
}

// Sorts the touches and folds repeated pairs into one, keeping the first points.
void SortAndMerge(std::vector<Touch>& touches) {
    // Stable, so equal pairs keep the order they were collected in and the merge below keeps the
    // earliest points.
    std::stable_sort(touches.begin(), touches.end(), Before);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < touches.size(); ++i) {
        if (kept > 0 && SamePair(touches[kept - 1], touches[i])) {
            Touch& into = touches[kept - 1];
            for (int p = 0; p < touches[i].pointCount && into.pointCount < static_cast<int>(into.points.size()); ++p) {
                into.points[into.pointCount++] = touches[i].points[p];
            }
        } else {
            touches[kept++] = touches[i];
        }
    }
    touches.resize(kept);
}

ContactEvent EventOf(const Touch& touch, ContactPhase phase) {
    ContactEvent event;
    event.phase = phase;
    event.trigger = touch.a.trigger || touch.b.trigger;
    event.a = touch.a;
    event.b = touch.b;
    // The touch behind an exit comes from the previous step, so its points are out of date and are
    // not passed on.
    if (phase != ContactPhase::exit) {
        event.pointCount = touch.pointCount;
        event.points = touch.points;
    }
    return event;
}

} // namespace

void CollectEvents(WorldState& state) {
    std::vector<Touch>& now = state.newTouches;
    now.clear();
    for (int m = 0; m < state.dispatcher.getNumManifolds(); ++m) {
        AddManifold(*state.dispatcher.getManifoldByIndexInternal(m), now);
    }
    SortAndMerge(now);

    const std::vector<Touch>& before = state.touches;
    state.events.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    // Both lists are sorted and free of repeats, so one walk pairs them up. With before {1-2, 1-5}
    // and now {1-5, 3-4}: 1-2 is only in before, an exit; 1-5 heads both, a stay; 3-4 remains once
    // before has run out, an enter.
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && Before(before[i], now[j]))) {
            state.events.push_back(EventOf(before[i++], ContactPhase::exit));
        } else if (i == before.size() || Before(now[j], before[i])) {
            state.events.push_back(EventOf(now[j++], ContactPhase::enter));
        } else {
            state.events.push_back(EventOf(now[j++], ContactPhase::stay));
            ++i;
        }
    }
    // This step's touches become the next step's before; the older list's storage is reused.
    std::swap(state.touches, now);
}

} // namespace engine::physics
