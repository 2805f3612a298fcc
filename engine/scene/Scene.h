#pragma once
// The scene: owns every object, runs the components' entry points phase by phase, keeps the
// calls scheduled by name and the running routines, and destroys objects at the end of the
// frame. The game loop drives it; game code reaches it through any component or object.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

struct ObjectTemplate;
class PhysicsBridge;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // ---- objects ----
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Builds a copy of a template (children, components, tuning) under parent, at the
    // template's own local transform.
    GameObject* Instantiate(const ObjectTemplate& source, GameObject* parent = nullptr);
    // Marks an object and its descendants for destruction at the end of the frame; they are
    // deactivated at once.
    void Destroy(GameObject* object);
    // Kept when the scene's content is replaced by another scene (pools, the game state's
    // shared objects).
    void KeepAcrossScenes(GameObject* root);
    // Destroys every root object not kept across scenes (used when another scene loads).
    void ClearForNewScene();
    // Whether the object's root is kept across scenes.
    bool IsKeptAcrossScenes(const GameObject& object) const;

    const std::vector<GameObject*>& roots() const { return roots_; }
    GameObject* FindRoot(std::string_view name) const;
    // First active object with this name anywhere in the scene (depth first over the roots).
    GameObject* Find(std::string_view name) const;
    // First active object with this tag, in the same order as Find (read from an index of
    // tagged objects: the game looks its camera up several times a frame).
    GameObject* FindWithTag(std::string_view tag) const;
    std::size_t objectCount() const { return objects_.size(); }

    // ---- the frame's phases, called by the game loop ----
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunScheduled();   // routines and calls by name that are due
    void RunLateUpdate();
    void EndFrame();       // destruction and list upkeep

    // Physics glue, if the scene has a physics world.
    void SetPhysics(PhysicsBridge* physics) { physics_ = physics; }
    PhysicsBridge* physics() const { return physics_; }
    // Objects moved, re-parented or put on another layer since the last call, each once
    // (for the physics glue, which turns collection on; it is off by default).
    std::vector<GameObject*> TakeChangedObjects();
    // While off, changes are not collected (the physics glue writing simulated poses back).
    void SetTrackChanges(bool track) { trackChanges_ = track; }

    // ---- drawing between physics steps ----
    // While on, every object moved during a physics step keeps its local pose from before the
    // step and after it. A frame drawn part of the way to the next step shows those objects
    // that far between the two poses, so motion made in steps looks smooth at any refresh rate;
    // the simulation never sees it (RestoreStepPoses puts every pose back exactly).
    void SetInterpolation(bool on);
    void BeginStep();  // the loop, before each physics step
    void EndStep();    // and after it
    void ShowBetweenSteps(float fraction);  // 0: the previous step's pose, 1: the last step's
    void RestoreStepPoses();

    bool IsRunning(RoutineId id) const;

    // A hash of every object's name, activity and world transform, for determinism checks.
    std::uint64_t TransformHash() const;

private:
    friend class GameObject;
    friend class Component;
    struct Invocation;
    struct RunningRoutine;

    void NoteStepMove(GameObject& object);
    void Register(Component* component);
    void Unregister(Component* component);
    void DestroyNow(GameObject* object);
    void Retag(GameObject& object, std::string_view from, std::string_view to);
    void ActiveChanged(GameObject& object, bool nowActive);
    void EnabledChanged(Component& component);
    void StopRoutinesOf(const Component& component);
    std::uint64_t Schedule(Component& owner, std::string_view method, float delay, float repeat);
    void Cancel(const Component& owner, std::string_view method, bool allMethods);
    bool HasScheduled(const Component& owner, std::string_view method, bool anyMethod) const;
    RoutineId Start(Component& owner, Routine::Handle handle);
    void Stop(RoutineId id);
    void ResumeRoutine(RunningRoutine& routine);
    // The live components that override one entry point, in registration order. Kept up to
    // date as components start, change state or go, so a phase visits only those with work.
    struct PhaseList {
        std::vector<Component*> items;
        std::size_t cursor = 0;  // the item being called while the phase runs
        bool running = false;
    };
    // Adds or removes the component from its phase lists after any change of its state.
    void RefreshLive(Component& component);
    static std::vector<Component*>::iterator PlaceOf(PhaseList& list, const Component* component);
    static void Insert(PhaseList& list, Component* component);
    static void Remove(PhaseList& list, Component* component);
    template <typename Call>
    void RunPhase(PhaseList& list, Call call);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> kept_;
    std::vector<Component*> pendingStart_;
    PhaseList updateList_, fixedList_, lateList_;
    std::uint64_t nextOrder_ = 1;
    std::vector<GameObject*> destroyQueue_;
    std::vector<GameObject*> graveyard_;  // destroyed this frame, freed at its end
    std::vector<GameObject*> lostComponents_;  // objects that lost a component this frame
    std::vector<Component*> componentDestroyQueue_;
    std::vector<std::unique_ptr<Invocation>> invocations_;
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    std::uint64_t nextSequence_ = 1;
    PhysicsBridge* physics_ = nullptr;
    std::vector<GameObject*> changed_;
    // Objects by tag, for every tag but the default one.
    std::map<std::string, std::vector<GameObject*>, std::less<>> tagged_;
    bool trackChanges_ = false;
    bool listsDirty_ = false;
    struct Pose {
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1};
        const GameObject* parent = nullptr;
        bool operator==(const Pose&) const = default;
    };
    struct StepMove {
        GameObject* object;
        Pose before, after;
        bool shown = false;  // moved between the two for the frame being drawn
    };
    static Pose PoseOf(const GameObject& object);
    static void SetPose(GameObject& object, const Pose& pose);
    std::vector<StepMove> stepMoves_;  // of the last physics step
    bool interpolating_ = false;
    bool inStep_ = false;
};

// The routine being resumed right now (for nested routines started from inside one).
Component* CurrentRoutineOwner();

} // namespace engine
