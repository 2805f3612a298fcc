#pragma once
// Animator controllers by name, so templates can name the one an Animator plays
// ("controller": "DialogOpenClose"). The subsystem that defines a controller adds it when it
// registers its components, before any template is loaded.
#include <memory>
#include <string_view>

#include "engine/anim/Animator.h"

namespace engine {

// Adds (or replaces) a controller under its own name.
void AddAnimatorController(std::shared_ptr<const AnimatorController> controller);
// The controller of that name, or nullptr.
std::shared_ptr<const AnimatorController> FindAnimatorController(std::string_view name);

// Lets templates name "Animator".
void RegisterAnimComponents();

} // namespace engine
