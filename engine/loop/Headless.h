#pragma once
// A headless run: the game loop on a virtual clock (frames of exactly 1/60 s), fed by an
// optional input script, writing an optional per-step trace and a JSON report.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Scene;
class KeyValueStore;

// Bounds of a headless run's length: at least one frame (1/60 s), at most one day.
inline constexpr double kMinHeadlessSeconds = 1.0 / 60.0;
inline constexpr double kMaxHeadlessSeconds = 24 * 3600;

struct HeadlessOptions {
    double seconds = 60;                          // simulated, unscaled seconds to run
    std::optional<std::filesystem::path> input;   // input script
    std::optional<std::filesystem::path> trace;   // JSON lines, one per physics step
    std::optional<std::filesystem::path> report;  // JSON object at the end
    bool drawsLastFrame = false;                  // a screenshot: frames are kept fit to draw
    bool realClock = false;                       // pace frames at 1/60 s of real time (a peer
                                                  // over the network lives in real time)
};

// What the game adds to a headless run.
struct HeadlessGame {
    std::function<std::string()> state;                   // current game state's name
    std::vector<std::string> stateNames;                  // every name `state` gives (anchors
                                                          // of the input script)
    std::function<void(nlohmann::json&)> traceFields;     // added to every trace row
    std::function<void(nlohmann::json&)> reportFields;    // added to the report
    std::function<void(float)> stepPhysics;               // the physics world's step
    std::function<void()> render;                         // e.g. recording what would be drawn
    std::function<bool()> finished;                       // ends the run early when true
    std::function<void()> input;                          // the game's own player: pushes this
                                                          // frame's events after the script's
};

struct HeadlessResult {
    nlohmann::json report;  // seconds, steps, frames, status, wall_ms and the game's fields
    std::string error;      // a bad input script or unwritable file; empty on success
};

HeadlessResult RunHeadless(Scene& scene, KeyValueStore* store, const HeadlessOptions& options,
                           const HeadlessGame& game);

} // namespace engine
