#pragma once
// The autopilot's finger: gestures played into the engine's input queue over the next
// frames, exactly as a player's pointer would produce them. Positions are reference pixels of
// the 480 x 800 screen (origin bottom left, y up) scaled to the real screen, or screen pixels
// for taps on widgets found on a canvas.
//
// A swipe is a press, a drag well past the swipe threshold and a release; consecutive swipes
// start from points 80 pixels apart, because two presses within 10 pixels and 0.25 s are a
// double tap (the hoverboard) and not two swipes.
#include <glm/vec2.hpp>

#include <vector>

#include "engine/input/Input.h"

namespace autopilot {

enum class Swipe { left, right, up, down };

class Gestures {
public:
    // Queue a gesture starting at `now` (unscaled seconds). Reference pixels unless noted.
    void QueueSwipe(Swipe direction, double now);
    void QueueTap(glm::vec2 reference, double now);
    void QueueTapOnScreen(glm::vec2 screen, double now);
    void QueueDoubleTap(glm::vec2 reference, double now);

    // Pushes every event due by `now`; call once a frame before the game's update.
    void Pump(double now);
    // A gesture is still being played (the finger is busy).
    bool busy() const { return !pending_.empty(); }

private:
    struct Timed {
        double at;
        engine::input::PointerAction action;
        glm::vec2 screen;
    };
    void Add(double at, engine::input::PointerAction action, glm::vec2 screen);
    static glm::vec2 ToScreen(glm::vec2 reference);

    std::vector<Timed> pending_;
    int swipeCount_ = 0;  // picks the start point of the next swipe
};

} // namespace autopilot
