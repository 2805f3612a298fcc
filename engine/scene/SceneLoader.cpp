/*
 * Keeps the registered scenes in a list whose positions are their build indices, and replaces the
 * scene's content with what a chosen entry's builder makes. Loads by name resolve to an index
 * first, and both direct and asynchronous loads end in Switch. LoadAsync only queues a request;
 * Pump counts it down and performs the switch, sharing progress with the caller through the
 * AsyncLoad.
 */
#include "engine/scene/SceneLoader.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

int SceneLoader::Add(std::string name, SceneBuilder builder) {
    scenes_.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(scenes_.size()) - 1;
}

// The first match wins if two scenes were added under one name.
int SceneLoader::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& SceneLoader::NameOf(int index) const {
    static const std::string none;
    return index >= 0 && index < static_cast<int>(scenes_.size()) ? scenes_[index].name : none;
}

// Does not check the index, so callers must have done so.
void SceneLoader::Switch(int index) {
    if (beforeUnload_) beforeUnload_(scene_);
    scene_.ClearForNewScene();
    // Set before the builder runs, so a builder that asks for the active name gets the new
    // scene's.
    active_ = scenes_[index].name;
    log::Info("scene {} '{}' loaded", index, active_);
    if (scenes_[index].builder) scenes_[index].builder(scene_);
}

bool SceneLoader::Load(int index) {
    if (index < 0 || index >= static_cast<int>(scenes_.size())) {
        log::Error("no scene with index {}", index);
        return false;
    }
    Switch(index);
    return true;
}

bool SceneLoader::Load(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        log::Error("no scene named '{}'", name);
        return false;
    }
    return Load(index);
}

std::shared_ptr<AsyncLoad> SceneLoader::LoadAsync(int index, int frames) {
    if (index < 0 || index >= static_cast<int>(scenes_.size())) {
        log::Error("no scene with index {}", index);
        return nullptr;
    }
    auto load = std::make_shared<AsyncLoad>();
    // At least one step, which keeps the division in Pump away from zero.
    const int steps = frames < 1 ? 1 : frames;
    pending_.push_back({index, steps, steps, load});
    return load;
}

std::shared_ptr<AsyncLoad> SceneLoader::LoadAsync(std::string_view name, int frames) {
    const int index = IndexOf(name);
    if (index < 0) {
        log::Error("no scene named '{}'", name);
        return nullptr;
    }
    return LoadAsync(index, frames);
}

void SceneLoader::Pump() {
    for (std::size_t i = 0; i < pending_.size();) {
        Pending& p = pending_[i];
        if (p.framesLeft > 0) --p.framesLeft;
        // With 10 frames, the first Pump leaves 9 and gives 0.1.
        const float loaded = 1.0f - static_cast<float>(p.framesLeft) / static_cast<float>(p.frames);
        // Like a real loader, the last tenth waits for permission to switch.
        p.load->progress = p.load->allowSceneActivation ? loaded : std::min(loaded, 0.9f);
        if (p.framesLeft == 0 && p.load->allowSceneActivation) {
            // Copied out because the erase ends p's entry, and erased before Switch because a
            // builder may queue another load and reallocate pending_.
            const auto load = p.load;
            const int index = p.index;
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
            Switch(index);
            load->progress = 1;
            load->isDone = true;
            continue;
        }
        ++i;
    }
}

} // namespace engine
