/*
 * Turns a built segment into plain boxes and searches them for a way through. ReadLayout walks the
 * object tree, sorts what it finds by layer and component, then looks a second time for roofs
 * served by a ramp. Solve works on that result alone. Boxes are in world coordinates while Solve
 * counts from minus half the length, so the segment must stand at the origin when it is read.
 * ReadLayout leaves length at 0; the caller sets it before Solve.
 */
#include "SegmentSolver.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Physics.h"
#include "track/BarrierController.h"
#include "track/BarrierInformation.h"
#include "track/BonusRoadDown.h"
#include "track/SegmentBuilder.h"

namespace tracktest {
namespace {

// The world box of a box collider, from its corners (rotated ramps included).
Box BoundsOf(const engine::GameObject& object, const engine::BoxCollider& collider) {
    // Starts inside out, so the first corner sets both ends.
    Box box{glm::vec3(1e9f), glm::vec3(-1e9f)};
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the number pick the side on x, y and z: corner 5 is +x, -y, +z.
        const glm::vec3 local = collider.center() + collider.size() * glm::vec3(corner & 1 ? 0.5f : -0.5f,
                                                                              corner & 2 ? 0.5f : -0.5f,
                                                                              corner & 4 ? 0.5f : -0.5f);
        const glm::vec3 world = object.TransformPoint(local);
        box.min = glm::min(box.min, world);
        box.max = glm::max(box.max, world);
    }
    return box;
}

void Visit(engine::GameObject& o, const std::function<void(engine::GameObject&)>& f) {
    f(o);
    for (engine::GameObject* child : o.children()) Visit(*child, f);
}

// Touching does not count: with radius 0.5, a box starting at x 0.5 leaves lane 0 free.
bool CoversLane(const Box& box, int lane, float radius) {
    const float centre = static_cast<float>(lane) * kLaneWidth;
    return box.min.x < centre + radius && box.max.x > centre - radius;
}

} // namespace

SegmentLayout ReadLayout(engine::GameObject& segment, const SolveRules& rules) {
    SegmentLayout layout;
    const int terrain = engine::NameToLayer("MCG-Terrain");
    const int barrier = engine::NameToLayer("MCG-Barrier");
    const int item = engine::NameToLayer("MCG-Item");
    // Roofs are settled after the walk, because a ramp may be visited later than the train it
    // serves.
    std::vector<std::pair<Obstacle, bool>> found;  // with "can be run onto"
    Visit(segment, [&](engine::GameObject& o) {
        auto* box = o.GetComponent<engine::BoxCollider>();
        if (o.GetComponent<BonusRoadDown>()) layout.trapLengths.push_back(o.lossyScale().z);
        if (o.layer() == item && o.GetComponent<engine::Collider>()) layout.pickups.push_back(o.position());
        // Pickups are collected before this return because they may be triggers or have another
        // collider shape.
        if (!box || box->isTrigger()) return;
        // Rotation alone tells a ramp from flat ground.
        if (o.layer() == terrain && o.localEulerAngles() != glm::vec3(0)) layout.ramps.push_back(BoundsOf(o, *box));
        auto* info = o.GetComponent<BarrierInformation>();
        if (o.layer() != barrier || !info) return;
        Obstacle obstacle;
        obstacle.box = BoundsOf(o, *box);
        obstacle.sweepStart = obstacle.box.min.z;
        obstacle.name = o.parent() ? o.parent()->name() + "/" + o.name() : o.name();
        if (obstacle.box.min.x >= kTrackHalfWidth || obstacle.box.max.x <= -kTrackHalfWidth) return;  // a side wall
        if (auto* moving = o.GetComponentInParent<BarrierController>(); moving && moving->speedMove != 0) {
            // Closing speed is the track's plus the train's own; it starts driving rangeRunObj ahead.
            const float ratio = std::abs(moving->speedMove) / rules.scrollPerStep;
            // The train covers ratio / (1 + ratio) of the gap before they meet. At half the
            // track's speed that is a third: 33.3 of 100.
            obstacle.sweepStart -= rules.rangeRunObj * ratio / (1 + ratio);
        }
        // Jumping is tested first, so an obstacle that fits both limits counts as jumped. One that
        // fits neither stays a block.
        if (obstacle.box.max.y <= rules.jumpClear) obstacle.pass = Obstacle::Pass::jump;
        else if (obstacle.box.min.y >= rules.rollClear) obstacle.pass = Obstacle::Pass::roll;
        found.push_back({obstacle, info->typeBarrier == TypeBarrier::neverFall});
    });
    // A roof can be run onto when a ramp in its lane rises to its front.
    for (auto& [obstacle, runOnto] : found) {
        if (!runOnto) continue;
        // A roof with its front at z 10 and top at 3 accepts a ramp ending at 9.2 with top 2.6, if
        // their widths overlap.
        for (const Box& ramp : layout.ramps)
            if (std::abs(ramp.max.z - obstacle.box.min.z) <= 1.0f && ramp.max.y >= obstacle.box.max.y - 0.5f &&
                ramp.min.x < obstacle.box.max.x && ramp.max.x > obstacle.box.min.x)
                obstacle.pass = Obstacle::Pass::top;
    }
    for (auto& entry : found) layout.obstacles.push_back(entry.first);
    return layout;
}

