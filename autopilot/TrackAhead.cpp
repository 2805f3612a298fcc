#include "autopilot/TrackAhead.h"

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/LayerNames.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Physics.h"
#include "track/BarrierController.h"
#include "track/BarrierInformation.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"

namespace autopilot {
namespace {

struct Box {
    glm::vec3 min, max;
};

glm::vec3 HalfSize(const engine::Collider& collider) {
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) return box->size() * 0.5f;
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) return glm::vec3(sphere->radius());
    if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&collider))
        return {capsule->radius(), capsule->height() * 0.5f, capsule->radius()};
    return glm::vec3(0.5f);
}

// The collider's box in the world as its object stands now (the physics world's copy may be
// one step behind the track's scrolling).
// The corners are transformed as m * vec4(corner, 1) would, term by term in the same order,
// with each axis's two products worked out once for all eight corners. With `slide`, the
// terms that do not depend on the matrix's depth are kept there for SlidBox.
Box WorldBox(const glm::mat4& m, const engine::Collider& collider, glm::vec3 half, SlideTerms* slide = nullptr) {
    const glm::vec3 low = collider.center() - half, high = collider.center() + half;
    const glm::vec3 across[2] = {glm::vec3(m[0]) * low.x, glm::vec3(m[0]) * high.x};
    const glm::vec3 up[2] = {glm::vec3(m[1]) * low.y, glm::vec3(m[1]) * high.y};
    const glm::vec3 origin(m[3]);
    const glm::vec3 depth[2] = {glm::vec3(m[2]) * low.z + origin, glm::vec3(m[2]) * high.z + origin};
    Box out{glm::vec3(1e30f), glm::vec3(-1e30f)};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 p = (across[corner & 1] + up[(corner >> 1) & 1]) + depth[(corner >> 2) & 1];
        out.min = glm::min(out.min, p);
        out.max = glm::max(out.max, p);
    }
    if (slide) {
        slide->center = collider.center();
        slide->min = glm::vec2(out.min), slide->max = glm::vec2(out.max);
        slide->sideLow = 1e30f, slide->sideHigh = -1e30f;
        for (int side = 0; side < 4; ++side) {
            const float sum = across[side & 1].z + up[side >> 1].z;
            slide->sideLow = glm::min(slide->sideLow, sum), slide->sideHigh = glm::max(slide->sideHigh, sum);
        }
        const float depths[2] = {m[2].z * low.z, m[2].z * high.z};
        slide->depthLow = glm::min(depths[0], depths[1]), slide->depthHigh = glm::max(depths[0], depths[1]);
    }
    return out;
}

// The box of WorldBox for the matrix the terms were kept from with its depth set to `z`:
// across and up stay, each corner's depth is summed as there. A rounded sum never falls as
// one of its terms rises, so the least corner is the least side plus the least depth, and the
// greatest likewise: the very floats the eight corners give.
Box SlidBox(const SlideTerms& slide, float z) {
    return {glm::vec3(slide.min, slide.sideLow + (slide.depthLow + z)), glm::vec3(slide.max, slide.sideHigh + (slide.depthHigh + z))};
}

// Rotation and scale exactly none: the matrix only moves things.
bool IsTranslation(const glm::mat4& m) {
    return m[0] == glm::vec4(1, 0, 0, 0) && m[1] == glm::vec4(0, 1, 0, 0) && m[2] == glm::vec4(0, 0, 1, 0) && m[3].w == 1;
}

} // namespace

// A world matrix is its parent's times the local one, so each level's depth is the parent's
// depth plus (column 0 z * x + column 1 z * y) + column 2 z * z of the local position, in that
// order; with the segment a pure translation, nothing else in the matrix depends on the
// segment's depth.
bool TrackReader::Kept(const Part& part, const engine::GameObject& segment, const glm::mat4& segmentWorld) {
    return part.levels >= 0 && part.version == part.object->transformVersionBelow(segment) &&
           part.segmentX == segmentWorld[3].x && part.segmentY == segmentWorld[3].y;
}

