/*
 * Turns a scene into the draw data of one frame. Build walks the hierarchy for renderers, emitters
 * and a camera; Cull tests them against the bent view and files the survivors under their mesh, or
 * as posed figures with their bone matrices; Group then flattens the per-mesh lists into one
 * instance array cut into batches. The steps talk through member buffers, so their order is fixed:
 * Cull needs the view matrix Build has just set, and Group needs the instances and depths Cull
 * leaves. The buffers are cleared rather than freed, and the results hold until the next Build.
 */
#include "engine/render/DrawList.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/render/Looks.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Particles.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Scene.h"

namespace engine::render {

// A layer name that NameToLayer answers with a negative number gives 0, so the result does not
// tell an unknown layer from an empty one.
int FrameRecord::VisibleOnLayer(std::string_view layerName) const {
    const int layer = NameToLayer(layerName);
    return layer < 0 ? 0 : visiblePerLayer[static_cast<std::size_t>(layer)];
}

bool FrameRecord::IsVisible(const GameObject& object) const {
    return std::any_of(visible.begin(), visible.end(), [&](const VisibleObject& v) { return v.object == &object; });
}

// Compares with the mesh the object asks for, not the one drawn: Cull records the original id even
// when ShownAt swaps in the far version, so distant objects still count under their usual mesh
// name.
int FrameRecord::VisibleWithMesh(std::string_view meshName) const {
    const int mesh = Meshes().Find(meshName);
    return static_cast<int>(std::count_if(visible.begin(), visible.end(), [&](const VisibleObject& v) { return v.mesh == mesh; }));
}

namespace {

// Every active object's renderers and particle emitters, and the camera with the highest depth.
void Collect(const GameObject& object, std::vector<const MeshRenderer*>& renderers,
             std::vector<const ParticleSystem*>& emitters, const Camera*& camera) {
    // An inactive object ends the walk here, so its whole subtree is left out; a disabled
    // component below loses only itself.
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components()) {
        if (!component->enabled()) continue;
        // Skinned renderers are collected here as well; Posed tells them apart later, in Cull.
        if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get())) renderers.push_back(renderer);
        else if (const auto* emitter = dynamic_cast<const ParticleSystem*>(component.get())) emitters.push_back(emitter);
        else if (const auto* cam = dynamic_cast<const Camera*>(component.get()); cam && (!camera || cam->depth > camera->depth))
            camera = cam;
    }
    for (const GameObject* child : object.children()) Collect(*child, renderers, emitters, camera);
}

// The view frustum in view space (x right, y up, z forward), as tangents of its half angles.
struct Frustum {
    // At view depth z the visible half width is z * tanX and the half height z * tanY.
    float tanX, tanY, nearClip, farClip;

    // Whether a sphere, already moved by the bend, may show.
    bool Touches(const glm::vec3& c, float radius) const {
        if (c.z < nearClip - radius || c.z > farClip + radius) return false;
        // The side planes are slanted, so a sphere reaches further along x than its radius. With
        // tanX 0.75 and radius 2 the root is 1.25 and the slack 2.5: at depth 10 the view is 7.5
        // wide to each side, and a centre up to x = 10 still counts as touching.
        const float slackX = radius * std::sqrt(1 + tanX * tanX);
        const float slackY = radius * std::sqrt(1 + tanY * tanY);
        return std::abs(c.x) - c.z * tanX <= slackX && std::abs(c.y) - c.z * tanY <= slackY;
    }
};

// A figure's limbs reach past its rest pose: its box grows by this share of its size each way.
constexpr float kPoseSlack = 0.35f;

// The share is added on both sides, so 0.35 makes the box 1.7 times as large: a height of 0 to 2
// becomes -0.7 to 2.7.
Bounds Grown(Bounds b, float share) {
    const glm::vec3 grow = b.size() * share;
    b.min -= grow;
    b.max += grow;
    return b;
}

// The figure's bones, if it is posed by them.
const SkinnedMeshRenderer* Posed(const MeshRenderer& renderer) {
    // Null sends the renderer down the ordinary instanced path in Cull. The equal bone counts
    // matter there, because one index runs through both the figure's bones and the renderer's.
    const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer);
    if (!skinned || !skinned->figure() || skinned->bones().size() != skinned->figure()->bones.size()) return nullptr;
    return skinned;
}

// Takes a view-space point. The shift grows with the square of the depth past the bias, for each
// axis apart: with bias.y 10 and bend.y -0.001, a point at depth 110 sinks by 10 and one at depth
// 10 stays. The depth itself is unchanged, so it still serves for clipping and sorting.
glm::vec3 Bent(glm::vec3 p, const RenderSettings& s) {
    const float dx = std::max(p.z - s.bias.x, 0.0f), dy = std::max(p.z - s.bias.y, 0.0f);
    p.x += s.bend.x * dx * dx;
    p.y += s.bend.y * dy * dy;
    return p;
}

} // namespace

