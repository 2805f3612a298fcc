/*
 * Keeps one program-wide map of animator controllers, which AddAnimatorController fills and
 * FindAnimatorController reads.
 */
#include "engine/anim/AnimatorLibrary.h"

#include <map>
#include <string>

#include "engine/scene/ObjectTemplate.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Controllers() {
    // Built on first use, so it is ready even for a caller that runs during static initialization.
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
    return controllers;
}

} // namespace

void AddAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    if (!controller) return;
    const std::string name = controller->name;
    // An animator that already holds a replaced controller keeps the old one alive through its own
    // shared_ptr.
    Controllers()[name] = std::move(controller);
}

std::shared_ptr<const AnimatorController> FindAnimatorController(std::string_view name) {
    const auto it = Controllers().find(name);
    return it == Controllers().end() ? nullptr : it->second;
}

void RegisterAnimComponents() { ComponentRegistry::Global().Register<Animator>("Animator"); }

} // namespace engine
