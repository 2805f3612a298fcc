#include "engine/render/SkinnedMeshRenderer.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>

#include "engine/anim/Animation.h"
#include "engine/render/ClipLibrary.h"
#include "engine/scene/Presentation.h"
#include "engine/scene/Scene.h"

namespace engine::render {
namespace {

// The key pair around `t` and how far between them, eased in and out for keyframe clips.
struct Between {
    std::size_t a = 0, b = 0;
    float f = 0;
};
Between Locate(const std::vector<float>& times, float t, bool eased) {
    if (times.size() < 2 || t <= times.front()) return {};
    if (t >= times.back()) return {times.size() - 1, times.size() - 1, 0};
    const auto next = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    const std::size_t prev = next - 1;
    float f = (t - times[prev]) / std::max(times[next] - times[prev], 1e-6f);
    if (eased) f = f * f * (3 - 2 * f);
    return {prev, next, f};
}

struct PoseSum {
    std::array<glm::vec4, kMaxBones> rotation{};  // weighted quaternions, kept in one hemisphere
    std::array<glm::vec3, kMaxBones> offset{};
    float weight = 0;

    void Add(std::size_t bone, const glm::quat& q, const glm::vec3& o, float w) {
        glm::vec4 v(q.x, q.y, q.z, q.w);
        if (glm::dot(v, rotation[bone]) < 0) v = -v;
        rotation[bone] += v * w;
        offset[bone] += o * w;
    }
};

// Adds one clip's pose at `time` with weight `w`; bones without a track stay at rest.
void AddClip(const AnimationClip& clip, float time, bool eased, float w, const Figure& figure, PoseSum& sum) {
    std::array<bool, kMaxBones> moved{};
    for (const BoneTrack& track : clip.tracks) {
        const int bone = figure.BoneIndex(track.bone);
        if (bone < 0 || track.times.empty()) continue;
        const Between at = Locate(track.times, time, eased);
        const glm::quat q = glm::slerp(track.rotations[at.a], track.rotations[at.b], at.f);
        const glm::vec3 o = glm::mix(track.offsets[at.a], track.offsets[at.b], at.f);
        sum.Add(static_cast<std::size_t>(bone), q, o, w);
        moved[static_cast<std::size_t>(bone)] = true;
    }
    for (std::size_t bone = 0; bone < figure.bones.size(); ++bone)
        if (!moved[bone]) sum.Add(bone, glm::quat(1, 0, 0, 0), glm::vec3(0), w);
    sum.weight += w;
}

// The keyframes a playing state shows: its clip's own (timed in seconds), or else the
// figure's keyframe clip of that name (timed in fractions of the clip).
struct Keyframes {
    const AnimationClip* clip = nullptr;
    float time = 0;
    bool eased = false;
};
Keyframes KeyframesOf(std::string_view name, const AnimationState& state, const ClipSet* keyed) {
    if (!state.clip) return {};
    if (!state.clip->tracks.empty()) return {state.clip.get(), state.time, false};
    if (!keyed) return {};
    const auto it = keyed->find(name);
    return it == keyed->end() ? Keyframes{} : Keyframes{&it->second, state.normalizedTime(), true};
}

} // namespace

void SkinnedMeshRenderer::Awake() {
    if (Figures().Find(mesh)) BuildBones();
}

bool SkinnedMeshRenderer::BuildBones() {
    if (!bones_.empty() && !bones_.front()->IsDestroyed()) scene().Destroy(bones_.front());
    bones_.clear();
    figure_ = Figures().Find(mesh);
    if (!figure_) return false;
    for (const Bone& bone : figure_->bones) {
        GameObject* parent = bone.parent < 0 ? &gameObject() : bones_[static_cast<std::size_t>(bone.parent)];
        GameObject* object = scene().CreateObject(bone.name, parent);
        object->SetLayer(gameObject().layer());
        object->SetLocalPosition(bone.rest);
        bones_.push_back(object);
    }
    return true;
}

void SkinnedMeshRenderer::LateUpdate() {
    if (presentation::FramesDrawn()) Pose();
}

void SkinnedMeshRenderer::OnDisable() {
    // A character switched off keeps the pose it last showed, and the scene hash sees it.
    if (!presentation::FramesDrawn()) Pose();
}

void SkinnedMeshRenderer::Pose() {
    if (!figure_) return;
    if (const Animation* animation = gameObject().GetComponentInParent<Animation>()) ApplyPose(*animation);
}

void SkinnedMeshRenderer::PoseAll(Scene& scene) {
    for (GameObject* root : scene.roots()) PoseBelow(*root);
}

void SkinnedMeshRenderer::PoseBelow(GameObject& root) {
    for (SkinnedMeshRenderer* renderer : root.GetComponentsInChildren<SkinnedMeshRenderer>())
        if (renderer->enabled()) renderer->Pose();
}

void SkinnedMeshRenderer::ApplyPose(const Animation& animation) {
    if (!figure_ || bones_.size() != figure_->bones.size()) return;
    const ClipSet* keyed = Clips().Find(figure_->clips);
    PoseSum sum;
    for (const auto& [name, state] : animation.states()) {
        if (!state.playing || state.weight <= 0) continue;
        if (const Keyframes k = KeyframesOf(name, state, keyed); k.clip)
            AddClip(*k.clip, k.time, k.eased, state.weight, *figure_, sum);
    }
    // A clip that played once and ended holds its last pose (a crashed hero stays down).
    if (sum.weight <= 0)
        if (const AnimationState* last = animation.State(animation.current()))
            if (const Keyframes k = KeyframesOf(animation.current(), *last, keyed); k.clip)
                AddClip(*k.clip, k.time, k.eased, 1, *figure_, sum);
    // Whatever weight the clips leave (while one fades in from nothing) goes to the rest pose.
    const std::size_t count = figure_->bones.size();
    if (sum.weight < 1)
        for (std::size_t bone = 0; bone < count; ++bone) sum.Add(bone, glm::quat(1, 0, 0, 0), glm::vec3(0), 1 - sum.weight);
    const float total = std::max(sum.weight, 1.0f);
    for (std::size_t bone = 0; bone < count; ++bone) {
        const glm::vec4 r = sum.rotation[bone];
        const float length = glm::length(r);
        const glm::quat q = length > 1e-6f ? glm::quat(r.w / length, r.x / length, r.y / length, r.z / length)
                                           : glm::quat(1, 0, 0, 0);
        bones_[bone]->SetLocalRotation(q);
        bones_[bone]->SetLocalPosition(figure_->bones[bone].rest + sum.offset[bone] / total);
    }
}

} // namespace engine::render
