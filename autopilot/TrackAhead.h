#pragma once
// What lies ahead of the hero, read from the segments in view the way the hero's contact
// handling would see it: every shown obstacle collider with its barrier description, every
// shown pickup and every ramp, as boxes in world space, sorted into lanes.
//
// An obstacle's clearance says what gets the hero past it in its lane: jumping over it (its
// top is low), rolling under it (its bottom is high), running onto it up a ramp (a train roof
// that can be run on), or nothing but another lane. Side walls are not obstacles: they only
// stop a move out of an outer lane.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
class Collider;
} // namespace engine
class BarrierController;
class BarrierInformation;

namespace autopilot {

enum class Clearance { jump, roll, runOn, avoid };

struct Hazard {
    int lane = 0;
    float zNear = 0, zFar = 0;  // depth of its front and back faces
    float bottom = 0, top = 0;
    Clearance clearance = Clearance::avoid;
    float ownSpeed = 0;         // its own speed towards the hero once it drives (units a second)
};

struct Pickup {
    int lane = 0;
    float z = 0, y = 0;
};

struct TrackAhead {
    std::vector<Hazard> hazards;   // sorted by zNear
    std::vector<Pickup> pickups;   // in no particular order
};

struct ReadRules {
    float laneWidth = 5;
    float jumpClear = 1.5f;   // obstacles no higher than this are jumped
    float rollClear = 1.3f;   // obstacles whose bottom is at least this high are rolled under
    float laneReach = 1.0f;   // half width around a lane centre in which a box blocks the lane
    float behind = -3;        // nothing further behind the hero is read
    float ahead = 140;        // nor further ahead
};

// What a collider's world box is summed from that does not change as its segment slides:
// the box across and up, the least and greatest of the corners' sums across and up in depth,
// and of the depth column's products (see TrackAhead.cpp).
struct SlideTerms {
    glm::vec3 center{0};  // the collider's centre they were worked out for
    glm::vec2 min{0}, max{0};
    float sideLow = 0, sideHigh = 0;
    float depthLow = 0, depthHigh = 0;
};

// Reads segments and keeps, per segment object, the list of its parts worth looking at (built
// once: pooled segments keep their contents for the whole process; what changes between
// placements is only which parts are shown and where).
//
// Segments only slide along z. Each part keeps its world matrix as last read together with the
// terms its depth is summed from, so while it stays put in its segment a slide costs a few
// additions, giving the very floats a fresh world matrix would.
class TrackReader {
public:
    explicit TrackReader(ReadRules rules = {}) : rules_(rules) {}
    // `worldSpeedScale` turns a moving obstacle's per-step motion into units a second.
    TrackAhead Read(const std::vector<engine::GameObject*>& segments, float worldSpeedScale);
    void Forget() { parts_.clear(); }

private:
    struct Part {
        engine::GameObject* object;
        const engine::Collider* collider;
        const BarrierInformation* barrier = nullptr;    // obstacles
        const BarrierController* controller = nullptr;  // moving obstacles
        glm::vec3 half;                         // the collider's half size in its object's units
        enum class Kind { obstacle, pickup, ramp } kind;
        // The world matrix as of `version` (of the part within its segment) and the segment's
        // x and y then; `depthTerms` are what each level below the segment adds to the depth.
        glm::mat4 world{1};
        std::uint64_t version = 0;
        float segmentX = 0, segmentY = 0;
        std::array<float, 8> depthTerms{};
        int levels = -1;  // -1: nothing kept
        float nearFromSegment = 0, farFromSegment = 0;  // its box's depth, from the segment's
        SlideTerms slide;  // of its box, as of the kept matrix
    };
    std::vector<Part>& PartsOf(engine::GameObject& segment);
    // With the segment at `segmentWorld`, a pure translation: whether the part's kept matrix
    // still holds but for the depth; keeping a new one; the kept one slid to the segment's depth.
    static bool Kept(const Part& part, const engine::GameObject& segment, const glm::mat4& segmentWorld);
    static glm::mat4 Keep(Part& part, const engine::GameObject& segment, const glm::mat4& segmentWorld);
    // The depth of the kept part's matrix with its segment at `segmentDepth`.
    static float SlidDepth(const Part& part, float segmentDepth);
    // A kept part whose box is surely outside the depths read.
    bool OutOfReach(const Part& part, float segmentDepth) const;
    std::unordered_map<engine::GameObject*, std::vector<Part>> parts_;
    ReadRules rules_;
    // Buffers kept from one read to the next.
    struct Ramp {
        int lane;
        float zNear, zFar;
    };
    std::vector<Ramp> ramps_;
    std::size_t lastHazards_ = 0, lastPickups_ = 0;
};

// The segments the track controller has in view (on the main camera), in placement order.
std::vector<engine::GameObject*> SegmentsInView(const engine::GameObject* mainCamera);

} // namespace autopilot
