#pragma once
// Small pictures of a model in one pose, for interface images (a list of characters shows
// each one posed on its card). A picture is asked for by its pose and comes back as a sprite
// name at once; it is transparent until the next drawn frame draws it, off screen, with the
// world's renderer, and from then on it is an ordinary sprite. Each pose is drawn once and
// kept; pictures are drawn again only when the mesh library changes. Runs that draw no frame
// never draw one, and nothing of a picture reaches the scene or the game.
#include <glm/vec3.hpp>

#include <string>
#include <tuple>

namespace engine::render {

class Renderer;

struct ModelPose {
    std::string model;      // a figure or a mesh of the library
    std::string clip;       // a clip of the figure's keyframe set; empty: its rest pose
    float clipPhase = 0;    // where in the clip, as a fraction of its length
    glm::vec3 angles{0};    // Euler degrees the model is turned by; the picture looks along +z
    int width = 200;        // texels of the picture
    int height = 160;

    bool operator<(const ModelPose& o) const {
        return std::tie(model, clip, clipPhase, angles.x, angles.y, angles.z, width, height) <
               std::tie(o.model, o.clip, o.clipPhase, o.angles.x, o.angles.y, o.angles.z, o.width, o.height);
    }
};

// The sprite showing the model in this pose (the same name for the same pose).
const std::string& ModelPicture(const ModelPose& pose);

// Draws the pictures asked for since the last call, and all of them again after the mesh
// library changed. Needs the current GL context the frame is drawn in; leaves its framebuffer
// bound again.
void DrawModelPictures(Renderer& renderer);

// How many pictures have been drawn since the process began (each pose counts once a draw).
int ModelPicturesDrawn();

} // namespace engine::render
