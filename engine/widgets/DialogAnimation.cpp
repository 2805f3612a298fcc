/*
 * Builds one animator controller on the first call and returns that same const object to later
 * callers, so dialogs share the clips.
 */
#include "engine/widgets/DialogAnimation.h"

namespace engine {
namespace {

AnimatorKey Key(float time, float scale, float opacity) { return {time, {}, {}, glm::vec3(scale, scale, 1), opacity}; }

} // namespace

std::shared_ptr<const AnimatorController> DialogOpenClose() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "DialogOpenClose";
        c->initial = "Open";
        // Each timed clip ends on the pose held by the state it leads to: Closing finishes at
        // scale 0.8, opacity 0, exactly Closed's key, so the hand-over shows no jump.
        c->states = {
            {"Open", 0, false, "", {Key(0, 1, 1)}},
            {"Opening", 0.2f, false, "Open", {Key(0, 0.8f, 0), Key(0.12f, 1.04f, 1), Key(0.2f, 1, 1)}},
            {"Closing", 0.15f, false, "Closed", {Key(0, 1, 1), Key(0.15f, 0.8f, 0)}},
            {"Closed", 0, false, "", {Key(0, 0.8f, 0)}},
        };
        c->transitions = {{"", "TriOpen", "Opening"}, {"", "TriClose", "Closing"}};
        return c;
    }();
    return controller;
}

} // namespace engine
