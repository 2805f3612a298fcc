#pragma once
// A character drawn from a figure (see Figures.h): its bones become child objects named after
// them (Root, Hips, Head, HandR, FootL, ...), so the game attaches item models to a bone by
// name (a board under the feet, a jetpack on the back). Every frame, after the game's updates,
// the bones take the pose of the clips the nearest Animation above plays, blended by their
// cross-fade weights; clips that carry no keyframes of their own are looked up by name in
// the figure's keyframe set. The renderer draws the figure in one call, each part following
// its bone. Posing is only for the picture: while frames are not drawn it waits for
// presentation::CatchUp (the pose depends only on the clips playing now).
#include <vector>

#include "engine/render/Figures.h"
#include "engine/render/RenderComponents.h"

namespace engine {
class Animation;
class GameObject;
class Scene;
}

namespace engine::render {

class SkinnedMeshRenderer : public MeshRenderer {
public:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    // Makes the bone objects of the figure `mesh` names (done on creation; call it again
    // after changing `mesh`: the old bones go, with whatever hangs from them). False when
    // `mesh` names no figure; the mesh is then drawn as it is.
    bool BuildBones();
    const Figure* figure() const { return figure_; }
    // The bone objects, in the figure's bone order; empty without a figure.
    const std::vector<GameObject*>& bones() const { return bones_; }
    // Poses the bones from the clips `animation` plays now.
    void ApplyPose(const Animation& animation);
    // Poses every active character of the scene from the clips playing now.
    static void PoseAll(Scene& scene);
    // The same for the characters under `root`: one made during a frame's updates is posed
    // from the next frame on, so what must show its pose in the frame it was made in is
    // posed with this.
    static void PoseBelow(GameObject& root);

private:
    void Pose();
    const Figure* figure_ = nullptr;
    std::vector<GameObject*> bones_;
};

} // namespace engine::render
