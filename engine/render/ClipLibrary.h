#pragma once
// The characters' keyframe clips (content/animations/*.json), in sets that figures name:
//
//   { "name": "humanoid", "clips": [
//       { "name": "Run", "loop": true, "keys": [
//           { "t": 0,   "pose": { "LegL": [-40, 0, 0], "Hips": { "turn": [0, 6, 0], "move": [0, 0.1, 0] } } },
//           { "t": 0.5, "pose": { "LegL": [40, 0, 0] } } ] },
//       { "name": "DodgeRight", "mirrorOf": "DodgeLeft" },
//       { "name": "FallCable", "copyOf": "FallRocket" } ] }
//
// Key times are fractions of the clip, because every character gives its clips their own
// lengths. A pose names bones: three numbers turn the bone (Euler degrees, as scene objects
// take them), or "turn" and "move" (an offset from its rest position). A bone left out of a
// key is at rest there. A looping clip ends where it began. Poses ease in and out between
// keys, which, with few keys, gives the snappy toy-like motion.
// A mirrored clip swaps the left and right bones ("...L" and "...R") and mirrors across x.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/render/ContentFiles.h"

namespace engine::render {

using ClipSet = std::map<std::string, AnimationClip, std::less<>>;

// Clip sets by name.
class ClipLibrary : public ByName<ClipSet> {
public:
    // Reads every .json file of the folder, one set each. Returns an empty text, or one line
    // naming the file and the field (and nothing is kept).
    std::string LoadFolder(const std::filesystem::path& folder);
};

ClipLibrary& Clips();

} // namespace engine::render