glm::mat4 TrackReader::Keep(Part& part, const engine::GameObject& segment, const glm::mat4& segmentWorld) {
    std::array<const engine::GameObject*, 8> chain{};  // the part first, the segment's child last
    int levels = 0;
    // Brings the matrices of the part and every level above it up to date, so the chain below
    // reads kept ones.
    part.world = part.object->localToWorld();
    for (const engine::GameObject* at = part.object; at && at != &segment; at = at->parent()) {
        if (levels == static_cast<int>(chain.size())) return part.levels = -1, part.world;
        chain[static_cast<std::size_t>(levels++)] = at;
    }
    for (int i = levels - 1, term = 0; i >= 0; --i, ++term) {
        const glm::mat4& parent = chain[static_cast<std::size_t>(i)]->parent()->localToWorld();
        const glm::vec4 local = chain[static_cast<std::size_t>(i)]->localMatrix()[3];
        part.depthTerms[static_cast<std::size_t>(term)] = (parent[0].z * local.x + parent[1].z * local.y) + parent[2].z * local.z;
    }
    part.version = part.object->transformVersionBelow(segment);
    part.segmentX = segmentWorld[3].x, part.segmentY = segmentWorld[3].y;
    part.levels = levels;
    return part.world;
}

float TrackReader::SlidDepth(const Part& part, float segmentDepth) {
    float depth = segmentDepth;
    for (int term = 0; term < part.levels; ++term) depth = part.depthTerms[static_cast<std::size_t>(term)] + depth;
    return depth;
}

bool TrackReader::OutOfReach(const Part& part, float segmentDepth) const {
    // Rounding moves a kept part's depth by far less than this margin as its segment slides.
    constexpr float kMargin = 0.5f;
    return segmentDepth + part.farFromSegment < rules_.behind - kMargin ||
           segmentDepth + part.nearFromSegment > rules_.ahead + kMargin;
}

std::vector<TrackReader::Part>& TrackReader::PartsOf(engine::GameObject& segment) {
    auto found = parts_.find(&segment);
    if (found != parts_.end()) return found->second;
    std::vector<Part>& parts = parts_[&segment];
    const int terrain = engine::NameToLayer(layer_names::kTerrain);
    const int items = engine::NameToLayer(layer_names::kItem);
    for (engine::Collider* collider : segment.GetComponentsInChildren<engine::Collider>(true)) {
        engine::GameObject& object = collider->gameObject();
        const auto* barrier = object.GetComponent<BarrierInformation>();
        if (barrier && !collider->isTrigger()) {
            // Side walls only bound the lanes.
            if (barrier->neverDestroy && (barrier->isWallLeft || barrier->isWallRight)) continue;
            parts.push_back({.object = &object, .collider = collider, .barrier = barrier,
                             .controller = object.GetComponentInParent<BarrierController>(),
                             .half = HalfSize(*collider), .kind = Part::Kind::obstacle});
        } else if (collider->isTrigger() && object.layer() == items) {
            parts.push_back({.object = &object, .collider = collider, .half = HalfSize(*collider), .kind = Part::Kind::pickup});
        } else if (!collider->isTrigger() && object.layer() == terrain && object.localRotation() != glm::quat(1, 0, 0, 0)) {
            // Sloped ground: a ramp up to a roof.
            parts.push_back({.object = &object, .collider = collider, .half = HalfSize(*collider), .kind = Part::Kind::ramp});
        }
    }
    return parts;
}