void DrawList::Build(const Scene& scene, float aspect) {
    FollowLook();  // a scene's look fading in moves on with the frames
    const ScreenOverlay overlay = OverlayAt(Time().unscaledTime);
    std::vector<VisibleObject> visible = std::move(record_.visible);  // keeps its capacity
    visible.clear();
    record_ = FrameRecord{};
    record_.visible = std::move(visible);
    instances_.clear();
    batches_.clear();
    renderers_.clear();
    emitters_.clear();
    skinned_.clear();
    boneMatrices_.clear();
    const Camera* camera = nullptr;
    for (const GameObject* root : scene.roots()) Collect(*root, renderers_, emitters_, camera);
    // Without a camera the lists are empty and the counts zero, but view_ keeps its earlier
    // values; hasCamera tells the two cases apart.
    if (!camera) return;

    const GameObject& eye = camera->gameObject();
    // Built from position and rotation only, so a scale on the camera's object does not distort
    // the view.
    const glm::mat4 eyeToWorld = glm::translate(glm::mat4(1), eye.position()) * glm::mat4_cast(eye.rotation());
    view_.view = glm::inverse(eyeToWorld);
    // The field of view is vertical and in degrees. Cull derives its frustum from the same four
    // values, so a change here must be made there too, or visible objects get culled.
    view_.projection = glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), aspect, camera->nearClip, camera->farClip);
    view_.clearColor = camera->clearColor;
    record_.hasCamera = true;
    record_.sky = camera->clearToSky;
    Cull(*camera, aspect);
    Group();
    record_.skinnedFigures = static_cast<int>(skinned_.size());
    record_.overlay = overlay;
    record_.drawCalls = static_cast<int>(batches_.size() + skinned_.size()) + (record_.sky ? 1 : 0) +
                        (record_.overlay.Shown() ? 1 : 0);
}

void DrawList::Cull(const Camera& camera, float aspect) {
    const RenderSettings& settings = Settings();
    const float tanY = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const Frustum frustum{tanY * aspect, tanY, camera.nearClip, camera.farClip};
    const MeshLibrary& library = Meshes();
    // Mesh ids index these lists, so they are sized to the library before anything is filed.
    perMesh_.resize(static_cast<std::size_t>(library.size()));
    perMeshDepth_.resize(perMesh_.size());
    for (auto& list : perMesh_) list.clear();
    for (auto& list : perMeshDepth_) list.clear();

    // One mask bit per layer: a mask of binary 101 shows layers 0 and 2.
    const auto onLayer = [&](const GameObject& object) { return ((camera.cullingMask >> object.layer()) & 1u) != 0; };
    const auto inView = [&](const glm::vec3& world) { return Bent(glm::vec3(view_.view * glm::vec4(world, 1)), settings); };

    for (const MeshRenderer* renderer : renderers_) {
        const GameObject& object = renderer->gameObject();
        const int id = renderer->MeshId();
        if (id < 0) {
            // insert reports true only for a new name, so a missing mesh is logged once and not
            // every frame. Such a renderer counts neither as visible nor as culled.
            if (warnedNames_.insert(renderer->mesh).second)
                log::Warn("object '{}' shows mesh '{}', which no model describes", object.name(), renderer->mesh);
            continue;
        }
        const SkinnedMeshRenderer* posed = Posed(*renderer);
        const glm::mat4& model = object.localToWorld();
        Bounds bounds = library.Get(id).bounds.Transformed(model);
        if (posed) bounds = Grown(bounds, kPoseSlack);
        // The test uses the sphere around the world box, centred where the bend puts it: a box of
        // 2 by 4 by 4 has a diagonal of 6, so a radius of 3.
        const glm::vec3 centre = inView(bounds.center());
        if (!onLayer(object) || !frustum.Touches(centre, glm::length(bounds.size()) * 0.5f)) {
            ++record_.culledObjects;
            continue;
        }
        if (posed) {
            const Figure& figure = *posed->figure();
            // The start index is read before this figure's matrices are appended: after a first
            // figure of 12 bones, the second starts at 12.
            skinned_.push_back({id, renderer->color, static_cast<std::uint32_t>(boneMatrices_.size()),
                                static_cast<std::uint32_t>(figure.bones.size())});
            // Read from right to left: the translation takes a rest-pose vertex into its bone's
            // space, then the bone's current transform takes it to the world. A vertex at height
            // 1.5 on a bone resting at 1.2 sits 0.3 above that bone, wherever it has moved. A bare
            // translation is enough because rest poses have no rotation.
            for (std::size_t b = 0; b < figure.bones.size(); ++b)
                boneMatrices_.push_back(posed->bones()[b]->localToWorld() *
                                        glm::translate(glm::mat4(1), -figure.bones[b].inFigure));
        } else {
            const std::size_t drawn = static_cast<std::size_t>(ShownAt(id, centre.z));
            perMesh_[drawn].push_back({model, renderer->color});
            perMeshDepth_[drawn].push_back(centre.z);
        }
        Show(object, id, bounds);
    }

    // Particles face the camera and are culled one by one; an emitter counts as one visible
    // object when any of its particles shows.
    const glm::quat facing = camera.gameObject().rotation();
    for (const ParticleSystem* emitter : emitters_) {
        const int id = emitter->MeshId();
        // Emitters skipped here are not added to culledObjects, unlike mesh renderers on a hidden
        // layer.
        if (id < 0 || emitter->particleCount() == 0 || !onLayer(emitter->gameObject())) continue;
        particleInstances_.clear();
        particleCentres_.clear();
        emitter->AppendInstances(facing, particleInstances_, particleCentres_);
        const float radius = glm::length(library.Get(id).bounds.size()) * 0.5f;
        Bounds shown;
        for (std::size_t i = 0; i < particleInstances_.size(); ++i) {
            // The length of the first matrix column is the scale along the particle's own x axis;
            // it stands for the other axes too.
            const float scale = glm::length(glm::vec3(particleInstances_[i].model[0]));
            const glm::vec3 viewAt = inView(particleCentres_[i]);
            if (!frustum.Touches(viewAt, radius * scale)) continue;
            perMesh_[static_cast<std::size_t>(id)].push_back(particleInstances_[i]);
            perMeshDepth_[static_cast<std::size_t>(id)].push_back(viewAt.z);
            // Only centres are added, so the recorded bounds leave out the particles' own size.
            shown.Add(particleCentres_[i]);
            ++record_.particles;
        }
        if (shown.empty) ++record_.culledObjects;
        else Show(emitter->gameObject(), id, shown);
    }
    record_.visibleObjects = static_cast<int>(record_.visible.size());
}

