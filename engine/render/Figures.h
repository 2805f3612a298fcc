#pragma once
// Characters as content (content/figures/*.json): a skeleton of a dozen bones, a body plan of
// low-poly parts bound to those bones (each part follows one bone rigidly, which is cheap and
// reads well at this size), and per character a palette and extra parts (hair, hats, packs):
//
//   { "skeletons": [ { "name": "kid", "bones": [ { "name": "Root" },
//                      { "name": "Hips", "parent": "Root", "at": [0, 0.95, 0] }, ... ] } ],
//     "bodies":    [ { "name": "kid", "skeleton": "kid", "clips": "humanoid",
//                      "parts": [ { "bone": "Head", "shape": "sphere", "color": "$skin", ... } ] } ],
//     "figures":   [ { "name": "hero", "body": "kid", "scale": [1, 1, 1],
//                      "palette": { "skin": "#f4c39a", ... }, "parts": [ ... ] } ] }
//
// A bone's "at" is its rest position in its parent's space; rest rotations are none. Part
// positions are in their bone's space. "scale" stretches a figure (bones and parts) for a
// taller or smaller character. Each figure becomes one mesh of the mesh library, in rest
// pose, its vertices tagged with their bone; SkinnedMeshRenderer poses it. The files of a
// folder may refer to each other's skeletons and bodies.
#include <glm/vec3.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/ContentFiles.h"

namespace engine::render {

inline constexpr int kMaxBones = 16;  // the skinning shader's palette

struct Bone {
    std::string name;
    int parent = -1;        // index of the parent bone; parents come first
    glm::vec3 rest{0};      // rest position in the parent's space
    glm::vec3 inFigure{0};  // rest position in the figure's space
};

struct Figure {
    std::string name;
    std::vector<Bone> bones;
    int mesh = -1;      // its mesh in Meshes()
    std::string clips;  // the keyframe clip set it plays (see ClipLibrary.h)

    // The index of a bone, or -1.
    int BoneIndex(std::string_view bone) const;
};

class FigureLibrary : public ByName<Figure> {
public:
    // Reads every .json file of the folder and adds the figures' meshes to Meshes(). Returns
    // an empty text, or one line naming the file and the field (and nothing is kept).
    std::string LoadFolder(const std::filesystem::path& folder);
};

// The process-wide figures, by the name of their mesh.
FigureLibrary& Figures();

} // namespace engine::render
