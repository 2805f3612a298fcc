#pragma once
// The interface's standard open and close clips for dialogs: "TriOpen" grows the dialog from
// 80 % with a small overshoot while it fades in (0.2 s); "TriClose" shrinks and fades it out
// (0.15 s) and leaves it invisible, so it takes no more presses even before it is hidden.
#include <memory>

#include "engine/anim/Animator.h"

namespace engine {

std::shared_ptr<const AnimatorController> DialogOpenClose();

} // namespace engine