TrackAhead TrackReader::Read(const std::vector<engine::GameObject*>& segments, float worldSpeedScale) {
    TrackAhead ahead;
    ahead.hazards.reserve(lastHazards_);
    ahead.pickups.reserve(lastPickups_);
    ramps_.clear();
    std::vector<Ramp>& ramps = ramps_;
    const float step = engine::Time().fixedDeltaTime;
    const auto laneOf = [&](float x) { return static_cast<int>(std::lround(x / rules_.laneWidth)); };
    for (engine::GameObject* segment : segments) {
        if (!segment || !segment->activeInHierarchy()) continue;
        const glm::mat4& segmentWorld = segment->localToWorld();
        const bool slides = IsTranslation(segmentWorld);
        const float segmentDepth = segmentWorld[3].z;
        for (Part& part : PartsOf(*segment)) {
            // A kept part out of reach is passed over whether it shows or not: its collider
            // need not be looked at.
            const bool kept = slides && Kept(part, *segment, segmentWorld);
            if (kept && OutOfReach(part, segmentDepth)) continue;
            if (!part.object->activeInHierarchy() || !part.collider->enabled()) continue;
            Box box;
            if (!slides) {
                box = WorldBox(part.object->localToWorld(), *part.collider, part.half);
            } else if (kept) {
                // The terms were kept by the Keep that made the part kept, from its matrix.
                const float depth = SlidDepth(part, segmentDepth);
                if (std::memcmp(&part.slide.center, &part.collider->center(), sizeof part.slide.center) == 0) {
                    box = SlidBox(part.slide, depth);
                } else {
                    glm::mat4 world = part.world;
                    world[3].z = depth;
                    box = WorldBox(world, *part.collider, part.half, &part.slide);
                }
            } else {
                box = WorldBox(Keep(part, *segment, segmentWorld), *part.collider, part.half, &part.slide);
            }
            if (slides) part.nearFromSegment = box.min.z - segmentDepth, part.farFromSegment = box.max.z - segmentDepth;
            if (box.max.z < rules_.behind || box.min.z > rules_.ahead) continue;
            if (part.kind == Part::Kind::pickup) {
                // Wide triggers (tunnel mouths) are markers, not something to pick up.
                if (box.max.x - box.min.x > rules_.laneWidth) continue;
                const glm::vec3 c = (box.min + box.max) * 0.5f;
                ahead.pickups.push_back({laneOf(c.x), c.z, c.y});
                continue;
            }
            if (part.kind == Part::Kind::ramp) {
                ramps.push_back({laneOf((box.min.x + box.max.x) * 0.5f), box.min.z, box.max.z});
                continue;
            }
            Hazard hazard;
            hazard.zNear = box.min.z;
            hazard.zFar = box.max.z;
            hazard.bottom = box.min.y;
            hazard.top = box.max.y;
            const BarrierInformation& b = *part.barrier;
            if (b.typeBarrier == TypeBarrier::neverFall) hazard.clearance = Clearance::runOn;
            else if (hazard.top <= rules_.jumpClear && b.typeBarrier != TypeBarrier::alwaysFall)
                hazard.clearance = Clearance::jump;
            else if (hazard.bottom >= rules_.rollClear) hazard.clearance = Clearance::roll;
            else hazard.clearance = Clearance::avoid;
            if (part.controller && part.controller->startNow && part.controller->speedMove < 0)
                hazard.ownSpeed = -part.controller->speedMove * worldSpeedScale / step;
            for (int lane = -1; lane <= 1; ++lane) {
                const float centre = static_cast<float>(lane) * rules_.laneWidth;
                if (box.max.x < centre - rules_.laneReach || box.min.x > centre + rules_.laneReach) continue;
                hazard.lane = lane;
                ahead.hazards.push_back(hazard);
            }
        }
    }
    // A roof can be run onto only up its ramp; without one in front it is a wall.
    for (Hazard& h : ahead.hazards) {
        if (h.clearance != Clearance::runOn) continue;
        const bool ramped = std::any_of(ramps.begin(), ramps.end(), [&](const Ramp& r) {
            return r.lane == h.lane && std::abs(r.zFar - h.zNear) < 2.0f;
        });
        if (!ramped) {
            h.clearance = Clearance::avoid;
            continue;
        }
        for (const Ramp& r : ramps)
            if (r.lane == h.lane && std::abs(r.zFar - h.zNear) < 2.0f) h.zNear = r.zNear;
    }
    std::sort(ahead.hazards.begin(), ahead.hazards.end(), [](const Hazard& a, const Hazard& b) {
        return a.zNear != b.zNear ? a.zNear < b.zNear : a.lane < b.lane;
    });
    lastHazards_ = ahead.hazards.size(), lastPickups_ = ahead.pickups.size();
    return ahead;
}

std::vector<engine::GameObject*> SegmentsInView(const engine::GameObject* mainCamera) {
    std::vector<engine::GameObject*> segments;
    const auto* controller = mainCamera ? mainCamera->GetComponent<TerrainController>() : nullptr;
    if (!controller) return segments;
    for (TerrainInformation* segment : controller->listShowTerrain)
        if (segment) segments.push_back(&segment->gameObject());
    return segments;
}

} // namespace autopilot