std::string Solve(const SegmentLayout& layout, const SolveRules& rules) {
    const int slices = static_cast<int>(std::ceil(layout.length / rules.slice));
    // The centre of slice i: for length 30 and slice 0.25, slice 0 lies at -14.875.
    const auto zOf = [&](int i) { return -layout.length * 0.5f + (static_cast<float>(i) + 0.5f) * rules.slice; };
    std::vector<std::vector<bool>> open(3, std::vector<bool>(static_cast<std::size_t>(slices), true));
    for (const Obstacle& o : layout.obstacles) {
        if (o.pass != Obstacle::Pass::none) continue;
        for (int lane = -1; lane <= 1; ++lane) {
            if (!CoversLane(o.box, lane, rules.heroRadius)) continue;
            // The obstacle grows by the hero's radius at both ends, so the hero can be treated as
            // a point.
            for (int i = 0; i < slices; ++i)
                if (zOf(i) >= o.sweepStart - rules.heroRadius && zOf(i) <= o.box.max.z + rules.heroRadius)
                    open[static_cast<std::size_t>(lane + 1)][static_cast<std::size_t>(i)] = false;
        }
    }
    const int change = static_cast<int>(std::ceil(rules.laneTravel / rules.slice));
    // Past the far end everything is open, so a lane change may finish beyond the segment.
    const auto isOpen = [&](int lane, int i) {
        return i >= slices || open[static_cast<std::size_t>(lane + 1)][static_cast<std::size_t>(i)];
    };
    // Each entry lane gets its own search, and one failure fails the segment.
    for (int start = -1; start <= 1; ++start) {
        std::vector<std::vector<bool>> reach(3, std::vector<bool>(static_cast<std::size_t>(slices + change + 1), false));
        reach[static_cast<std::size_t>(start + 1)][0] = isOpen(start, 0);
        int furthest = -1;
        bool through = false;
        // Moves lead only forward, so one pass in slice order is enough.
        for (int i = 0; i < slices && !through; ++i) {
            for (int lane = -1; lane <= 1; ++lane) {
                if (!reach[static_cast<std::size_t>(lane + 1)][static_cast<std::size_t>(i)]) continue;
                furthest = std::max(furthest, i);
                if (i == slices - 1) through = true;
                if (isOpen(lane, i + 1)) reach[static_cast<std::size_t>(lane + 1)][static_cast<std::size_t>(i + 1)] = true;
                for (int to : {lane - 1, lane + 1}) {
                    if (to < -1 || to > 1) continue;
                    bool clear = true;
                    // Both lanes must be open for the whole change: 24 slices for a travel of 6.
                    for (int t = 1; t <= change && clear; ++t) clear = isOpen(lane, i + t) && isOpen(to, i + t);
                    if (clear) reach[static_cast<std::size_t>(to + 1)][static_cast<std::size_t>(std::min(i + change, slices - 1))] = true;
                }
            }
        }
        // When even the first slice is closed, nothing was reached and the near end is reported.
        if (!through)
            return fmt::format("entering in lane {} the hero is stopped at z = {:.2f}", start,
                               furthest < 0 ? -layout.length * 0.5f : zOf(furthest));
    }
    return {};
}

} // namespace tracktest
