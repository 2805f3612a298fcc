#pragma once
// What the scene tells the renderer: which objects show which mesh, and from where the world
// is seen. Turning a renderer off is its component's enabled flag; hiding an object is its
// active flag. Both backends (the window's and the headless one) read these the same way.
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace engine::render {

class MeshRenderer : public Component {
public:
    std::string mesh;            // a name in the mesh library
    glm::vec4 color{1, 1, 1, 1};  // tint, multiplied into the mesh's vertex colours

    void Configure(Params& p) override;

    // The library id of `mesh`, looked up again only when the name or the library changes;
    // -1 for an unknown name (reported once per name by the renderer).
    int MeshId() const;

private:
    mutable int meshId_ = -1;
    mutable std::string resolvedName_;
    mutable std::uint64_t resolvedGeneration_ = ~0ull;
    mutable bool resolvedSafe_ = false;
};

// The point of view. With several active cameras the one with the highest depth is drawn.
class Camera : public Component {
public:
    float fieldOfView = 60;       // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 400;
    bool clearToSky = true;       // else the picture is cleared to clearColor
    glm::vec4 clearColor{0.5f, 0.7f, 0.9f, 1};
    std::uint32_t cullingMask = ~0u;  // layers drawn
    int depth = 0;

    void Configure(Params& p) override;
};

// A colour tuning value: three or four numbers in 0..1 (alpha 1 when left out); the colour
// keeps its value when the key is absent.
void ReadColor(Params& p, const char* key, glm::vec4& color);
// A list of layer names as a mask; the mask keeps its value when the key is absent.
void ReadLayerMask(Params& p, const char* key, std::uint32_t& mask);

// Lets templates name the renderer's components: MeshRenderer, SkinnedMeshRenderer, Camera
// and ParticleSystem.
void RegisterRenderComponents();

} // namespace engine::render
