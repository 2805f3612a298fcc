/*
 * Reads the render components' settings from templates and resolves mesh names to library ids. The
 * Configure methods share ReadColor and ReadLayerMask, which report a malformed value through
 * Params and leave absent keys alone. MeshRenderer keeps its resolved id between calls, and
 * RegisterRenderComponents ties the component types to their names in the global registry.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Particles.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/ObjectTemplate.h"

namespace engine::render {

void ReadColor(Params& p, const char* key, glm::vec4& color) {
    std::vector<float> rgba;
    p.ReadOptional(key, rgba);
    // An empty list counts as absent. [1, 0, 0] becomes (1, 0, 0, 1), while two or five numbers
    // fail and leave the colour untouched.
    if (rgba.empty()) return;
    if (rgba.size() != 3 && rgba.size() != 4) return p.Fail(key, "is not three or four numbers");
    color = {rgba[0], rgba[1], rgba[2], rgba.size() == 4 ? rgba[3] : 1.0f};
}

void ReadLayerMask(Params& p, const char* key, std::uint32_t& mask) {
    if (!p.Has(key)) return;
    std::vector<std::string> layers;
    p.Read(key, layers);
    // A present key replaces the mask rather than adding to it: layers 0 and 3 give 9, and an
    // empty list gives 0, which selects no layer.
    mask = 0;
    for (const std::string& name : layers) {
        const int layer = NameToLayer(name);
        if (layer < 0) return p.Fail(key, "names an unknown layer");
        mask |= 1u << layer;
    }
}

void MeshRenderer::Configure(Params& p) {
    ReadModelName(p, "mesh", mesh);
    ReadColor(p, "color", color);
}

int MeshRenderer::MeshId() const {
    const MeshLibrary& library = Meshes();
    const bool safe = Settings().safeColours;
    // A failed lookup is remembered too, so an unknown name is not searched again until the name,
    // the library's generation or the colour setting changes.
    if (resolvedGeneration_ != library.generation() || resolvedName_ != mesh || resolvedSafe_ != safe) {
        meshId_ = safe ? library.Find(SafeColoursName(mesh)) : -1;
        // Models without a colour-safe mesh fall back to their ordinary one.
        if (meshId_ < 0) meshId_ = library.Find(mesh);
        resolvedName_ = mesh;
        resolvedGeneration_ = library.generation();
        resolvedSafe_ = safe;
    }
    return meshId_;
}

void Camera::Configure(Params& p) {
    p.ReadOptional("fieldOfView", fieldOfView);
    p.ReadOptional("near", nearClip);
    p.ReadOptional("far", farClip);
    p.ReadOptional("clearToSky", clearToSky);
    ReadColor(p, "clearColor", clearColor);
    p.ReadOptional("depth", depth);
    ReadLayerMask(p, "layers", cullingMask);
    // Checked after reading, so defaults take part: a near of 500 alone fails against the default
    // far of 400. Written as negated conditions, the tests also reject NaN.
    if (!(fieldOfView > 1 && fieldOfView < 179)) p.Fail("fieldOfView", "is not between 1 and 179 degrees");
    if (!(nearClip > 0 && farClip > nearClip)) p.Fail("far", "is not beyond near, which must be above 0");
}

void RegisterRenderComponents() {
    ComponentRegistry& registry = ComponentRegistry::Global();
    // Templates refer to these strings, so they must stay the same even if a class is renamed.
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    registry.Register<Camera>("Camera");
    registry.Register<ParticleSystem>("ParticleSystem");
}

} // namespace engine::render
