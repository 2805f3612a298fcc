#pragma once
// Reads a built segment's layout (obstacles by lane and depth, ramps, pickups, trap tiles)
// and decides whether a skilled player can get through it at top speed.
//
// The lanes are cut into thin slices along z. A slice of a lane is open unless an obstacle
// that cannot be jumped, rolled under or run over (a ramped train roof) covers it; an oncoming
// train covers its lane from as far back as it drives before the hero meets it. The hero may
// stay in an open lane or change to a neighbour over one lane change's travel, both lanes open
// throughout. A segment passes when, entering in any lane, some lane reaches its far end.
#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace tracktest {

struct SolveRules {
    float laneTravel = 6;     // distance the track moves during one lane change at top speed
    float jumpClear = 1.5f;   // obstacles no higher than this are jumped
    float rollClear = 1.3f;   // obstacles whose bottom is at least this high are rolled under
    float heroRadius = 0.5f;  // the hero's half width and half depth
    float scrollPerStep = 1;  // track travel per physics step at speedGame 1, for oncoming trains
    float rangeRunObj = 100;  // oncoming trains start driving this far ahead
    float slice = 0.25f;
};

struct Box {
    glm::vec3 min{0}, max{0};
};

struct Obstacle {
    Box box;
    float sweepStart = 0;  // z from which it covers its lanes (below box.min.z for oncoming trains)
    enum class Pass { none, jump, roll, top } pass = Pass::none;
    std::string name;
};

struct SegmentLayout {
    float length = 0;
    std::vector<Obstacle> obstacles;
    std::vector<Box> ramps;
    std::vector<glm::vec3> pickups;
    std::vector<float> trapLengths;
};

SegmentLayout ReadLayout(engine::GameObject& segment, const SolveRules& rules);

// Empty when solvable, else where it fails.
std::string Solve(const SegmentLayout& layout, const SolveRules& rules);

} // namespace tracktest
