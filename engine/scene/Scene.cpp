/*
 * Runs the life of a scene's objects and components. A component wakes when its object is active,
 * is started by RunStarts, and from then on is called from sorted phase lists that RefreshLive
 * keeps up to date. Routines and calls by name run in RunScheduled. Destroying or stopping first
 * sets flags and EndFrame frees the memory, so pointers used by a frame's callbacks stay valid
 * until then. The rest blends poses between physics steps for drawing, hands moved objects to the
 * physics bridge and hashes the transforms.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/Physics.h"

namespace engine {

// The method pointer leads into the owner's NamedMethods, so that table has to outlive the entry.
// Cancelling only sets the flag; the entry is erased later, when no loop is using it.
struct Scene::Invocation {
    Component* owner;
    const NamedMethod* method;
    double due;
    float repeat;  // 0 = once
    std::uint64_t sequence;
    bool cancelled = false;
};

// The scene owns the coroutine frame behind the handle. Entries sit behind unique_ptr, so a
// reference to one survives when a routine starts another and routines_ grows.
struct Scene::RunningRoutine {
    RoutineId id;
    Component* owner;
    Routine::Handle handle;
    std::int64_t lastResumedFrame;
    bool stopped = false;
};

namespace {
// Set only while ResumeRoutine runs, for Routine's await to find who should own the inner routine.
thread_local Component* gRoutineOwner = nullptr;

// Delays are floats of seconds; a wait of 0.1 s is due at the frame whose clock reads 0.1,
// not one frame later because of float rounding.
constexpr double kDueSlack = 1e-5;

template <typename List, typename Pred>
void EraseIf(List& list, Pred pred) {
    list.erase(std::remove_if(list.begin(), list.end(), pred), list.end());
}
} // namespace

Component* CurrentRoutineOwner() { return gRoutineOwner; }

Scene::Scene() = default;

Scene::~Scene() {
    // Coroutine frames go first, while the components that their locals may refer to still exist.
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    invocations_.clear();
    // Components may look at other objects while being destroyed: tell them all first.
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (!c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroy();
            }
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    GameObject* object = objects_.back().get();
    roots_.push_back(object);
    if (parent) object->SetParent(parent, false);
    return object;
}

// Deactivates at once, marks the whole subtree and queues only its top, as DestroyNow takes the
// children along. The mark makes a second call, or a later one for a child, do nothing.
void Scene::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    object->SetActive(false);
    auto mark = [&](auto&& self, GameObject& o) -> void {
        o.destroyed_ = true;
        for (GameObject* child : o.children_) self(self, *child);
    };
    mark(mark, *object);
    destroyQueue_.push_back(object);
}

void Scene::KeepAcrossScenes(GameObject* root) {
    if (!root) return;
    while (root->parent_) root = root->parent_;
    if (std::find(kept_.begin(), kept_.end(), root) == kept_.end()) kept_.push_back(root);
}

void Scene::ClearForNewScene() {
    // Goes over a copy, because Destroy runs OnDisable handlers that may change roots_.
    for (GameObject* root : std::vector<GameObject*>(roots_))
        if (std::find(kept_.begin(), kept_.end(), root) == kept_.end()) Destroy(root);
}

bool Scene::IsKeptAcrossScenes(const GameObject& object) const {
    const GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    return std::find(kept_.begin(), kept_.end(), root) != kept_.end();
}

GameObject* Scene::FindRoot(std::string_view name) const {
    for (GameObject* root : roots_)
        if (root->name_ == name && !root->destroyed_) return root;
    return nullptr;
}

namespace {
// An inactive object hides its whole subtree, so the walk does not go below it.
GameObject* FindActive(const std::vector<GameObject*>& list, auto match) {
    for (GameObject* o : list) {
        if (!o->activeInHierarchy()) continue;
        if (match(*o)) return o;
        if (GameObject* found = FindActive(o->children(), match)) return found;
    }
    return nullptr;
}
} // namespace

GameObject* Scene::Find(std::string_view name) const {
    return FindActive(roots_, [&](const GameObject& o) { return o.name() == name; });
}

namespace {
// Whether `a` comes before `b` in a depth-first walk over the roots (an object, then its
// children in order).
bool ComesBefore(const GameObject& a, const GameObject& b) {
    auto path = [](const GameObject& o) {
        std::vector<const GameObject*> up;
        for (const GameObject* at = &o; at; at = at->parent()) up.push_back(at);
        return up;  // the object first, its root last
    };
    const std::vector<const GameObject*> pa = path(a), pb = path(b);
    // Follows both paths down from the root until they part. If a root has the children P and Q,
    // an object under P comes before Q, because P's index 0 is below Q's 1.
    auto ia = pa.rbegin(), ib = pb.rbegin();
    while (ia != pa.rend() && ib != pb.rend() && *ia == *ib) ++ia, ++ib;
    if (ia == pa.rend()) return true;   // a is an ancestor of b (or b itself)
    if (ib == pb.rend()) return false;  // b is an ancestor of a
    return (*ia)->siblingIndex() < (*ib)->siblingIndex();
}
} // namespace

GameObject* Scene::FindWithTag(std::string_view tag) const {
    // tagged_ leaves out untagged objects, so asking for kUntagged walks the tree instead. Its
    // lists are in the order of tagging, hence the ComesBefore test to pick the object that a walk
    // would meet first.
    const auto found = tagged_.find(tag);
    if (found == tagged_.end())
        return tag == GameObject::kUntagged ? FindActive(roots_, [&](const GameObject& o) { return o.tag() == tag; })
                                            : nullptr;
    GameObject* first = nullptr;
    for (GameObject* o : found->second)
        if (o->activeInHierarchy() && (!first || ComesBefore(*o, *first))) first = o;
    return first;
}

// Keeps tagged_ in line with one object's tag. With kUntagged as the new tag it only takes the
// object out, which is how EndFrame uses it.
void Scene::Retag(GameObject& object, std::string_view from, std::string_view to) {
    if (from != GameObject::kUntagged)
        if (const auto list = tagged_.find(from); list != tagged_.end()) {
            std::erase(list->second, &object);
            if (list->second.empty()) tagged_.erase(list);
        }
    if (to == GameObject::kUntagged) return;
    auto list = tagged_.find(to);
    if (list == tagged_.end()) list = tagged_.emplace(std::string(to), std::vector<GameObject*>{}).first;
    list->second.push_back(&object);
}

// ---- components' life ----

void Scene::Register(Component* c) {
    // Orders only grow, so the phase lists, sorted by order_, run in order of registration. On an
    // inactive object nothing more happens here; ActiveChanged wakes the component later.
    c->order_ = nextOrder_++;
    if (c->object_->activeInHierarchy_) {
        c->awoken_ = true;
        c->Awake();
        if (c->enabled_ && !c->destroyed_) {
            c->OnEnable();
            pendingStart_.push_back(c);
        }
    }
}

void Scene::ActiveChanged(GameObject& object, bool nowActive) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->destroyed_) continue;
        if (nowActive) {
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_) {
                c->OnEnable();
                // Switching off and on before the first Start can queue a component twice;
                // RunStarts skips the second entry by started_.
                if (!c->started_) pendingStart_.push_back(c);
            }
        } else {
            if (c->enabled_ && c->awoken_) c->OnDisable();
            // Deactivating the object ends its routines for good, while calls by name stay
            // scheduled. Disabling just the component, in EnabledChanged, ends neither.
            StopRoutinesOf(*c);
        }
        RefreshLive(*c);
    }
}

void Scene::EnabledChanged(Component& c) {
    RefreshLive(c);
    if (!c.object_->activeInHierarchy_ || c.destroyed_) return;
    if (c.enabled_) {
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
        }
        c.OnEnable();
        if (!c.started_) pendingStart_.push_back(&c);
    } else {
        c.OnDisable();
    }
}

// Takes out a single component whose object lives on. OnDisable comes before destroyed_ is set,
// and OnDestroy is called only if Awake was. The memory stays until EndFrame goes through
// lostComponents_.
void Scene::Unregister(Component* c) {
    if (c->destroyed_) return;
    if (c->enabled_ && c->awoken_ && c->object_->activeInHierarchy_) c->OnDisable();
    c->destroyed_ = true;
    if (IsPhysicsComponent(c)) c->object_->CountPhysicsAbove(-1);
    RefreshLive(*c);
    if (c->awoken_) c->OnDestroy();
    StopRoutinesOf(*c);
    Cancel(*c, {}, true);
    lostComponents_.push_back(c->object_);
    listsDirty_ = true;
}

// Decides whether the phases call a component. live_ remembers the last answer, so repeated calls
// cannot insert it twice.
void Scene::RefreshLive(Component& c) {
    const bool live = c.started_ && !c.destroyed_ && c.enabled_ && c.object_->activeInHierarchy_;
    if (live == c.live_) return;
    c.live_ = live;
    for (auto [bit, list] : {std::pair{kPhaseUpdate, &updateList_}, std::pair{kPhaseFixedUpdate, &fixedList_},
                             std::pair{kPhaseLateUpdate, &lateList_}})
        if (c.phaseMask_ & bit) live ? Insert(*list, &c) : Remove(*list, &c);
}

std::vector<Component*>::iterator Scene::PlaceOf(PhaseList& list, const Component* c) {
    return std::lower_bound(list.items.begin(), list.items.end(), c->order_,
                            [](const Component* a, std::uint64_t order) { return a->order_ < order; });
}

// With orders 1, 4, 7 and the cursor on 4 at index 1, inserting 2 lands at index 1 and moves the
// cursor to 2, still on 4. Inserting 5 lands behind the running item and is called in this pass.
void Scene::Insert(PhaseList& list, Component* c) {
    const auto at = PlaceOf(list, c);
    const auto index = static_cast<std::size_t>(at - list.items.begin());
    list.items.insert(at, c);
    // One that goes in before the running item is not called this time round.
    if (list.running && index <= list.cursor) ++list.cursor;
}

// If the running 4 in 1, 4, 7 removes itself, the cursor drops from 1 to 0 and the loop's
// increment brings it to 7, now at index 1. Without the step back 7 would be skipped.
void Scene::Remove(PhaseList& list, Component* c) {
    const auto at = PlaceOf(list, c);
    if (at == list.items.end() || *at != c) return;
    const auto index = static_cast<std::size_t>(at - list.items.begin());
    list.items.erase(at);
    // The items after it move down one place: the running loop steps back with them.
    if (list.running && index <= list.cursor) --list.cursor;
}

// ---- phases ----

void Scene::RunStarts() {
    // Starting a component may add others; they start in the same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        // A component that is disabled by now falls out of the queue and gets back in when it is
        // enabled again.
        if (c->started_ || c->destroyed_ || !c->IsActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
        // Only a started component can be live, so none gets an Update before its Start.
        RefreshLive(*c);
    }
    pendingStart_.clear();
}

template <typename Call>
void Scene::RunPhase(PhaseList& list, Call call) {
    const std::uint64_t limit = nextOrder_;  // components added during the phase wait a frame
    list.running = true;
    // `cursor` is a member, not a local: items that come or go during a call move it.
    for (list.cursor = 0; list.cursor < list.items.size(); ++list.cursor) {
        Component* c = list.items[list.cursor];
        // The list is sorted by order, so everything behind this one is new as well.
        if (c->order_ >= limit) break;
        call(*c);
    }
    list.running = false;
}

void Scene::RunFixedUpdate() { RunPhase(fixedList_, [](Component& c) { c.FixedUpdate(); }); }
void Scene::RunUpdate() { RunPhase(updateList_, [](Component& c) { c.Update(); }); }
void Scene::RunLateUpdate() { RunPhase(lateList_, [](Component& c) { c.LateUpdate(); }); }

void Scene::RunScheduled() {
    const FrameTime& clock = Time();

    // Routines first: each one that is ready resumes once this frame.
    const std::size_t routineCount = routines_.size();
    // Routines started during this loop lie beyond routineCount and have already run to their
    // first wait.
    for (std::size_t i = 0; i < routineCount; ++i) {
        RunningRoutine& r = *routines_[i];
        if (r.stopped || r.lastResumedFrame >= clock.frameCount) continue;
        const RoutineWait& wait = r.handle.promise().wait;
        bool ready = false;
        switch (wait.kind) {
            case RoutineWait::Kind::NextFrame: ready = true; break;
            // As a double, 0.1f is about 0.1000000015; the slack lets a clock that reads 0.1 pass.
            case RoutineWait::Kind::ScaledTime: ready = clock.time + kDueSlack >= wait.until; break;
            case RoutineWait::Kind::RealTime: ready = clock.unscaledTime + kDueSlack >= wait.until; break;
            case RoutineWait::Kind::Condition: ready = !wait.condition || wait.condition(); break;
        }
        if (ready) ResumeRoutine(*routines_[i]);
    }
    // Frames are destroyed here and not at the moment of the stop: a routine can stop itself while
    // it runs, and a coroutine may only be destroyed while suspended.
    for (auto& r : routines_)
        if (r->stopped && r->handle) {
            r->handle.destroy();
            r->handle = {};
        }
    EraseIf(routines_, [](const auto& r) { return r->stopped; });

    // Then the calls by name that are due, earliest first, in the order they were made.
    std::vector<Invocation*> due;
    for (auto& inv : invocations_)
        if (!inv->cancelled && inv->due <= clock.time + kDueSlack) due.push_back(inv.get());
    std::sort(due.begin(), due.end(), [](const Invocation* a, const Invocation* b) {
        return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
    });
    // Invocations made while these run are appended and wait for the next frame.
    for (Invocation* inv : due) {
        if (inv->cancelled) continue;
        // Counts on from the planned time, not the clock, so repeats do not drift: due at 1.0 with
        // repeat 0.5 and run at 1.02, the next is due at 1.5. After a long frame the missed
        // repeats follow one per frame. A one-off is flagged before its call, so inside its own
        // method it no longer counts as scheduled.
        if (inv->repeat > 0) inv->due += inv->repeat;
        else inv->cancelled = true;
        inv->method->call(*inv->owner);
    }
    EraseIf(invocations_, [](const auto& inv) { return inv->cancelled; });
}

// The previous owner is put back because resumes nest: awaiting a routine starts the inner one
// from within the outer one's resume. The final suspend keeps a finished frame alive, so it is
// marked stopped and destroyed with the others.
void Scene::ResumeRoutine(RunningRoutine& r) {
    r.lastResumedFrame = Time().frameCount;
    Component* previous = gRoutineOwner;
    gRoutineOwner = r.owner;
    r.handle.resume();
    gRoutineOwner = previous;
    if (r.handle.done()) r.stopped = true;
}

// Takes over the handle even when it refuses to start it, and then returns 0. A routine may finish
// in this first run; its id is still returned, though IsRunning already says false.
RoutineId Scene::Start(Component& owner, Routine::Handle handle) {
    if (!handle) return 0;
    if (!owner.IsActiveAndEnabled() && !owner.object_->activeInHierarchy_) {
        log::Warn("routine not started: object '{}' is inactive", owner.object_->name_);
        handle.destroy();
        return 0;
    }
    const RoutineId id = nextSequence_++;
    routines_.push_back(std::make_unique<RunningRoutine>(RunningRoutine{id, &owner, handle, -1}));
    // A routine runs at once up to its first wait, like a plain call.
    RunningRoutine& r = *routines_.back();
    ResumeRoutine(r);
    r.lastResumedFrame = Time().frameCount;
    return id;
}

// The routine is not resumed again, but one that stops itself goes on until its next wait.
void Scene::Stop(RoutineId id) {
    for (auto& r : routines_)
        if (r->id == id) r->stopped = true;
}

// An id that is no longer in the list counts as not running. The condition set in
// Routine::await_suspend relies on this once the inner routine has been erased.
bool Scene::IsRunning(RoutineId id) const {
    for (const auto& r : routines_)
        if (r->id == id) return !r->stopped;
    return false;
}

void Scene::StopRoutinesOf(const Component& c) {
    for (auto& r : routines_)
        if (r->owner == &c) r->stopped = true;
}

// Due times are on the scaled clock. A negative delay counts as 0 and a negative repeat as once,
// while an unknown method name is fatal.
std::uint64_t Scene::Schedule(Component& owner, std::string_view method, float delay, float repeat) {
    const NamedMethod* found = nullptr;
    for (const NamedMethod& m : owner.NamedMethods())
        if (m.name == method) { found = &m; break; }
    if (!found) log::Fatal(fmt::format("no method named '{}' on object '{}'", method, owner.object_->name_));
    const std::uint64_t sequence = nextSequence_++;
    invocations_.push_back(std::make_unique<Invocation>(
        Invocation{&owner, found, Time().time + std::max(0.0f, delay), std::max(0.0f, repeat), sequence}));
    return sequence;
}

void Scene::Cancel(const Component& owner, std::string_view method, bool allMethods) {
    for (auto& inv : invocations_)
        if (inv->owner == &owner && (allMethods || inv->method->name == method)) inv->cancelled = true;
}

bool Scene::HasScheduled(const Component& owner, std::string_view method, bool anyMethod) const {
    for (const auto& inv : invocations_)
        if (!inv->cancelled && inv->owner == &owner && (anyMethod || inv->method->name == method)) return true;
    return false;
}

// ---- end of frame ----

void Scene::EndFrame() {
    // Goes by index and reads the size each time, since an OnDestroy may queue more components.
    for (std::size_t i = 0; i < componentDestroyQueue_.size(); ++i) Unregister(componentDestroyQueue_[i]);
    componentDestroyQueue_.clear();
    // Destruction may queue more destruction; keep going until nothing is left.
    while (!destroyQueue_.empty()) {
        // Swapped out so that handlers can add to destroyQueue_ without disturbing the loop over
        // this batch.
        std::vector<GameObject*> batch;
        batch.swap(destroyQueue_);
        for (GameObject* o : batch) DestroyNow(o);
    }
    if (!listsDirty_) return;
    // From here on, raw pointers are dropped before the things they point to: pending starts,
    // calls and routines first, then the components, then the lists that name objects, and the
    // objects last.
    EraseIf(pendingStart_, [](Component* c) { return c->destroyed_; });
    EraseIf(invocations_, [](const auto& inv) { return inv->cancelled; });
    EraseIf(routines_, [](const auto& r) {
        if (r->stopped && r->handle) r->handle.destroy();
        return r->stopped;
    });
    for (GameObject* o : lostComponents_)
        EraseIf(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    lostComponents_.clear();
    if (!graveyard_.empty()) {
        const auto buried = [](const GameObject* o) { return o->buried_; };
        EraseIf(changed_, buried);
        EraseIf(stepMoves_, [](const StepMove& m) { return m.object->buried_; });
        for (GameObject* o : graveyard_)
            if (o->tag_ != GameObject::kUntagged) Retag(*o, o->tag_, GameObject::kUntagged);
        EraseIf(objects_, [](const std::unique_ptr<GameObject>& o) { return o->buried_; });
    }
    graveyard_.clear();
    listsDirty_ = false;
}

// Tells the children before their parent. OnDisable is not called here, as Destroy has already
// deactivated the subtree. Only the top object is unlinked; its descendants stay linked to it and
// are freed in the same EndFrame.
void Scene::DestroyNow(GameObject* object) {
    auto finish = [&](auto&& self, GameObject* o) -> void {
        for (GameObject* child : o->children_) self(self, child);
        for (auto& c : o->components_) {
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            RefreshLive(*c);
            if (c->awoken_) c->OnDestroy();
            StopRoutinesOf(*c);
            Cancel(*c, {}, true);
        }
        o->buried_ = true;
        graveyard_.push_back(o);
    };
    finish(finish, object);
    if (object->parent_) object->parent_->CountPhysicsAbove(-object->physicsBelow_);
    auto& siblings = object->parent_ ? object->parent_->children_ : roots_;
    EraseIf(siblings, [&](GameObject* o) { return o == object; });
    EraseIf(kept_, [&](GameObject* o) { return o == object; });
    listsDirty_ = true;
}

// ---- drawing between physics steps ----

void Scene::SetInterpolation(bool on) {
    interpolating_ = on;
    GameObject::recordingSteps_ = false;
    stepMoves_.clear();
}

// Starts each step with an empty record. recordingSteps_ is static and so shared by all scenes,
// which is why NoteStepMove tests this scene's own inStep_.
void Scene::BeginStep() {
    if (!interpolating_) return;
    for (const StepMove& m : stepMoves_) m.object->stepNoted_ = false;
    stepMoves_.clear();
    GameObject::recordingSteps_ = inStep_ = true;
}

void Scene::EndStep() {
    if (!interpolating_) return;
    GameObject::recordingSteps_ = inStep_ = false;
    for (StepMove& m : stepMoves_) m.after = PoseOf(*m.object);
}

// Has to be called before the pose changes, because the pose stored here is the one that drawing
// blends from. Later moves in the same step add nothing, as EndStep reads the final pose.
void Scene::NoteStepMove(GameObject& object) {
    if (!inStep_ || object.stepNoted_) return;
    object.stepNoted_ = true;
    stepMoves_.push_back({&object, PoseOf(object), {}});
}

Scene::Pose Scene::PoseOf(const GameObject& o) { return {o.localPosition_, o.localRotation_, o.localScale_, o.parent_}; }

void Scene::SetPose(GameObject& o, const Pose& pose) {
    o.localPosition_ = pose.position;
    o.localRotation_ = pose.rotation;
    o.localScale_ = pose.scale;
    o.MarkMoved();
}

// At fraction 0.5 a move from x = 2 to x = 4 is drawn at 3. RestoreStepPoses must come before the
// next call: at 3 the object no longer equals its after pose, so a second call would leave it out
// and it would not be restored.
void Scene::ShowBetweenSteps(float fraction) {
    const bool tracking = trackChanges_;
    trackChanges_ = false;  // the physics glue must not hear of it
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    for (StepMove& m : stepMoves_) {
        // Moved again since the step (by a frame's update), re-parented or going: drawn as it is.
        m.shown = !m.object->destroyed_ && m.before.parent == m.after.parent && PoseOf(*m.object) == m.after;
        if (!m.shown) continue;
        SetPose(*m.object, {glm::mix(m.before.position, m.after.position, f), glm::slerp(m.before.rotation, m.after.rotation, f),
                            glm::mix(m.before.scale, m.after.scale, f), m.after.parent});
    }
    trackChanges_ = tracking;
}

// Puts the stepped poses back, so that the next update and step do not begin from a blended one.
// Clearing shown keeps a second call from overwriting newer moves.
void Scene::RestoreStepPoses() {
    const bool tracking = trackChanges_;
    trackChanges_ = false;
    for (StepMove& m : stepMoves_)
        if (m.shown) SetPose(*m.object, m.after), m.shown = false;
    trackChanges_ = tracking;
}

// Empties the list and clears noted_, so that an object's next move can list it again.
std::vector<GameObject*> Scene::TakeChangedObjects() {
    std::vector<GameObject*> changed;
    changed.swap(changed_);
    for (GameObject* o : changed) o->noted_ = false;
    EraseIf(changed, [](GameObject* o) { return o->destroyed_; });
    return changed;
}

// ---- determinism ----

std::uint64_t Scene::TransformHash() const {
    // Feeds names, active flags and world matrices into one running value, depth first and
    // inactive objects included. Bytes are mixed in turn, so sibling order counts, and matrices go
    // in by their exact bits, so even a tiny float difference shows.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    auto visit = [&](auto&& self, const GameObject& o) -> void {
        mix(o.name().data(), o.name().size());
        const bool active = o.activeSelf();
        mix(&active, sizeof active);
        const glm::mat4& m = o.localToWorld();
        mix(&m, sizeof m);
        for (const GameObject* child : o.children()) self(self, *child);
    };
    for (const GameObject* root : roots_) visit(visit, *root);
    return h;
}

} // namespace engine
