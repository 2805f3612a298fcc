#include "autopilot/TrackAhead.h"

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>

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
// with each axis's two products worked out once for all eight corners.
Box WorldBox(const engine::GameObject& object, const engine::Collider& collider, glm::vec3 half) {
    const glm::mat4& m = object.localToWorld();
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
    return out;
}

} // namespace

const std::vector<TrackReader::Part>& TrackReader::PartsOf(engine::GameObject& segment) {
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
            parts.push_back({&object, collider, barrier, object.GetComponentInParent<BarrierController>(),
                             HalfSize(*collider), Part::Kind::obstacle});
        } else if (collider->isTrigger() && object.layer() == items) {
            parts.push_back({&object, collider, nullptr, nullptr, HalfSize(*collider), Part::Kind::pickup});
        } else if (!collider->isTrigger() && object.layer() == terrain && object.localRotation() != glm::quat(1, 0, 0, 0)) {
            // Sloped ground: a ramp up to a roof.
            parts.push_back({&object, collider, nullptr, nullptr, HalfSize(*collider), Part::Kind::ramp});
        }
    }
    return parts;
}

TrackAhead TrackReader::Read(const std::vector<engine::GameObject*>& segments, float worldSpeedScale) {
    TrackAhead ahead;
    struct Ramp {
        int lane;
        float zNear, zFar;
    };
    std::vector<Ramp> ramps;
    const float step = engine::Time().fixedDeltaTime;
    const auto laneOf = [&](float x) { return static_cast<int>(std::lround(x / rules_.laneWidth)); };
    for (engine::GameObject* segment : segments) {
        if (!segment || !segment->activeInHierarchy()) continue;
        for (const Part& part : PartsOf(*segment)) {
            if (!part.object->activeInHierarchy() || !part.collider->enabled()) continue;
            const Box box = WorldBox(*part.object, *part.collider, part.half);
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
    std::sort(ahead.pickups.begin(), ahead.pickups.end(), [](const Pickup& a, const Pickup& b) {
        return a.z != b.z ? a.z < b.z : a.lane < b.lane;
    });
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
