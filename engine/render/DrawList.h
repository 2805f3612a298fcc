#pragma once
// One frame's drawing, worked out from the scene the same way by both backends: the camera's
// view, the visible mesh renderers and particles grouped into one instanced batch per mesh (a
// model's far version in its place beyond its distance), one call per posed figure, and a
// record of what is shown (counts per layer, visible objects, their bounds) that tests read in
// place of pixels.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/scene/Layers.h"

namespace engine {
class GameObject;
class Scene;
}

namespace engine::render {

class Camera;
class MeshRenderer;
class ParticleSystem;

// A rectangle of the framebuffer in pixels, origin at the bottom left.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 480;
    int height = 800;
};

struct Instance {
    glm::mat4 model{1};
    glm::vec4 tint{1};
};

// Instances [first, first + count) of one mesh, drawn with one call.
struct Batch {
    int mesh = -1;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    BlendMode blend = BlendMode::Opaque;
};

// A figure in its pose, drawn with one call: each vertex follows the bone matrix it names,
// boneMatrices()[firstBone + bone] (world from the figure's rest pose).
struct SkinnedDraw {
    int mesh = -1;
    glm::vec4 tint{1};
    std::uint32_t firstBone = 0;
    std::uint32_t boneCount = 0;
};

struct VisibleObject {
    const GameObject* object = nullptr;  // valid until the scene next destroys objects
    int mesh = -1;
    int layer = 0;
    Bounds bounds;  // world space, before the curved-world bend
};

struct FrameRecord {
    bool hasCamera = false;
    bool sky = false;        // the sky gradient is drawn first
    int drawCalls = 0;       // sky, one per batch, one per posed figure and the screen overlay
    ScreenOverlay overlay;   // the light over the picture (ScreenOverlay.h)
    int skinnedFigures = 0;  // figures drawn in their pose
    int particles = 0;       // live particles drawn
    int visibleObjects = 0;
    int culledObjects = 0;   // renderers outside the view or on layers the camera skips
    std::array<int, kLayerCount> visiblePerLayer{};
    Bounds worldBounds;      // of everything visible
    std::vector<VisibleObject> visible;

    int VisibleOnLayer(std::string_view layerName) const;
    bool IsVisible(const GameObject& object) const;
    // Visible objects showing the named mesh.
    int VisibleWithMesh(std::string_view meshName) const;
};

struct View {
    glm::mat4 view{1};
    glm::mat4 projection{1};
    glm::vec4 clearColor{0, 0, 0, 1};
};

class DrawList {
public:
    // Collects the frame: picks the camera, culls, groups. `aspect` is width / height.
    void Build(const Scene& scene, float aspect);

    const FrameRecord& record() const { return record_; }
    const View& view() const { return view_; }
    const std::vector<Instance>& instances() const { return instances_; }
    const std::vector<Batch>& batches() const { return batches_; }
    const std::vector<SkinnedDraw>& skinned() const { return skinned_; }
    const std::vector<glm::mat4>& boneMatrices() const { return boneMatrices_; }

private:
    void Cull(const Camera& camera, float aspect);
    void Group();
    void Show(const GameObject& object, int mesh, const Bounds& bounds);
    // The mesh drawn for `mesh` at this view depth: its far version beyond the model's distance.
    int ShownAt(int mesh, float depth);

    FrameRecord record_;
    View view_;
    std::vector<Instance> instances_;
    std::vector<Batch> batches_;
    std::vector<const MeshRenderer*> renderers_;     // this frame's candidates, reused
    std::vector<const ParticleSystem*> emitters_;
    std::vector<SkinnedDraw> skinned_;
    std::vector<glm::mat4> boneMatrices_;
    std::vector<Instance> particleInstances_;        // one emitter's, reused
    std::vector<glm::vec3> particleCentres_;
    std::vector<std::vector<Instance>> perMesh_;     // reused every frame, indexed by mesh id
    std::vector<std::vector<float>> perMeshDepth_;   // view depth of each instance (draw order)
    std::vector<std::pair<float, std::size_t>> meshOrder_;  // (nearest depth, mesh id), reused
    std::vector<std::size_t> order_;                 // instance order of one batch, reused
    std::set<std::string, std::less<>> warnedNames_;  // unknown mesh names already logged
    static constexpr int kUnresolved = -2;
    std::vector<int> farMeshes_;                      // far version of each mesh id, found once
    std::uint64_t farGeneration_ = ~0ull;             // the library generation farMeshes_ is for
};

} // namespace engine::render
