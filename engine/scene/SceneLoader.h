#pragma once
// Scene loading: the game's scenes (gate, consent, loading, "MainGame", ...) by build index
// and by name. Loading replaces every object not kept across scenes with what the scene's
// builder makes. An asynchronous load reports progress over several frames and can hold
// the switch until the caller allows it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

using SceneBuilder = std::function<void(Scene&)>;

struct AsyncLoad {
    float progress = 0;              // 0..1; holds at 0.9 while activation is not allowed
    bool isDone = false;
    bool allowSceneActivation = true;
    bool IsDone() const { return isDone; }
};

class SceneLoader {
public:
    explicit SceneLoader(Scene& scene) : scene_(scene) {}

    // Adds a scene under the next build index.
    int Add(std::string name, SceneBuilder builder);
    int IndexOf(std::string_view name) const;
    const std::string& NameOf(int index) const;
    std::size_t count() const { return scenes_.size(); }
    const std::string& activeName() const { return active_; }
    int activeIndex() const { return IndexOf(active_); }

    // Synchronous loads; false (with one log line) for an unknown scene.
    bool Load(int index);
    bool Load(std::string_view name);
    // Asynchronous loads: progress rises over `frames` frames of Pump(), then the scene
    // switches once allowSceneActivation is true. Null for an unknown scene.
    std::shared_ptr<AsyncLoad> LoadAsync(int index, int frames = 10);
    std::shared_ptr<AsyncLoad> LoadAsync(std::string_view name, int frames = 10);
    // Moves pending asynchronous loads on; the game loop calls it once a frame.
    void Pump();
    // Called at every switch just before the objects not kept across scenes are destroyed,
    // so that whoever holds references to them can let go.
    void SetBeforeUnload(std::function<void(Scene&)> beforeUnload) { beforeUnload_ = std::move(beforeUnload); }

private:
    struct Entry { std::string name; SceneBuilder builder; };
    struct Pending { int index; int framesLeft; int frames; std::shared_ptr<AsyncLoad> load; };
    void Switch(int index);

    Scene& scene_;
    std::vector<Entry> scenes_;
    std::vector<Pending> pending_;
    std::string active_;
    std::function<void(Scene&)> beforeUnload_;
};

} // namespace engine
