#pragma once
// Keys for desktop players become the same pointer gestures a finger makes (and an input
// script plays): a swipe is a press at the screen centre, a short drag and a release; a double
// tap is two quick taps. So the game only ever sees pointer input. Gestures queued while one
// plays wait for it to finish, so two swipes never interleave.
#include <glm/vec2.hpp>

#include <deque>
#include <optional>

#include "engine/input/InputScript.h"

namespace engine::input {

enum class KeyGesture { SwipeLeft, SwipeRight, SwipeUp, SwipeDown, DoubleTap };

class KeyGestures {
public:
    void Queue(KeyGesture gesture) { queued_.push_back(gesture); }
    // Pushes this frame's gesture events (now: unscaled seconds) for a screen of this size.
    void Pump(double now, glm::vec2 screenSize);
    bool idle() const { return !playing_ && queued_.empty(); }

private:
    std::deque<KeyGesture> queued_;
    std::optional<ScriptPlayer> playing_;
};

} // namespace engine::input