int DrawList::ShownAt(int mesh, float depth) {
    const MeshLibrary& library = Meshes();
    const float beyond = library.Get(mesh).farBeyond;
    // A distance of 0 or less means no far version. With 40, an instance at depth 40 keeps its
    // mesh and one at 40.5 is switched.
    if (beyond <= 0 || depth <= beyond) return mesh;
    // Cached ids belong to one state of the library, so a new generation drops them all.
    if (farGeneration_ != library.generation()) {
        farMeshes_.assign(static_cast<std::size_t>(library.size()), kUnresolved);
        farGeneration_ = library.generation();
    }
    int& far = farMeshes_[static_cast<std::size_t>(mesh)];
    // A failed search is cached too, as a negative id other than kUnresolved, so the name is not
    // looked up again each frame.
    if (far == kUnresolved) far = library.Find(FarName(library.Get(mesh).name));
    return far < 0 ? mesh : far;
}

// The layer indexes a fixed array and must lie in 0 to kLayerCount - 1.
void DrawList::Show(const GameObject& object, int mesh, const Bounds& bounds) {
    record_.visible.push_back({&object, mesh, object.layer(), bounds});
    record_.visiblePerLayer[static_cast<std::size_t>(object.layer())] += 1;
    record_.worldBounds.Add(bounds);
}

void DrawList::Group() {
    // Opaque batches first, near to far (by their nearest instance) and each one's instances
    // near to far, so hidden pixels fail the depth test before they are shaded; then the
    // blended ones with their instances far to near, so they layer correctly.
    const MeshLibrary& library = Meshes();
    meshOrder_.clear();
    for (std::size_t id = 0; id < perMesh_.size(); ++id)
        if (!perMesh_[id].empty())
            meshOrder_.emplace_back(*std::min_element(perMeshDepth_[id].begin(), perMeshDepth_[id].end()), id);
    // Pairs compare by depth and then by mesh id, so equal depths still give the same batch order
    // each frame.
    std::sort(meshOrder_.begin(), meshOrder_.end());
    for (const BlendMode pass : {BlendMode::Opaque, BlendMode::Alpha}) {
        for (const auto& [nearest, mesh] : meshOrder_) {
            if (library.Get(static_cast<int>(mesh)).blend != pass) continue;
            const auto& list = perMesh_[mesh];
            const auto& depth = perMeshDepth_[mesh];
            order_.resize(list.size());
            // Sorts indices and leaves the instances and depths paired as they are. Depths 5, 2, 9
            // give the order 1, 0, 2 for an opaque mesh and 2, 0, 1 for a blended one.
            std::iota(order_.begin(), order_.end(), 0);
            const bool farFirst = pass == BlendMode::Alpha;
            std::sort(order_.begin(), order_.end(),
                      [&](std::size_t a, std::size_t b) { return farFirst ? depth[a] > depth[b] : depth[a] < depth[b]; });
            const auto first = static_cast<std::uint32_t>(instances_.size());
            for (std::size_t i : order_) instances_.push_back(list[i]);
            batches_.push_back({static_cast<int>(mesh), first, static_cast<std::uint32_t>(list.size()), pass});
        }
    }
}

} // namespace engine::render
